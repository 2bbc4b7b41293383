// SPDX-License-Identifier: GPL-3.0-or-later
#include "measure/csvrecords.h"

namespace {

CsvRecords Failed(int line, std::string error) {
    CsvRecords failed;
    failed.errorLine = line;
    failed.error = std::move(error);
    return failed;
}

} // namespace

CsvRecords ReadCsv(std::string_view text) {
    CsvRecords csv;
    int line = 1;
    std::size_t at = 0;
    while (at < text.size()) {
        // An empty line is no record.
        if (text[at] == '\n') {
            ++at;
            ++line;
            continue;
        }
        if (text[at] == '\r' && (at + 1 == text.size() || text[at + 1] == '\n')) {
            at += 2;
            ++line;
            continue;
        }
        const int start = line;
        std::vector<std::string> record;
        bool ended = false;
        while (!ended) {
            std::string field;
            if (at < text.size() && text[at] == '"') {
                const int opened = line;
                ++at;
                bool closed = false;
                while (at < text.size()) {
                    const char c = text[at++];
                    if (c == '"') {
                        if (at < text.size() && text[at] == '"') {
                            field += '"';
                            ++at;
                            continue;
                        }
                        closed = true;
                        break;
                    }
                    line += c == '\n' ? 1 : 0;
                    field += c;
                }
                if (!closed) {
                    return Failed(opened, "a quoted field is not closed");
                }
                if (at < text.size() && text[at] == '\r' &&
                    (at + 1 == text.size() || text[at + 1] == '\n')) {
                    ++at; // the CR of a CR LF
                }
                if (at < text.size() && text[at] != ',' && text[at] != '\n') {
                    return Failed(line, "a character after the closing quote of a field");
                }
            } else {
                while (at < text.size() && text[at] != ',' && text[at] != '\n') {
                    field += text[at++];
                }
                if ((at == text.size() || text[at] == '\n') && !field.empty() &&
                    field.back() == '\r') {
                    field.pop_back(); // the CR of a CR LF
                }
            }
            // The end of the field: a comma, a line end or the end of the text.
            if (at < text.size() && text[at] == ',') {
                ++at;
            } else {
                if (at < text.size()) {
                    ++at; // the LF
                    ++line;
                }
                ended = true;
            }
            record.push_back(std::move(field));
        }
        csv.records.push_back(std::move(record));
        csv.lines.push_back(start);
    }
    return csv;
}
