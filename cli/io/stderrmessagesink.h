// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The core's message boxes on the command line: written to standard error as warnings.

#include "output/messages.h"

class StderrMessageSink : public MessageSink {
public:
    void ShowMessage(const std::string& text, const std::string& caption,
                     MessageIcon icon) override;
    void ShowFileWarning(const FileError& warning, const std::string& caption) override;
};
