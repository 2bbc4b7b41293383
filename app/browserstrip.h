#pragma once
// The browser strip in Panel2 of the main window, and the search run's navigator.
//
// Until the first navigation no engine runs: Panel2 holds a placeholder that looks like
// the empty strip (white inside the panel's lowered bevel, the strip's hint). Navigate
// creates the engine view WebBrowser1 with a hardened page (StripPage, in a profile of
// its own that keeps nothing on disk and refuses downloads) and loads the address.
//
// The flow of one request: Navigate(address) -> the page's main frame finishes loading
// -> the program's serialiser reads the page's mark-up in the application's script world
// -> PageRead(page), Windows-1251, which the window hands to the search run. A load that
// fails (no connection, a name not resolved, a TLS failure, a connection closed without
// an answer) or that the server answers with an HTTP status of 400 or more is not read:
// PageFailed(failure) says why, and the browser's error page never reaches the run. Only the load
// that a Navigate asked for reports, and only once; a page the user opens by hand reports nothing.
// Stop abandons the request under way: the page is replaced by a fresh one, so nothing of the old
// one can report later.

#include "websearch/pagefailure.h"
#include "websearch/searchnavigator.h"

#include <QObject>

#include <string>

class QFrame;
class QWebEngineLoadingInfo;
class QWebEngineProfile;
class QWebEngineView;
class StripPage;

class BrowserStrip : public QObject, public SearchNavigator {
    Q_OBJECT
public:
    // Puts the placeholder into panel, whose layout holds the strip.
    explicit BrowserStrip(QFrame* panel);
    ~BrowserStrip() override;

    void Navigate(const std::string& address) override;
    void Stop() override;

    // Ends the engine: the view, its page and profile go, the placeholder comes back.
    void Shutdown();

Q_SIGNALS:
    // The page a Navigate asked for has loaded and been read.
    void PageRead(const std::string& page);
    // The page a Navigate asked for did not arrive.
    void PageFailed(const PageFailure& failure);

private:
    void EnsureView();
    void NewPage();
    void LoadingChanged(const QWebEngineLoadingInfo& info);

    QFrame* panel_;
    QWidget* placeholder_ = nullptr;
    QWebEngineProfile* profile_ = nullptr;
    QWebEngineView* view_ = nullptr;
    StripPage* page_ = nullptr;
    enum class State { Idle, Loading, Reading };
    State state_ = State::Idle;
    int request_ = 0; // counts the requests; a read for an older one is dropped
};
