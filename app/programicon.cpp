// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/programicon.h"

#include "app/svgiconengine.h"

QIcon ProgramIcon() {
    // The icon's resource lives in a static library: nothing would pull it in otherwise.
    Q_INIT_RESOURCE(icon);
    // The built-in SVG is drawn at the size the desktop asks for, when it asks.
    return QIcon::fromTheme(QStringLiteral("murmeli"),
                            QIcon(new SvgIconEngine(QStringLiteral(":/murmeli/murmeli.svg"))));
}
