// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/murmeliapplication.h"

#include "app/errorhandler.h"
#include "app/programicon.h"

#include <QLoggingCategory>
#include <QTimer>

MurmeliApplication::MurmeliApplication(int& argc, char** argv) : QApplication(Prepare(argc), argv) {
    // The application title names the program to the desktop (window class, task bar
    // grouping) and captions its error boxes (applicationDisplayName() falls back to it).
    // No display name is set on purpose: Qt would append it to every window title, and
    // the main window's title bar reads "Мурли" alone.
    setApplicationName(QString::fromLatin1(Title));
    // The desktop matches the windows to the menu entry, named after the application id
    // (its icon and name, Wayland's app id), and every window carries the program's icon.
    setDesktopFileName(QStringLiteral(MURMELI_APP_ID));
    // Finding the icon in the desktop's icon themes means reading their folders, which
    // costs a good part of a start: it is done once the event loop runs, after the main
    // window has been shown, and every window takes it then.
    QTimer::singleShot(0, this, [this] { setWindowIcon(ProgramIcon()); });
}

int& MurmeliApplication::Prepare(int& argc) {
    // Qt::AA_ShareOpenGLContexts is not set: it would make the application build a shared
    // OpenGL context at start (and map the system's whole OpenGL stack) for the browser
    // engine, which most runs never start: on a virtual display it more than doubled the
    // time to the shown window (303 ms against 136) and the memory at idle (54 MB against
    // 28.5). The engine, loaded with the first search, renders in software instead, and
    // the strip quiets its warnings about that (browserstrip.cpp).
    // A normal start and run write nothing on standard error: the browser engine's
    // start-up banner and its other information messages are off. Warnings and errors
    // still show, and rules the user sets in QT_LOGGING_RULES take precedence.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webengine*.info=false"));
    return argc;
}

bool MurmeliApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ShowApplicationError(ErrorMessage(std::current_exception()));
        return false;
    }
}
