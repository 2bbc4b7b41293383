// SPDX-License-Identifier: GPL-3.0-or-later
#include "websearch/searchreport.h"

#include "text/cp1251.h"
#include "text/fileerror.h"
#include "text/regularfile.h"
#include "websearch/searchsummary.h"

#include <cerrno>
#include <fstream>
#include <string_view>
#include <system_error>

namespace {

std::string Cp(const char* utf8) {
    return ToCp1251(QString::fromUtf8(utf8));
}

const std::string LineEnd = "\r\n";

// The report is HTML: text from the page or the text view must not add mark-up to it.
std::string HtmlEscaped(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsHexDigit(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsLetterOrDigit(char c) {
    return IsLetter(c) || IsDigit(c);
}

// The length of the character reference at the start of text ("&nbsp;", "&#160;",
// "&#xA0;"), or 0 when text does not start with one.
std::size_t ReferenceLength(std::string_view text) {
    std::size_t i = 1; // past the '&'
    bool (*partOfName)(char) = IsLetterOrDigit;
    if (i < text.size() && text[i] == '#') {
        ++i;
        partOfName = IsDigit;
        if (i < text.size() && (text[i] == 'x' || text[i] == 'X')) {
            ++i;
            partOfName = IsHexDigit;
        }
    } else if (i >= text.size() || !IsLetter(text[i])) {
        return 0;
    }
    const std::size_t first = i;
    while (i < text.size() && partOfName(text[i])) {
        ++i;
    }
    if (i == first || i == text.size() || text[i] != ';') {
        return 0;
    }
    return i + 1;
}

// The count text as the page wrote it: its character references stay as they are, so the
// report shows what the page showed; a bare & becomes &amp;, and no < or > can open or
// close an element.
std::string CountTextEscaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '&') {
            const std::size_t length = ReferenceLength(text.substr(i));
            if (length > 0) {
                out += text.substr(i, length);
                i += length - 1;
            } else {
                out += "&amp;";
            }
        } else if (c == '<') {
            out += "&lt;";
        } else if (c == '>') {
            out += "&gt;";
        } else {
            out += c;
        }
    }
    return out;
}

QString Reason() {
    return QString::fromStdString(std::generic_category().message(errno));
}

[[noreturn]] void Fail(const char* what, const std::filesystem::path& path, const QString& reason) {
    throw FileError(QString::fromLatin1(what) + QStringLiteral(" %1: ") + reason, path);
}

// Opens in the given mode; a failure throws. Only a regular file is written, and through
// a symbolic link only when it is the user's own link to their own file: a device, a
// named pipe or a folder in the report's place is refused with a message saying what it is.
void OpenFile(std::ofstream& file, const std::filesystem::path& path, std::ios::openmode mode,
              const char* action) {
    const std::filesystem::path target = WriteTarget(path);
    errno = 0;
    file.open(target, mode | std::ios::binary);
    if (!file.is_open()) {
        Fail(action, path, Reason());
    }
}

// Writes text to the open file and closes it; a failure throws.
void WriteAndClose(std::ofstream& file, const std::filesystem::path& path,
                   const std::string& text) {
    errno = 0;
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    file.close();
    if (file.fail()) {
        Fail("Cannot write file", path, Reason());
    }
}

// Opens the report in the given mode, writes text and closes it; any failure throws.
void WriteFile(const std::filesystem::path& path, std::ios::openmode mode, const std::string& text,
               const char* action) {
    std::ofstream file;
    OpenFile(file, path, mode, action);
    WriteAndClose(file, path, text);
}

} // namespace

namespace {
const std::filesystem::path ReportName = "results.htm";
} // namespace

SearchReport::SearchReport(ProgramFiles files)
    : files_(std::move(files)), path_(files_.ReadPath(ReportName)) {}

SearchReport::SearchReport(std::filesystem::path folder) : SearchReport(ProgramFiles(folder)) {}

void SearchReport::Create(const std::string& address, const std::vector<std::string>& rows,
                          const std::string& date, const std::string& title) {
    // The link's text is the host: the address without its scheme.
    const std::size_t scheme = address.find("://");
    const std::string host = scheme == std::string::npos ? address : address.substr(scheme + 3);
    std::string text;
    text += Cp("<html><HEAD><META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; "
               "charset=windows-1251\"><TITLE>") +
            (title.empty() ? Cp("Поиск в Google") : HtmlEscaped(title)) + "</TITLE></HEAD><body>" +
            LineEnd;
    text += Cp("<h2><center>Результат поиска псевдослов с использованием <a href=") + "\"" +
            address + "/\">" + host + Cp("</a> поисковика</center></h2><br>") + LineEnd;
    text += Cp("<b><big>Исходный псевдотекст:</big></b><br><font color=blue>") + LineEnd;
    // The view's rows, without the empty row that follows a final line end.
    std::size_t count = rows.size();
    if (count > 0 && rows.back().empty()) {
        --count;
    }
    for (std::size_t i = 0; i < count; ++i) {
        text += HtmlEscaped(rows[i]) + "<br>" + LineEnd;
    }
    text += Cp("</font><br><br><b><big>Результаты поиска по состоянию на ") + date +
            Cp(":</big></b><br>") + LineEnd;
    opened_.close();
    path_ = files_.WritePath(ReportName);
    WriteFile(path_, std::ios::out | std::ios::trunc, text, "Cannot create file");
}

void SearchReport::AppendFound(const std::string& word, const std::string& countText) {
    Append("<b>" + word + "</b> - <font color=green><b>" + CountTextEscaped(countText) +
           "</b></font><br>" + LineEnd);
}

void SearchReport::AppendNotFound(const std::string& word) {
    static const std::string tail = Cp("</b> - <font color=red><b>Не найдено</b></font><br>");
    Append("<b>" + word + tail + LineEnd);
}

void SearchReport::AppendSummary(int found, int notFound) {
    const SummaryLabels& labels = SearchSummaryLabels();
    const auto line = [&](const std::string& label, int count) {
        return label + "<b>" + std::to_string(count) + "</b>" + labels.words + "<br>" + LineEnd;
    };
    std::string text = "<br><br>";
    text += line(labels.searched, found + notFound);
    text += line(labels.found, found);
    text += line(labels.missed, notFound);
    if (const auto percent = FoundPercent(found, notFound)) {
        text += labels.percent + "<b>" + std::to_string(*percent) + "</b>%.<br>" + LineEnd;
    } else {
        text += NoWordSearchedNotice() + "<br>" + LineEnd;
    }
    text += "<br></body></html>" + LineEnd;
    Append(text);
}

void SearchReport::OpenForAppend() {
    opened_.close();
    // Opening for appending would create a missing file; a report that vanished during the
    // run is a failure instead.
    std::error_code ec;
    if (!std::filesystem::exists(path_, ec)) {
        Fail("Cannot open file", path_, QStringLiteral("File not found"));
    }
    OpenFile(opened_, path_, std::ios::out | std::ios::app, "Cannot open file");
}

void SearchReport::Append(const std::string& lines) {
    if (!opened_.is_open()) {
        OpenForAppend();
    }
    WriteAndClose(opened_, path_, lines);
}
