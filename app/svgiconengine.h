// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An icon drawn from an SVG file at whatever size is asked, when it is asked: nothing is
// drawn or kept in advance, so the icon costs no memory while the desktop does not ask.

#include <QIconEngine>
#include <QString>

class SvgIconEngine : public QIconEngine {
public:
    explicit SvgIconEngine(QString file);

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QIconEngine* clone() const override;
    bool isNull() override;

private:
    QString file_;
};
