// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A one-line label that reports a click of the left mouse button (the makers' notice on
// the help page).

#include <QLabel>

class NoticeLabel : public QLabel {
    Q_OBJECT
public:
    explicit NoticeLabel(const QString& text, QWidget* parent = nullptr);

Q_SIGNALS:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};
