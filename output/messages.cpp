// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/messages.h"

#include "text/cp1251.h"

void WarnNothingToSearch(MessageSink& messages) {
    // Converted once, on the first call, and reused after that.
    static const std::string text =
        ToCp1251(QStringLiteral("Вы ещё не сгенерили псевдотекст который желаете проверить"));
    static const std::string caption = ToCp1251(QStringLiteral("Нечего искать"));
    messages.ShowMessage(text, caption, MessageIcon::Warning);
}
