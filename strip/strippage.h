// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The page shown in the browser strip, hardened so that a result page can neither stall
// nor steer a search run: the page's own scripts do not run (the result pages are static
// mark-up; the program's serialiser runs in its own script world regardless), JavaScript
// dialogs show nothing (a confirm is refused, a prompt gets no answer), no new window,
// download, permission, file chooser, protocol handler, full screen or sign-in is granted,
// and the page writes nothing to the console.

#include <QWebEnginePage>

class StripPage : public QWebEnginePage {
    Q_OBJECT
public:
    StripPage(QWebEngineProfile* profile, QObject* parent);

protected:
    void javaScriptAlert(const QUrl& securityOrigin, const QString& msg) override;
    bool javaScriptConfirm(const QUrl& securityOrigin, const QString& msg) override;
    bool javaScriptPrompt(const QUrl& securityOrigin, const QString& msg,
                          const QString& defaultValue, QString* result) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                  int lineNumber, const QString& sourceID) override;
    QWebEnginePage* createWindow(WebWindowType type) override;
    QStringList chooseFiles(FileSelectionMode mode, const QStringList& oldFiles,
                            const QStringList& acceptedMimeTypes) override;
};
