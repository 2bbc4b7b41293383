// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Places child widgets at their designed rectangles and keeps them anchored when their
// parent is resized: each edge of a child keeps its distance to the parent's edges it is
// anchored to (left and top when nothing else is said); a child anchored to both left
// and right (or top and bottom) grows with the parent.
//
// The distances are taken from the designed rectangle and the parent's designed size,
// so the parent's actual size may differ from the design even before the first resize.
//
// A child designed without a width or height (an auto-sized label) takes it from its size
// hint, no smaller than its minimum size. Working out a hint means loading the child's
// font, so it is done when the parent is first shown: a page that is never opened costs
// nothing for it.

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

    // Places child (a child of the parent) at designRect and keeps it anchored. A zero
    // width or height is the child's size hint's, from when the parent is first shown.
    void Place(QWidget* child, QRect designRect, int anchors = AnchorLeftTop);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Item {
        QWidget* child;
        QRect designRect;
        int anchors;
        bool sized; // false until a zero width or height has been taken from the hint
    };

    QRect Geometry(const Item& item, QSize parentSize) const;
    // Takes the missing widths and heights from the children's size hints.
    void SizeFromHints();
    void Update();

    QWidget* parent_;
    QSize designSize_;
    std::vector<Item> items_;
};
