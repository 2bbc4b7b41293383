// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shared pieces of the window tests: a main() that runs a test object inside the
// program's own application object, and a recorder that answers message boxes.

#include "app/messagebox.h"
#include "app/murmeliapplication.h"

#include "text/cp1251.h"

#include <QFile>
#include <QString>
#include <QTest>

#include <vector>

// The window keeps the word list's index cache in the user's cache folder; the tests leave
// the user's folder alone and read every list anew.
#define MURMELI_TEST_MAIN(TestObject)                                                              \
    int main(int argc, char** argv) {                                                              \
        qputenv("MURMELI_NO_CACHE", "1");                                                          \
        MurmeliApplication app(argc, argv);                                                        \
        TestObject test;                                                                           \
        return QTest::qExec(&test, argc, argv);                                                    \
    }

// A Windows-1251 file's text, or "<missing>" when it cannot be read.
inline QString ReadCp1251File(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return QStringLiteral("<missing>");
    }
    const QByteArray bytes = file.readAll();
    return FromCp1251(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

// Records every message box while it lives.
class BoxRecorder {
public:
    struct Box {
        QString text;
        QString caption;
        BoxIcon icon;
    };

    BoxRecorder() {
        previous_ =
            SetMessageBoxHook([this](const QString& text, const QString& caption, BoxIcon icon) {
                boxes.push_back({text, caption, icon});
            });
    }
    ~BoxRecorder() { SetMessageBoxHook(previous_); }
    BoxRecorder(const BoxRecorder&) = delete;
    BoxRecorder& operator=(const BoxRecorder&) = delete;

    std::vector<Box> boxes;

private:
    MessageBoxHook previous_;
};
