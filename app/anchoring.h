// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Places child widgets at their designed rectangles and keeps them anchored when their
// parent is resized: each edge of a child keeps its distance to the parent's edges it is
// anchored to (left and top when nothing else is said); a child anchored to both left
// and right (or top and bottom) grows with the parent.
//
// The distances are taken from the designed rectangle and the parent's designed size,
// so the parent's actual size may differ from the design even before the first resize.

#include <QObject>
#include <QRect>
#include <QSize>

#include <vector>

class QWidget;

enum Anchor { AnchorLeft = 1, AnchorTop = 2, AnchorRight = 4, AnchorBottom = 8 };

inline constexpr int AnchorLeftTop = AnchorLeft | AnchorTop;
inline constexpr int AnchorLeftBottom = AnchorLeft | AnchorBottom;
inline constexpr int AnchorAll = AnchorLeft | AnchorTop | AnchorRight | AnchorBottom;

class Anchoring : public QObject {
    Q_OBJECT
public:
    // parent: the widget whose children are placed; designSize: its size in the design.
    Anchoring(QWidget* parent, QSize designSize);

    // Places child (a child of the parent) at designRect and keeps it anchored. A
    // rectangle with an empty size takes the child's size hint (an auto-sized label).
    void Place(QWidget* child, QRect designRect, int anchors = AnchorLeftTop);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Item {
        QWidget* child;
        QRect designRect;
        int anchors;
    };

    QRect Geometry(const Item& item, QSize parentSize) const;
    void Update();

    QWidget* parent_;
    QSize designSize_;
    std::vector<Item> items_;
};
