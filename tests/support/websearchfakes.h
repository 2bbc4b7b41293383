#pragma once
// Fakes and helpers for the web search tests: the browser strip, the main window's
// controls, a scratch folder for the report, and result pages in the legacy mark-up.

#include "text/cp1251.h"
#include "websearch/searchcontrols.h"
#include "websearch/searchnavigator.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

// UTF-8 literal in, Windows-1251 bytes out.
inline std::string W(const char* utf8) {
    return ToCp1251(QString::fromUtf8(utf8));
}

class FakeNavigator : public SearchNavigator {
public:
    void Navigate(const std::string& address) override {
        if (fail) {
            throw std::runtime_error("navigation refused");
        }
        addresses.push_back(address);
    }
    std::vector<std::string> addresses;
    bool fail = false;
};

class FakeSearchControls : public SearchControls {
public:
    void SetTimer1Enabled(bool enabled) override { timer = enabled; }
    void SetBitBtn4Enabled(bool enabled) override { button = enabled; }
    bool timer = false;
    bool button = true;
};

// A fresh empty folder, removed with everything in it at the end.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "murmeli-websearch-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        path = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};

inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// A result page as the browser strip hands it over (legacy mark-up, Windows-1251).
// countMarker: " из примерно " or " из "; an empty word leaves the query marker out.
inline std::string ResultPageText(const char* count, const char* word,
                                  const char* countMarker = " из примерно ") {
    std::string page = W("<HEAD><TITLE>Поиск</TITLE></HEAD><BODY><TABLE><TR><TD><FONT "
                         "size=-1>Результаты <B>1</B> - <B>10");
    page += "</B>" + W(countMarker) + "<B>" + W(count);
    if (*word != '\0') {
        page += W("</B> для <B>") + W(word) + "</B>";
    }
    page += "</FONT></TD></TR></TABLE></BODY>";
    return page;
}

inline std::string NoResultsPage() {
    return W("<HEAD><TITLE>Поиск</TITLE></HEAD><BODY><P>По запросу ничего не найдено.</P></BODY>");
}
