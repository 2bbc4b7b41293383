// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every modal message box of the program goes through ShowMessageBox: a text, a caption,
// an icon and one OK button. Normally a QMessageBox is shown and the call returns when
// the user has closed it; a test installs a hook that records the box instead, so that
// no test ever waits on a dialog.

#include <QString>

#include <functional>

enum class BoxIcon { None, Warning, Critical };

using MessageBoxHook =
    std::function<void(const QString& text, const QString& caption, BoxIcon icon)>;

void ShowMessageBox(const QString& text, const QString& caption, BoxIcon icon);

// Installs a hook that answers every box from now on (an empty hook restores the real
// boxes) and returns the hook it replaces.
MessageBoxHook SetMessageBoxHook(MessageBoxHook hook);
