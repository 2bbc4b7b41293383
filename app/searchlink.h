#pragma once
// The main window as the web search run sees it: the browser strip it navigates and the
// two controls it switches (Timer1 and BitBtn4).

#include "websearch/searchcontrols.h"
#include "websearch/searchnavigator.h"

class TForm1;

class SearchLink : public SearchNavigator, public SearchControls {
public:
    explicit SearchLink(TForm1& form) : form_(form) {}

    // Loads the address (Windows-1251) in WebBrowser1; the word in it is handed to QUrl as
    // Unicode, which encodes it for the request.
    void Navigate(const std::string& address) override;
    void SetTimer1Enabled(bool enabled) override;
    void SetBitBtn4Enabled(bool enabled) override;

private:
    TForm1& form_;
};
