// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/yowords.h"

#include "text/cyrillic.h"

void YoWords::Feed(std::string& piece, bool fold) {
    // This is decided once per piece. Once MaxExamples examples are kept, word_ stops being
    // filled, and EndWord checks the size again, so a word left partly collected is never pushed.
    const bool collect = examples_.size() < MaxExamples;
    for (char& c : piece) {
        const bool yo = IsYo(c);
        if (yo || IsCyrLetter(c)) {
            inWord_ = true;
            hasYo_ = hasYo_ || yo;
            if (collect) {
                word_ += c;
            }
            // Folding comes after the letter is copied into word_, so the examples keep ё and Ё as
            // they were written.
            if (yo && fold) {
                c = YoAsYe(c);
            }
        } else if (inWord_) {
            EndWord();
        }
    }
}

void YoWords::Finish() {
    if (inWord_) {
        EndWord();
    }
}

void YoWords::EndWord() {
    if (hasYo_) {
        ++count_;
        if (examples_.size() < MaxExamples && !word_.empty()) {
            examples_.push_back(word_);
        }
    }
    word_.clear();
    inWord_ = false;
    hasYo_ = false;
}
