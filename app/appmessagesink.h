// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window side of the core's message boxes: Windows-1251 text and caption from the
// core become a modal box through the program's message box seam.

#include "output/messages.h"

class AppMessageSink : public MessageSink {
public:
    void ShowMessage(const std::string& text, const std::string& caption,
                     MessageIcon icon) override;
    void ShowFileWarning(const FileError& warning, const std::string& caption) override;
};
