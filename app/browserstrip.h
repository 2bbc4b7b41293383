// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The browser strip in Panel2 of the main window, as the window and the search run see it.
//
// Until the first navigation no engine is loaded at all: Panel2 holds a placeholder that
// looks like the empty strip (white inside the panel's lowered bevel, the strip's hint),
// and the window program links no engine. The first Navigate loads the strip module
// (murmeli_strip.so: beside the program in the build folder, in PREFIX/lib/murmeli when
// installed; the first of those places that holds a module of this program is taken),
// which makes the engine strip in the panel; every later call goes to it. When no place
// holds one, Navigate throws an error that names every place and what it found there (no
// such file, a folder, a file that does not load), and the rest of the program works on.
//
// Answers arrive as signals: PageRead(page, address) for a page that loaded and was read,
// PageFailed(failure) for one that did not arrive.

#include "strip/webstrip.h"

#include <QObject>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class QFrame;
class QPluginLoader;

class BrowserStrip : public QObject, public SearchNavigator {
    Q_OBJECT
public:
    // Puts the placeholder into panel, whose layout holds the strip. modules: the places
    // of the strip module's file, in the order they are tried (StripModulePlaces()).
    BrowserStrip(QFrame* panel, std::vector<std::filesystem::path> modules);
    ~BrowserStrip() override;

    void Navigate(const std::string& address) override;
    void Stop() override;

    // Ends the engine: the view, its page and profile go, the placeholder comes back.
    void Shutdown();
    // Shows html (UTF-8) in the strip: an API engine's answer as a readable page.
    void ShowAnswer(const std::string& html);

Q_SIGNALS:
    // The page a Navigate asked for has loaded and been read; address: where it came from
    // after redirects.
    void PageRead(const std::string& page, const std::string& address);
    // The page a Navigate asked for did not arrive.
    void PageFailed(const PageFailure& failure);

private:
    // The engine strip, from the module loaded now if it is not yet; throws when it
    // cannot be loaded.
    WebStrip& Engine();

    QFrame* panel_;
    QWidget* placeholder_;
    std::vector<std::filesystem::path> modules_;
    std::unique_ptr<WebStrip> engine_;
};

// The places of the strip module's file, in the order they are tried: beside the running
// program (the build folder), then PREFIX/lib/murmeli for a program installed in
// PREFIX/bin.
std::vector<std::filesystem::path> StripModulePlaces();
