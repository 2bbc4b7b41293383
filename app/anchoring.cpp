// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/anchoring.h"

#include <QEvent>
#include <QWidget>

#include <algorithm>

// Installing the filter on the parent routes its Show and Resize events through eventFilter.
// Passing parent to QObject makes the parent own this object.
Anchoring::Anchoring(QWidget* parent, QSize designSize)
    : QObject(parent), parent_(parent), designSize_(designSize) {
    parent_->installEventFilter(this);
}

void Anchoring::Place(QWidget* child, QRect designRect, int anchors) {
    // A child counts as sized only when both the width and the height are positive. A rectangle
    // with a width but no height stays unsized, and SizeFromHints later fills in just the height.
    const bool sized = designRect.width() > 0 && designRect.height() > 0;
    items_.push_back({child, designRect, anchors, sized});
    // If the parent is already visible, its Show event has passed and will not come again, so the
    // hint has to be read now.
    if (!sized && parent_->isVisible()) {
        SizeFromHints();
    }
    // A parent still being built has no real size yet; its first resize event re-places
    // every child.
    child->setGeometry(
        Geometry(items_.back(), parent_->isVisible() ? parent_->size() : designSize_));
}

void Anchoring::SizeFromHints() {
    for (Item& item : items_) {
        if (item.sized) {
            continue;
        }
        // expandedTo takes the larger value in each dimension, so a hint of 40x10 with a minimum
        // size of 30x16 gives 40x16.
        const QSize hint = item.child->sizeHint().expandedTo(item.child->minimumSize());
        if (item.designRect.width() <= 0) {
            item.designRect.setWidth(hint.width());
        }
        if (item.designRect.height() <= 0) {
            item.designRect.setHeight(hint.height());
        }
        item.sized = true;
    }
}

QRect Anchoring::Geometry(const Item& item, QSize parentSize) const {
    const QRect& r = item.designRect;
    // The gaps come from the design, not from the current parent. With a design size of 400x300
    // and x=10, width=100, the right gap is 290. At a parent width of 500, left and right anchors
    // give width 500-290-10=200, and a right anchor alone gives x=500-290-100=110.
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
    // A parent narrower or shorter than the fixed gaps would give a negative size, so each size is
    // clamped to zero.
    return QRect(x, y, std::max(width, 0), std::max(height, 0));
}

void Anchoring::Update() {
    for (const Item& item : items_) {
        item.child->setGeometry(Geometry(item, parent_->size()));
    }
}

bool Anchoring::eventFilter(QObject* watched, QEvent* event) {
    // Show has to size the auto-sized children from their hints before Update lays them out.
    if (watched == parent_ && event->type() == QEvent::Show) {
        SizeFromHints();
        Update();
    } else if (watched == parent_ && event->type() == QEvent::Resize) {
        Update();
    }
    // The base implementation returns false, so the parent still receives the event.
    return QObject::eventFilter(watched, event);
}
