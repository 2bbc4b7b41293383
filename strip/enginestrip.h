// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The browser strip with its engine, made by the strip module when the window first asks
// the internet: the engine view WebBrowser1 with a hardened page (StripPage, in a profile
// of its own that keeps nothing on disk and refuses downloads) in the window's Panel2.
//
// The view is made at the first Navigate and takes the place of the panel's placeholder
// (in the layout and in the focus order); Shutdown ends the engine and gives the
// placeholder its place back.
//
// The flow of one request: Navigate(address) -> the page's main frame finishes loading
// -> the program's serialiser reads the page's mark-up in the application's script world
// -> handlers.pageRead(page, address), the mark-up in Windows-1251 and the address the
// page finally came from after redirects, which the window hands to the search run. A
// load that fails (no connection, a name not resolved, a TLS failure, a connection closed
// without an answer) or that the server answers with an HTTP status of 400 or more is not
// read: handlers.pageFailed(failure) says why, and the browser's error page never reaches
// the run. Only the load that a Navigate asked for reports, and only once; a page the user
// opens by hand reports nothing. Stop abandons the request under way and whatever the page
// still does on its own: the page is replaced by a fresh one, so nothing of the old one can
// report later.

#include "strip/webstrip.h"

#include <QObject>

#include <string>

class QFrame;
class QWebEngineLoadingInfo;
class QWebEngineProfile;
class QWebEngineView;
class StripPage;

class EngineStrip : public QObject, public WebStrip {
    Q_OBJECT
public:
    EngineStrip(QFrame* panel, QWidget* placeholder, Handlers handlers);
    ~EngineStrip() override;

    void Navigate(const std::string& address) override;
    void Stop() override;
    void Shutdown() override;
    void ShowAnswer(const std::string& html) override;

private:
    void EnsureView();
    void NewPage();
    void LoadingChanged(const QWebEngineLoadingInfo& info);

    QFrame* panel_;
    QWidget* placeholder_;
    Handlers handlers_;
    QWebEngineProfile* profile_ = nullptr;
    QWebEngineView* view_ = nullptr;
    StripPage* page_ = nullptr;
    enum class State { Idle, Loading, Reading };
    State state_ = State::Idle;
    int request_ = 0; // counts the requests; a read for an older one is dropped
};
