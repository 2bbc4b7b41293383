// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/appmessagesink.h"

#include "app/messagebox.h"
#include "text/cp1251.h"

void AppMessageSink::ShowMessage(const std::string& text, const std::string& caption,
                                 MessageIcon icon) {
    // The core's text and caption are Windows-1251 and are decoded here. Only MessageIcon::Warning
    // shows an icon; any other value shows none.
    ShowMessageBox(FromCp1251(text), FromCp1251(caption),
                   icon == MessageIcon::Warning ? BoxIcon::Warning : BoxIcon::None);
}

void AppMessageSink::ShowFileWarning(const FileError& warning, const std::string& caption) {
    // The warning's Text() is used as it is, and only the caption needs decoding.
    ShowMessageBox(warning.Text(), FromCp1251(caption), BoxIcon::Warning);
}
