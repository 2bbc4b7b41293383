// SPDX-License-Identifier: GPL-3.0-or-later
#include "strip/stripmodule.h"

#include "strip/enginestrip.h"

std::unique_ptr<WebStrip> StripModule::Create(QFrame* panel, QWidget* placeholder,
                                              WebStrip::Handlers handlers) {
    // Each call makes a new strip owned by the caller; no engine view exists until its first
    // Navigate or ShowAnswer.
    return std::make_unique<EngineStrip>(panel, placeholder, std::move(handlers));
}
