// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window program's start without a display it can open: one line that says what is
// missing and how to run the program, and exit status 1, instead of Qt's abort.
//
// While the application object is made, a DisplayGuard holds Qt's messages back. Should Qt
// end the start with its fatal "no platform plugin could be initialized" (the platform
// chosen, by default the X display of DISPLAY or the Wayland display of WAYLAND_DISPLAY,
// could not be opened), the guard writes NoDisplayMessage and exits 1; the messages held
// back are dropped, as the line says all they said. Once the application object exists,
// Release hands the messages held back to Qt's handler in their order, and every later
// message goes there directly. The platform Qt picks is Qt's own choice (QT_QPA_PLATFORM,
// -platform, the session type): the guard only answers its failure, so an offscreen start
// or one on a virtual display goes on as before.

#include <QByteArray>
#include <QString>

#include <optional>
#include <string>

// What the start was given to find a display: the variables and Qt's options.
struct DisplaySetting {
    std::optional<std::string> display;        // DISPLAY, or -display NAME
    std::string displayFrom;                   // "DISPLAY=NAME" or "-display NAME"
    std::optional<std::string> waylandDisplay; // WAYLAND_DISPLAY
    std::optional<std::string> platform;       // -platform NAME, or QT_QPA_PLATFORM
    std::string platformFrom;                  // "-platform" or "QT_QPA_PLATFORM"

    // From the program's arguments and environment; empty variables count as unset.
    static DisplaySetting Read(int argc, const char* const* argv);
};

// The one line (with its line end) that tells why no window could open and how to run the
// program instead.
std::string NoDisplayMessage(const DisplaySetting& setting);

class DisplayGuard {
public:
    explicit DisplayGuard(DisplaySetting setting);
    ~DisplayGuard();
    DisplayGuard(const DisplayGuard&) = delete;
    DisplayGuard& operator=(const DisplayGuard&) = delete;

    // The application object exists: the messages held back go out, and Qt's handler
    // takes every later one.
    void Release();
};
