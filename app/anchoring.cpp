// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/anchoring.h"

#include <QEvent>
#include <QWidget>

#include <algorithm>

Anchoring::Anchoring(QWidget* parent, QSize designSize)
    : QObject(parent), parent_(parent), designSize_(designSize) {
    parent_->installEventFilter(this);
}

void Anchoring::Place(QWidget* child, QRect designRect, int anchors) {
    if (designRect.size().isEmpty()) {
        designRect.setSize(child->sizeHint());
    }
    items_.push_back({child, designRect, anchors});
    // A parent still being built has no real size yet; its first resize event re-places
    // every child.
    child->setGeometry(
        Geometry(items_.back(), parent_->isVisible() ? parent_->size() : designSize_));
}

QRect Anchoring::Geometry(const Item& item, QSize parentSize) const {
    const QRect& r = item.designRect;
    const int rightGap = designSize_.width() - (r.x() + r.width());
    const int bottomGap = designSize_.height() - (r.y() + r.height());

    int x = r.x();
    int width = r.width();
    if (item.anchors & AnchorRight) {
        if (item.anchors & AnchorLeft) {
            width = parentSize.width() - rightGap - x;
        } else {
            x = parentSize.width() - rightGap - width;
        }
    }
    int y = r.y();
    int height = r.height();
    if (item.anchors & AnchorBottom) {
        if (item.anchors & AnchorTop) {
            height = parentSize.height() - bottomGap - y;
        } else {
            y = parentSize.height() - bottomGap - height;
        }
    }
    return QRect(x, y, std::max(width, 0), std::max(height, 0));
}

void Anchoring::Update() {
    for (const Item& item : items_) {
        item.child->setGeometry(Geometry(item, parent_->size()));
    }
}

bool Anchoring::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent_ && event->type() == QEvent::Resize) {
        Update();
    }
    return QObject::eventFilter(watched, event);
}
