/*
 * Forwards the web search run's requests to the main window: addresses load in its browser strip,
 * and Timer1 and BitBtn4 are started, stopped or enabled.
 */
#include "app/searchlink.h"

#include "app/tform1.h"
#include "text/cp1251.h"

#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QWebEngineView>

void SearchLink::Navigate(const std::string& address) {
    form_.EnsureWebBrowser()->load(QUrl(FromCp1251(address)));
}

void SearchLink::SetTimer1Enabled(bool enabled) {
    if (enabled) {
        form_.Timer1->start();
    } else {
        form_.Timer1->stop();
    }
}

void SearchLink::SetBitBtn4Enabled(bool enabled) {
    form_.BitBtn4->setEnabled(enabled);
}
