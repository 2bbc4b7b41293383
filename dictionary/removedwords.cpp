// SPDX-License-Identifier: GPL-3.0-or-later
#include "dictionary/removedwords.h"

#include "dictionary/dictionaryerror.h"
#include "dictionary/entrytable.h"
#include "text/regularfile.h"
#include "text/translation.h"

#include <QStringList>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_set>

namespace {

constexpr char CtrlZ = '\x1A';

// Closes the descriptor when it goes out of scope, on a throw too; a negative fd is left alone.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
};

// How to get past removed words that cannot be read.
const QString WindowHint = QStringLiteral("; murmeli-cli wordlist --reset отодвинет его в сторону");
// (asked when it is shown: the language is chosen after the program has started)
QString ToolHint() {
    return QTr("dictionary", "; murmeli-cli wordlist --reset moves it aside");
}

// Always throws: lines picks the line-count message, otherwise the size message, each with a
// Russian text for the window and a translated one for the tool.
[[noreturn]] void TooLarge(const std::filesystem::path& file, bool lines) {
    if (lines) {
        throw DictionaryError(ReadError(
            file,
            QStringLiteral("в нём больше 1000001 строки, а список удалённых слов не бывает "
                           "таким") +
                WindowHint,
            QTr("dictionary", "it has more than 1,000,001 lines, more than any list of removed "
                              "words") +
                ToolHint()));
    }
    throw DictionaryError(ReadError(
        file,
        QStringLiteral("он больше 64 МБ, а список удалённых слов не бывает таким") + WindowHint,
        QTr("dictionary", "it is over 64 MB, more than any list of removed words") + ToolHint()));
}

// Whether a line is UTF-8 text: valid UTF-8 with a character of two bytes or more (a
// Windows-1251 word of capitals is never valid UTF-8).
bool LooksLikeUtf8(std::string_view line) {
    bool multibyte = false;
    // A lead byte sets the sequence length: 110xxxxx two, 1110xxxx three, 11110xxx four, anything
    // else fails, a stray continuation byte included. 0xC0 and 0xC1 are refused, as they can only
    // start an overlong form, and a sequence cut off by the line's end fails.
    for (std::size_t i = 0; i < line.size();) {
        const auto c = static_cast<unsigned char>(line[i]);
        std::size_t length = 1;
        if (c >= 0x80) {
            length = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
            if (length == 0 || c == 0xC0 || c == 0xC1 || i + length > line.size()) {
                return false;
            }
            // Windows-1251 capitals are all 0xC0 or above: the first reads as a lead byte, but the
            // capital after it is no continuation byte of form 10xxxxxx, so such a word fails
            // here.
            for (std::size_t k = 1; k < length; ++k) {
                if ((static_cast<unsigned char>(line[i + k]) & 0xC0) != 0x80) {
                    return false;
                }
            }
            multibyte = true;
        }
        i += length;
    }
    // Pure ASCII gives false, so only lines with a real multibyte character are flagged.
    return multibyte;
}

bool Blank(char c) {
    return c == ' ' || c == '\t';
}

// The lines of bytes that cannot apply, by number.
std::vector<RemovedWords::UnusableLine> UnusableLines(std::string_view bytes) {
    using Fault = RemovedWords::Fault;
    std::vector<RemovedWords::UnusableLine> unusable;
    // Lines number from 1. A final line without LF still counts, and the empty remainder after a
    // final LF is never visited, since at then equals the size.
    std::uint64_t number = 1;
    for (std::size_t at = 0; at < bytes.size(); ++number) {
        std::size_t end = bytes.find('\n', at);
        const std::size_t next = end == std::string_view::npos ? bytes.size() : end + 1;
        end = end == std::string_view::npos ? bytes.size() : end;
        std::string_view line = bytes.substr(at, end - at);
        at = next;
        // A line starting with Ctrl-Z ends the list: if any bytes follow it, the next line's
        // number is noted once as AfterCtrlZ, and scanning stops.
        if (!line.empty() && line.front() == CtrlZ) {
            if (at < bytes.size()) {
                unusable.push_back({number + 1, Fault::AfterCtrlZ});
            }
            break;
        }
        // One trailing CR is taken as a CR LF ending. Text after a Ctrl-Z inside a line is dropped
        // before the checks, so any CR still left is a lone one.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        const std::size_t ctrlZ = line.find(CtrlZ);
        if (ctrlZ != std::string_view::npos) {
            line = line.substr(0, ctrlZ);
        }
        // Each line gets at most one fault, tested in this order: "A\rB " is LoneCr, though it
        // also ends in a blank.
        if (line.find('\r') != std::string_view::npos) {
            unusable.push_back({number, Fault::LoneCr});
        } else if (LooksLikeUtf8(line)) {
            unusable.push_back({number, Fault::Utf8});
        } else if (!line.empty() && (Blank(line.front()) || Blank(line.back()))) {
            unusable.push_back({number, Fault::Blanks});
        }
    }
    return unusable;
}

// Reads the whole open file, up to MaxBytes (more is refused).
std::string ReadAll(int fd, const std::filesystem::path& file) {
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // Interrupted reads are retried rather than reported.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            const QString reason = QString::fromLocal8Bit(std::strerror(errno));
            throw DictionaryError(ReadError(file, reason + WindowHint, reason + ToolHint()));
        }
        if (n == 0) {
            return bytes;
        }
        // Checked before appending, so bytes never grows past MaxBytes; a file of exactly MaxBytes
        // is accepted.
        if (bytes.size() + static_cast<std::size_t>(n) > RemovedWords::MaxBytes) {
            TooLarge(file, false);
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
}

int OpenRemovedWords(const std::filesystem::path& file) {
    try {
        // A FileError from opening is rethrown as a DictionaryError; a negative result means no
        // file, which Read and Count turn into an empty list and 0.
        return OpenRegularFile(file, WindowHint, ToolHint());
    } catch (const FileError& error) {
        throw DictionaryError(error);
    }
}

// The line numbers of a group, the first few and how many more.
QString Numbers(const std::vector<std::uint64_t>& numbers, bool english) {
    // At most three numbers are named: for 2, 4, 7, 9 and 11 the English text is "2, 4, 7 and 2
    // more".
    constexpr std::size_t Named = 3;
    QStringList shown;
    for (std::size_t i = 0; i < numbers.size() && i < Named; ++i) {
        shown << QString::number(numbers[i]);
    }
    QString text = shown.join(QStringLiteral(", "));
    if (numbers.size() > Named) {
        text += (english ? QStringLiteral(" and %1 more") : QStringLiteral(" и ещё %1"))
                    .arg(static_cast<qulonglong>(numbers.size() - Named));
    }
    return text;
}

} // namespace

RemovedWords RemovedWords::Parse(std::string_view bytes, const std::filesystem::path& file) {
    // One byte longer than the text; PageBuffer memory starts zeroed, so a zero byte follows the
    // copied bytes.
    PageBuffer<char> text(bytes.size() + 1);
    std::memcpy(text.data(), bytes.data(), bytes.size());
    const EntryTable lines =
        EntryTable::Read(std::move(text), bytes.size(), static_cast<int>(MaxLines) + 1);
    if (static_cast<std::size_t>(lines.Count()) > MaxLines) {
        TooLarge(file, true);
    }
    RemovedWords removed;
    // The views point into lines, which outlives the loop; a word keeps the place of its first
    // appearance and later copies are skipped.
    std::unordered_set<std::string_view> seen;
    for (int slot = 0; slot < lines.Count(); ++slot) {
        if (seen.insert(lines[slot]).second) {
            removed.words_.emplace_back(lines[slot]);
        }
    }
    // Taken from the raw bytes rather than the table, so the numbers are the file's own line
    // numbers.
    removed.unusable_ = UnusableLines(bytes);
    return removed;
}

RemovedWords RemovedWords::Read(const std::filesystem::path& file) {
    // The descriptor is closed when Read returns or throws, after Parse has run on the bytes
    // already in memory.
    const Descriptor opened{OpenRemovedWords(file)};
    if (opened.fd < 0) {
        return {};
    }
    return Parse(ReadAll(opened.fd, file), file);
}

std::size_t RemovedWords::Count(const std::filesystem::path& file) {
    const Descriptor opened{OpenRemovedWords(file)};
    if (opened.fd < 0) {
        return 0;
    }
    // A line may span two reads, so the three flags carry over between buffers and are reset only
    // at an LF.
    std::size_t count = 0;
    std::size_t total = 0;
    bool inLine = false;   // a line has begun
    bool hasWord = false;  // and holds a byte of a word
    bool entryEnd = false; // its entry ended at a Ctrl-Z
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(opened.fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            throw DictionaryError(ReadError(file, errno));
        }
        if (n == 0) {
            break;
        }
        // The size bound is checked before scanning, as in ReadAll.
        total += static_cast<std::size_t>(n);
        if (total > MaxBytes) {
            TooLarge(file, false);
        }
        // Line by line: a line's first bytes nearly always tell whether it holds a word.
        const char* at = buffer;
        const char* const end = buffer + n;
        // Within a line, scanning stops at its first word byte or at a Ctrl-Z; memchr has already
        // found the LF that the rest of the line is skipped to.
        while (at < end) {
            const char* const lf =
                static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
            const char* const stop = lf != nullptr ? lf : end;
            for (; at < stop && !hasWord && !entryEnd; ++at) {
                // A Ctrl-Z as a line's first byte ends the list and that line is not counted; one
                // later in the line ends only the entry, and the line counts if a word byte came
                // before it.
                if (*at == CtrlZ && !inLine) {
                    return count; // the end of the list
                }
                inLine = true;
                entryEnd = *at == CtrlZ;
                // Any byte other than CR or Ctrl-Z marks a word, blanks included, so a line
                // holding only CR counts nothing.
                hasWord = !entryEnd && *at != '\r';
            }
            // No LF in this buffer: the line goes on in the next read, with its flags kept.
            if (lf == nullptr) {
                break;
            }
            count += hasWord ? 1 : 0;
            // Checked at each line, so a file of too many lines stops as soon as the count passes
            // MaxLines.
            if (count > MaxLines) {
                TooLarge(file, true);
            }
            inLine = hasWord = entryEnd = false;
            at = lf + 1;
        }
    }
    // The last line may lack an LF and is counted here.
    count += hasWord ? 1 : 0;
    if (count > MaxLines) {
        TooLarge(file, true);
    }
    return count;
}

FileError RemovedWords::Warning(const std::filesystem::path& file) const {
    // One group for each Fault, indexed by its enum value; the four matches the four enumerators.
    std::vector<std::uint64_t> groups[4];
    for (const UnusableLine& line : unusable_) {
        groups[static_cast<int>(line.fault)].push_back(line.number);
    }
    const auto plural = [](const std::vector<std::uint64_t>& numbers, bool english) {
        return numbers.size() == 1
                   ? (english ? QStringLiteral("line ") : QStringLiteral("строка "))
                   : (english ? QStringLiteral("lines ") : QStringLiteral("строки "));
    };
    QStringList tool;
    QStringList window;
    // An empty group adds nothing. The window's text is always Russian; the tool's is English
    // unless the language in use is "ru".
    const auto add = [&](Fault fault, const char* toolWhat, const char* windowWhat) {
        const std::vector<std::uint64_t>& numbers = groups[static_cast<int>(fault)];
        if (numbers.empty()) {
            return;
        }
        // The tool in Russian names the lines as the window does.
        const bool english = LanguageInUse() != "ru";
        tool << plural(numbers, english) + Numbers(numbers, english) +
                    QString::fromUtf8(english ? toolWhat : windowWhat);
        window << plural(numbers, false) + Numbers(numbers, false) + QString::fromUtf8(windowWhat);
    };
    // The groups appear in this fixed order, whatever order their lines came in.
    add(Fault::LoneCr, " (line ends of a CR alone: use LF or CR LF)",
        " (концы строк из одного CR: нужны LF или CR LF)");
    add(Fault::Utf8, " (UTF-8: the file must be Windows-1251)",
        " (UTF-8: файл должен быть в Windows-1251)");
    add(Fault::Blanks, " (blanks around the word)", " (пробелы вокруг слова)");
    add(Fault::AfterCtrlZ, " on (after a Ctrl-Z line, which ends the list)",
        " и далее (после строки с Ctrl-Z, которой список кончается)");
    // The window's parts are joined by "; " and end with a full stop; the tool's are joined alike
    // and end without one.
    return FileError(QStringLiteral("В списке удалённых слов %1 есть строки, которые ничего не "
                                    "убирают из словаря: ") +
                         window.join(QStringLiteral("; ")) + '.',
                     QTr("dictionary", "the removed words %1 have lines that leave nothing "
                                       "out of the word list: ") +
                         tool.join(QStringLiteral("; ")),
                     file);
}
