// SPDX-License-Identifier: GPL-3.0-or-later
// The reference for the window benchmark: the plainest Qt Widgets window, one label,
// titled as the program's main window so that the benchmark finds it the same way.

#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("Мурли"));
    label.setWindowTitle(QStringLiteral("Мурли"));
    label.resize(640, 480);
    label.show();
    return app.exec();
}
