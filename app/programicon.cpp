// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/programicon.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace {

// The built-in SVG drawn at the usual icon sizes; drawn here rather than through an image
// plugin, so that it does not depend on which plugins are installed.
QIcon BuiltInIcon() {
    QIcon icon;
    QSvgRenderer renderer(QStringLiteral(":/murmeli/murmeli.svg"));
    if (!renderer.isValid()) {
        return icon;
    }
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        renderer.render(&painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

QIcon ProgramIcon() {
    // The icon's resource lives in a static library: nothing would pull it in otherwise.
    Q_INIT_RESOURCE(icon);
    return QIcon::fromTheme(QStringLiteral("murmeli"), BuiltInIcon());
}
