// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/svgiconengine.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

SvgIconEngine::SvgIconEngine(QString file) : file_(std::move(file)) {}

void SvgIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) {
    // The file is read and parsed again on every paint; nothing is cached between calls.
    QSvgRenderer renderer(file_);
    renderer.render(painter, rect);
}

QPixmap SvgIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) {
    // A transparent pixmap of exactly the asked size, painted across its whole rectangle.
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paint(&painter, QRect(QPoint(0, 0), size), mode, state);
    painter.end();
    return pixmap;
}

QIconEngine* SvgIconEngine::clone() const {
    return new SvgIconEngine(file_);
}

bool SvgIconEngine::isNull() {
    // The icon is null when the file does not parse as SVG; the file is read afresh for this check
    // as well.
    return !QSvgRenderer(file_).isValid();
}
