// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Modal message boxes asked for by the core. The window shows them, the tool writes them to
// standard error, tests record them. Text and caption are Windows-1251. The warnings that
// more than one part of the core gives are here, so that they read the same everywhere.

#include "text/fileerror.h"

#include <string>

enum class MessageIcon { None, Warning };

class MessageSink {
public:
    virtual ~MessageSink() = default;
    // Shows a modal box with one OK button and returns when the user has closed it.
    virtual void ShowMessage(const std::string& text, const std::string& caption,
                             MessageIcon icon) = 0;
    // A warning about a file, under a caption (Windows-1251): the window shows the
    // warning's Text(), the tool its Bytes(). Shown as a box with the warning icon.
    virtual void ShowFileWarning(const FileError& warning, const std::string& caption) {
        ShowMessage(warning.what(), caption, MessageIcon::Warning);
    }
};

// "Вы ещё не сгенерили псевдотекст который желаете проверить" under "Нечего искать": both
// statistics, when the text view is empty.
void WarnNothingToSearch(MessageSink& messages);
