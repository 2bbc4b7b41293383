// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/messagebox.h"

#include <QApplication>
#include <QMessageBox>

#include <utility>

namespace {
// Function-local static: it is created on first use and stays empty until SetMessageBoxHook
// installs a hook.
MessageBoxHook& CurrentHook() {
    static MessageBoxHook hook;
    return hook;
}

QMessageBox::Icon ToQtIcon(BoxIcon icon) {
    switch (icon) {
    case BoxIcon::Warning:
        return QMessageBox::Warning;
    case BoxIcon::Critical:
        return QMessageBox::Critical;
    case BoxIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}
} // namespace

void ShowMessageBox(const QString& text, const QString& caption, BoxIcon icon) {
    // A non-empty hook answers in place of a QMessageBox, and the call returns as soon as the hook
    // does.
    if (CurrentHook()) {
        CurrentHook()(text, caption, icon);
        return;
    }
    QMessageBox box(ToQtIcon(icon), caption, text, QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

MessageBoxHook SetMessageBoxHook(MessageBoxHook hook) {
    // std::exchange installs the new hook and returns the old one, so a caller can put it back.
    return std::exchange(CurrentHook(), std::move(hook));
}
