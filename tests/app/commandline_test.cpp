// SPDX-License-Identifier: GPL-3.0-or-later
// The window program's start: its command line, read before any window exists (--help and
// --version answer, Qt's own options pass through, anything else is a usage error), and
// what the application object tells the desktop (desktop file name, window icon).

#include "apptest.h"

#include "app/commandline.h"
#include "app/programicon.h"

#include <QGuiApplication>

#include <vector>

Q_DECLARE_METATYPE(CommandLine::Action)

class CommandLineTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void read_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<CommandLine::Action>("action");
        QTest::addColumn<QString>("error");
        using A = CommandLine::Action;
        QTest::newRow("nothing") << QStringList{} << A::Run << QString();
        QTest::newRow("--help") << QStringList{"--help"} << A::Help << QString();
        QTest::newRow("-h") << QStringList{"-h"} << A::Help << QString();
        QTest::newRow("--version") << QStringList{"--version"} << A::Version << QString();
        QTest::newRow("help after a Qt option")
            << QStringList{"-style", "fusion", "--help"} << A::Help << QString();
        QTest::newRow("Qt options, both forms")
            << QStringList{"-platform", "offscreen", "--style=fusion", "-reverse"} << A::Run
            << QString();
        QTest::newRow("Qt option without its value")
            << QStringList{"-style"} << A::Usage << QString("option -style needs a value");
        QTest::newRow("a value is not taken as an option")
            << QStringList{"-qwindowtitle", "--version"} << A::Run << QString();
        QTest::newRow("unknown option")
            << QStringList{"--nonsense"} << A::Usage << QString("unknown option --nonsense");
        QTest::newRow("a value given to an option without one")
            << QStringList{"-reverse=1"} << A::Usage << QString("unknown option -reverse=1");
        QTest::newRow("an argument")
            << QStringList{"text.txt"} << A::Usage << QString("unexpected argument 'text.txt'");
        QTest::newRow("a lone dash")
            << QStringList{"-"} << A::Usage << QString("unexpected argument '-'");
    }
    void read() {
        QFETCH(QStringList, args);
        QFETCH(CommandLine::Action, action);
        QFETCH(QString, error);
        std::vector<QByteArray> bytes{"murmeli"};
        for (const QString& arg : args) {
            bytes.push_back(arg.toUtf8());
        }
        std::vector<const char*> argv;
        for (const QByteArray& arg : bytes) {
            argv.push_back(arg.constData());
        }
        const CommandLine line = CommandLine::Read(static_cast<int>(argv.size()), argv.data());
        QCOMPARE(line.action, action);
        QCOMPARE(QString::fromStdString(line.error), error);
    }

    void texts() {
        QVERIFY(QString::fromStdString(WindowHelpText()).startsWith("Usage: murmeli [OPTION]..."));
        const QString version = QString::fromStdString(WindowVersionText());
        QVERIFY(version.startsWith("murmeli "));
        QVERIFY2(version.contains("\nword list: ") && version.endsWith(")\n"), qPrintable(version));
        const QString usage = QString::fromStdString(WindowUsageText("unknown option -x"));
        QVERIFY(usage.startsWith("murmeli: unknown option -x\n"));
        QVERIFY(usage.contains("Try 'murmeli --help'."));
    }

    // The desktop finds the menu entry murmeli.desktop by this name; the windows carry the
    // program's icon, the built-in one where the icon theme has none.
    void desktopFileNameAndIcon() {
        QCOMPARE(QGuiApplication::desktopFileName(), QString("murmeli"));
        // The icon comes once the event loop runs.
        QTRY_VERIFY(!QGuiApplication::windowIcon().isNull());
        const QIcon icon = ProgramIcon();
        QVERIFY(!icon.isNull());
        const QImage image = icon.pixmap(64, 64).toImage();
        QCOMPARE(image.size(), QSize(64, 64));
        // The drawing, not an empty square: the rounded square's blue left of the bubble.
        QCOMPARE(image.pixelColor(3, 32).name(), QString("#2e5d8a"));
    }
};

MURMELI_TEST_MAIN(CommandLineTest)
#include "commandline_test.moc"
