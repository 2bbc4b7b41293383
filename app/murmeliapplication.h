// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The application object: sets the application title "Murmeli", the desktop file name and
// the windows' icon, keeps the browser engine's
// information messages off standard error, and is the backstop of
// the application error handler (see errorhandler.h): an exception that escapes the
// handling of any event is shown in a message box and the event loop goes on.

#include <QApplication>

class MurmeliApplication : public QApplication {
    Q_OBJECT
public:
    static constexpr const char* Title = "Murmeli";

    MurmeliApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

private:
    // Settings that must be made before the application object exists.
    static int& Prepare(int& argc);
};
