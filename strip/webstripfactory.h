// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The strip module's one entry: it makes the browser strip in a panel of the window. The
// module is a Qt plugin that implements this interface, so that the window program links
// no engine and loads it (QPluginLoader) only when the user first asks the internet.

#include "strip/webstrip.h"

#include <QtPlugin>

#include <memory>

class QFrame;
class QWidget;

class WebStripFactory {
public:
    virtual ~WebStripFactory() = default;
    // A strip in panel, whose layout holds placeholder until the first Navigate: the view
    // then takes its place (and its place in the focus order), and Shutdown gives it back.
    virtual std::unique_ptr<WebStrip> Create(QFrame* panel, QWidget* placeholder,
                                             WebStrip::Handlers handlers) = 0;
};

#define WebStripFactory_iid "org.murmeli.WebStripFactory/3"
Q_DECLARE_INTERFACE(WebStripFactory, WebStripFactory_iid)
