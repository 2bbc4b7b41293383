// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the web search run switches in the main window: the polling timer Timer1 and the
// button that starts a run, BitBtn4. The window hands both over when it builds the run.

#include "websearch/searchcontrols.h"

class QPushButton;
class QTimer;

class SearchSwitches : public SearchControls {
public:
    SearchSwitches(QTimer* timer, QPushButton* startButton);

    void SetPolling(bool on) override;
    void SetStartEnabled(bool enabled) override;

private:
    QTimer* timer_;
    QPushButton* startButton_;
};
