// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/io/stderrmessagesink.h"

#include "text/cp1251.h"
#include "text/translation.h"

#include <cstdio>

// The icon is ignored, so every message is printed as a warning, whatever its kind; the caption
// and the text are Windows-1251 and are converted to UTF-8 first.
void StderrMessageSink::ShowMessage(const std::string& text, const std::string& caption,
                                    MessageIcon /*icon*/) {
    std::fprintf(stderr, "murmeli-cli: %s%s: %s\n", Tr("text", "warning: ").c_str(),
                 FromCp1251(caption).toUtf8().constData(), FromCp1251(text).toUtf8().constData());
}

// The caption is dropped, and the warning is printed from its Bytes() without conversion, so a
// file name in it keeps its own bytes.
void StderrMessageSink::ShowFileWarning(const FileError& warning, const std::string& /*caption*/) {
    std::fprintf(stderr, "murmeli-cli: %s%s\n", Tr("text", "warning: ").c_str(),
                 warning.Bytes().c_str());
}
