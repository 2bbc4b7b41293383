// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two things a search run switches on and off in the window that drives it.

class SearchControls {
public:
    virtual ~SearchControls() = default;
    // While on, the window calls SearchRun::Tick every 200 ms.
    virtual void SetPolling(bool on) = 0;
    // Whether the user can start a run (the internet statistics button).
    virtual void SetStartEnabled(bool enabled) = 0;
};
