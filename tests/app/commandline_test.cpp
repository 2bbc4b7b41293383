// SPDX-License-Identifier: GPL-3.0-or-later
// The window program's start: its command line, read before any window exists (--help and
// --version answer, Qt's own options pass through, anything else is a usage error), and
// what the application object tells the desktop (desktop file name, window icon).

#include "apptest.h"

#include "app/commandline.h"
#include "app/displayguard.h"
#include "app/programicon.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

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

    // Without a display the start says in one line what is missing and how to run the
    // program; the variables and Qt's options decide which display it names.
    void noDisplayMessage_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("variables"); // NAME=VALUE; the others unset
        QTest::addColumn<QString>("expected");
        const QString how = "; run it in a desktop session, over 'ssh -X', or on a virtual "
                            "display: xvfb-run murmeli\n";
        QTest::newRow("nothing set")
            << QStringList{} << QStringList{}
            << "murmeli: no display: neither DISPLAY nor WAYLAND_DISPLAY is set" + how;
        QTest::newRow("empty variables count as unset")
            << QStringList{} << QStringList{"DISPLAY=", "WAYLAND_DISPLAY="}
            << "murmeli: no display: neither DISPLAY nor WAYLAND_DISPLAY is set" + how;
        QTest::newRow("X display that does not answer")
            << QStringList{} << QStringList{"DISPLAY=:99"}
            << "murmeli: cannot open the display (DISPLAY=:99): no display server answers "
               "there, or it refused the connection" +
                   how;
        QTest::newRow("both displays")
            << QStringList{} << QStringList{"DISPLAY=:1", "WAYLAND_DISPLAY=wayland-0"}
            << "murmeli: cannot open the display (DISPLAY=:1, WAYLAND_DISPLAY=wayland-0): no "
               "display server answers there, or it refused the connection" +
                   how;
        QTest::newRow("-display wins over DISPLAY")
            << QStringList{"-display", ":5"} << QStringList{"DISPLAY=:1"}
            << "murmeli: cannot open the display (-display :5): no display server answers "
               "there, or it refused the connection" +
                   how;
        QTest::newRow("xcb asked for: only DISPLAY counts")
            << QStringList{} << QStringList{"QT_QPA_PLATFORM=xcb", "WAYLAND_DISPLAY=wayland-0"}
            << "murmeli: no display: DISPLAY is not set" + how;
        QTest::newRow("-platform wins over the variable")
            << QStringList{"--platform=wayland"} << QStringList{"QT_QPA_PLATFORM=xcb"}
            << "murmeli: no display: WAYLAND_DISPLAY is not set" + how;
        QTest::newRow("another platform")
            << QStringList{"-platform", "eglfs"} << QStringList{"DISPLAY=:0"}
            << "murmeli: Qt could not start the platform 'eglfs' named by -platform" + how;
    }
    void noDisplayMessage() {
        QFETCH(QStringList, args);
        QFETCH(QStringList, variables);
        QFETCH(QString, expected);
        const char* names[] = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
        std::vector<std::pair<QByteArray, QByteArray>> saved;
        for (const char* name : names) {
            saved.emplace_back(name, qgetenv(name));
            qunsetenv(name);
        }
        for (const QString& variable : variables) {
            const qsizetype equals = variable.indexOf('=');
            qputenv(variable.left(equals).toUtf8(), variable.mid(equals + 1).toUtf8());
        }
        std::vector<QByteArray> bytes{"murmeli"};
        for (const QString& arg : args) {
            bytes.push_back(arg.toUtf8());
        }
        std::vector<const char*> argv;
        for (const QByteArray& arg : bytes) {
            argv.push_back(arg.constData());
        }
        const DisplaySetting setting =
            DisplaySetting::Read(static_cast<int>(argv.size()), argv.data());
        for (const auto& [name, value] : saved) {
            if (value.isNull()) {
                qunsetenv(name.constData());
            } else {
                qputenv(name.constData(), value);
            }
        }
        QCOMPARE(QString::fromStdString(NoDisplayMessage(setting)), expected);
    }

    // The program itself, started where Qt finds no display: one line and exit status 1,
    // not Qt's abort. Offscreen (as the tests and pictures run) it starts as before.
    void startWithoutDisplay_data() {
        QTest::addColumn<QStringList>("variables");
        QTest::addColumn<QString>("start");
        QTest::newRow("no display variable") << QStringList{} << "murmeli: no display: ";
        // A display number no server listens on.
        QTest::newRow("a display nobody answers")
            << QStringList{"DISPLAY=:9731"} << "murmeli: cannot open the display (DISPLAY=:9731): ";
    }
    void startWithoutDisplay() {
        QFETCH(QStringList, variables);
        QFETCH(QString, start);
        QVERIFY(!QFile::exists("/tmp/.X11-unix/X9731"));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name :
             {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"}) {
            environment.remove(name);
        }
        for (const QString& variable : variables) {
            const qsizetype equals = variable.indexOf('=');
            environment.insert(variable.left(equals), variable.mid(equals + 1));
        }
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(MURMELI_WINDOW, {});
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 1);
        QCOMPARE(process.readAllStandardOutput(), QByteArray());
        const QString error = QString::fromUtf8(process.readAllStandardError());
        QVERIFY2(error.startsWith(start), qPrintable(error));
        QCOMPARE(error.count('\n'), 1);
        QVERIFY2(error.endsWith("xvfb-run murmeli\n"), qPrintable(error));
    }
    void startOffscreen() {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("DISPLAY");
        environment.remove("WAYLAND_DISPLAY");
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(MURMELI_WINDOW, {});
        QVERIFY(process.waitForStarted(10000));
        // Still running a while after the start: the window is up.
        QVERIFY(!process.waitForFinished(3000));
        process.kill();
        process.waitForFinished(10000);
    }

    // The desktop finds the menu entry, named after the application id, by this name; the
    // windows carry the program's icon, the built-in one where the icon theme has none.
    void desktopFileNameAndIcon() {
        QCOMPARE(QGuiApplication::desktopFileName(), QString(MURMELI_APP_ID));
        // The icon comes once the event loop runs.
        QTRY_VERIFY(!QGuiApplication::windowIcon().isNull());
        const QIcon icon = ProgramIcon();
        QVERIFY(!icon.isNull());
        const QImage image = icon.pixmap(64, 64).toImage();
        QCOMPARE(image.size(), QSize(64, 64));
        // The drawing, not an empty square: the rounded square's blue left of the bubble.
        QCOMPARE(image.pixelColor(3, 32).name(), QString("#2e5d8a"));
    }

    // The icon theme's icon is taken where a theme holds a file of the program's name, in
    // the apps folder of one of its sizes; otherwise the built-in one, without a search.
    void themeIconWhereInstalled() {
        const QStringList paths = QIcon::themeSearchPaths();
        const QString theme = QIcon::themeName();
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QIcon::setThemeSearchPaths({folder.path()});
        QIcon::setThemeName(QStringLiteral("hicolor"));
        const QDir themeDir(folder.filePath(QStringLiteral("hicolor")));
        QVERIFY(QDir().mkpath(themeDir.filePath(QStringLiteral("48x48/devices"))));
        const auto write = [](const QString& path, const QByteArray& text) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(text);
        };
        write(themeDir.filePath(QStringLiteral("index.theme")),
              "[Icon Theme]\nName=hicolor\nDirectories=48x48/apps\n\n"
              "[48x48/apps]\nSize=48\nContext=Applications\nType=Fixed\n");
        // A file of another name, and one of the name in a folder of no apps, are no icon.
        write(themeDir.filePath(QStringLiteral("48x48/devices/murmeli.png")), QByteArray());
        QVERIFY(ProgramIcon().name().isEmpty());
        QCOMPARE(ProgramIcon().pixmap(64, 64).toImage().pixelColor(3, 32).name(),
                 QString("#2e5d8a"));

        QVERIFY(QDir().mkpath(themeDir.filePath(QStringLiteral("48x48/apps"))));
        QImage red(48, 48, QImage::Format_RGB32);
        red.fill(Qt::red);
        QVERIFY(red.save(themeDir.filePath(QStringLiteral("48x48/apps/murmeli.png"))));
        const QIcon installed = ProgramIcon();
        QCOMPARE(installed.name(), QString("murmeli"));
        QCOMPARE(installed.pixmap(48, 48).toImage().pixelColor(24, 24), QColor(Qt::red));

        QIcon::setThemeSearchPaths(paths);
        QIcon::setThemeName(theme);
    }
};

MURMELI_TEST_MAIN(CommandLineTest)
#include "commandline_test.moc"
