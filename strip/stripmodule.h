// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The strip module's plugin object: what QPluginLoader finds in murmeli_strip.so. It makes
// the engine strip (EngineStrip) on request; the engine starts with its first page.

#include "strip/webstripfactory.h"

#include <QObject>

class StripModule : public QObject, public WebStripFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID WebStripFactory_iid)
    Q_INTERFACES(WebStripFactory)
public:
    std::unique_ptr<WebStrip> Create(QFrame* panel, QWidget* placeholder,
                                     WebStrip::Handlers handlers) override;
};
