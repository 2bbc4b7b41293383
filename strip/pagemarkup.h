// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reads the mark-up of the page shown in a browser view for the result page reader.
//
// The page's root element is serialised by the program's own script (element names in
// upper case, bare attribute values), because the reader's markers were written against
// that form and the engine's own innerHTML writes lower-case names and quoted values.
// The text is handed over in Windows-1251.

#include <functional>
#include <string>

class QWebEnginePage;

// Runs the serialiser in the page's application script world and calls `done` with the
// mark-up when it has run.
void ReadPageMarkup(QWebEnginePage* page, std::function<void(const std::string&)> done);
