#pragma once
// The main window's controls that a search run switches on and off.

class SearchControls {
public:
    virtual ~SearchControls() = default;
    // Timer1: while enabled it calls SearchRun::Tick every 200 ms.
    virtual void SetTimer1Enabled(bool enabled) = 0;
    // BitBtn4, the internet statistics button that starts a run.
    virtual void SetBitBtn4Enabled(bool enabled) = 0;
};
