// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/noticelabel.h"

#include <QMouseEvent>

NoticeLabel::NoticeLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

void NoticeLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    // The base handler runs first; only a left release still inside the label emits clicked, so
    // pressing and dragging off the label emits nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        Q_EMIT clicked();
    }
}
