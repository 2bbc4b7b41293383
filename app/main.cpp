// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/commandline.h"
#include "app/displayguard.h"
#include "app/murmeliapplication.h"
#include "app/tform1.h"

#include <cstdio>

int main(int argc, char* argv[]) {
    // --help, --version and usage errors answer before the application object exists:
    // they need no display.
    const CommandLine line = CommandLine::Read(argc, argv);
    switch (line.action) {
    case CommandLine::Action::Help:
        std::fputs(WindowHelpText().c_str(), stdout);
        return 0;
    case CommandLine::Action::Version:
        std::fputs(WindowVersionText().c_str(), stdout);
        return 0;
    case CommandLine::Action::Usage:
        std::fputs(WindowUsageText(line.error).c_str(), stderr);
        return 2;
    case CommandLine::Action::Run:
        break;
    }
    // Without a display Qt would abort: the guard says what is missing and exits 1.
    DisplayGuard guard(DisplaySetting::Read(argc, argv));
    MurmeliApplication app(argc, argv);
    guard.Release();
    // The main window is the application's main window; closing it ends the program. It
    // creates the statistics window, which stays hidden until a statistic shows it.
    TForm1 Form1;
    Form1.show();
    return app.exec();
}
