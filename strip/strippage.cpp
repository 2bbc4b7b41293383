// SPDX-License-Identifier: GPL-3.0-or-later
#include "strip/strippage.h"

#include <QAuthenticator>
#include <QWebEngineFileSystemAccessRequest>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineRegisterProtocolHandlerRequest>
#include <QWebEngineSettings>

StripPage::StripPage(QWebEngineProfile* profile, QObject* parent)
    : QWebEnginePage(profile, parent) {
    QWebEngineSettings* s = settings();
    // The page's own scripts do not run; JavascriptEnabled governs the main world, so
    // ReadPageMarkup's script in the application world still can.
    s->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanPaste, false);
    s->setAttribute(QWebEngineSettings::AllowWindowActivationFromJavaScript, false);
    s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    s->setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
    s->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, false);
    s->setAttribute(QWebEngineSettings::ScreenCaptureEnabled, false);
    s->setAttribute(QWebEngineSettings::WebGLEnabled, false);
    s->setAttribute(QWebEngineSettings::LocalStorageEnabled, false);
    s->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);
    // A new page in the strip must not take the keyboard focus from the text view.
    s->setAttribute(QWebEngineSettings::FocusOnNavigationEnabled, false);

    // Every feature the page asks for (camera, location, notifications and the like) is refused at
    // once, with no prompt.
    connect(this, &QWebEnginePage::featurePermissionRequested, this,
            [this](const QUrl& origin, Feature feature) {
                setFeaturePermission(origin, feature, PermissionDeniedByUser);
            });
    // File system access, protocol handlers and full screen are all refused as soon as they are
    // asked for.
    connect(this, &QWebEnginePage::fileSystemAccessRequested, this,
            [](QWebEngineFileSystemAccessRequest request) { request.reject(); });
    connect(this, &QWebEnginePage::registerProtocolHandlerRequested, this,
            [](QWebEngineRegisterProtocolHandlerRequest request) { request.reject(); });
    connect(this, &QWebEnginePage::fullScreenRequested, this,
            [](QWebEngineFullScreenRequest request) { request.reject(); });
    // A null authenticator cancels the sign-in: the page loads as refused.
    connect(this, &QWebEnginePage::authenticationRequired, this,
            [](const QUrl&, QAuthenticator* authenticator) { *authenticator = QAuthenticator(); });
    // Proxy sign-in is cancelled the same way as a server's.
    connect(this, &QWebEnginePage::proxyAuthenticationRequired, this,
            [](const QUrl&, QAuthenticator* authenticator, const QString&) {
                *authenticator = QAuthenticator();
            });
}

// Alerts are swallowed, so no modal box can block the strip.
void StripPage::javaScriptAlert(const QUrl&, const QString&) {}

// A confirm box is answered as if Cancel were pressed.
bool StripPage::javaScriptConfirm(const QUrl&, const QString&) {
    return false;
}

// A prompt is answered as cancelled, and the result string is left untouched.
bool StripPage::javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*) {
    return false;
}

// Console messages are dropped.
void StripPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int,
                                         const QString&) {}

// No new window or tab: a link or script that asks for one opens nothing.
QWebEnginePage* StripPage::createWindow(WebWindowType) {
    return nullptr;
}

QStringList StripPage::chooseFiles(FileSelectionMode, const QStringList&, const QStringList&) {
    // File pickers close with no file chosen.
    return {};
}
