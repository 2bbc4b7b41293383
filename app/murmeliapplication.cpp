#include "app/murmeliapplication.h"

#include "app/errorhandler.h"

#include <QLoggingCategory>

MurmeliApplication::MurmeliApplication(int& argc, char** argv) : QApplication(Prepare(argc), argv) {
    // The application title names the program to the desktop (window class, task bar
    // grouping) and captions its error boxes (applicationDisplayName() falls back to it).
    // No display name is set on purpose: Qt would append it to every window title, and
    // the main window's title bar reads "Мурли" alone.
    setApplicationName(QString::fromLatin1(Title));
}

int& MurmeliApplication::Prepare(int& argc) {
    // The browser strip's engine shares OpenGL contexts with the widgets.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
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
