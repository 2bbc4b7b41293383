// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/searchswitches.h"

#include <QPushButton>
#include <QTimer>

// Both pointers are kept, never deleted, so they must stay valid while the switches are used.
SearchSwitches::SearchSwitches(QTimer* timer, QPushButton* startButton)
    : timer_(timer), startButton_(startButton) {}

// Starting a running timer restarts it.
void SearchSwitches::SetPolling(bool on) {
    if (on) {
        timer_->start();
    } else {
        timer_->stop();
    }
}

void SearchSwitches::SetStartEnabled(bool enabled) {
    startButton_->setEnabled(enabled);
}
