// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Modal message boxes asked for by the core. The window shows them, the tool writes them to
// standard error, tests record them. Text and caption are Windows-1251. The warnings that
// more than one part of the core gives are here, so that they read the same everywhere.

#include <string>

enum class MessageIcon { None, Warning };

class MessageSink {
public:
    virtual ~MessageSink() = default;
    // Shows a modal box with one OK button and returns when the user has closed it.
    virtual void ShowMessage(const std::string& text, const std::string& caption,
                             MessageIcon icon) = 0;
};

// "Вы ещё не сгенерили псевдотекст который желаете проверить" under "Нечего искать": both
// statistics, when the text view is empty.
void WarnNothingToSearch(MessageSink& messages);
