// SPDX-License-Identifier: GPL-3.0-or-later
// Renders the real windows to PNG pictures: each page of the main window at its design
// size, the text page with a verse, and the statistics window after a word-list statistic
// of a generated text. The pictures go to the folder named by MURMELI_SCREENS (the
// README's pictures: scripts/screenshots.sh), or to a temporary folder that is removed
// afterwards. The word list is "dic.txt" in the folder named by MURMELI_PROGRAM_FOLDER,
// or a small one made here.

#include "apptest.h"

#include "app/tform1.h"
#include "app/ustatistic.h"
#include "text/cp1251.h"

#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>

namespace {

QString Folder(const QTemporaryDir& temporary, const char* variable) {
    return qEnvironmentVariableIsSet(variable) ? qEnvironmentVariable(variable) : temporary.path();
}

bool Save(QWidget& window, const QString& path) {
    QTest::qWait(100); // painted after the last change
    const QPixmap picture = window.grab();
    return !picture.isNull() && picture.save(path);
}

} // namespace

class ScreensTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir temporary;
    QString pictures;
    QString programFolder;

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(temporary.isValid());
        pictures = Folder(temporary, "MURMELI_SCREENS");
        QVERIFY(QDir().mkpath(pictures));
        programFolder = Folder(temporary, "MURMELI_PROGRAM_FOLDER");
        if (!qEnvironmentVariableIsSet("MURMELI_PROGRAM_FOLDER")) {
            QFile list(programFolder + QStringLiteral("/dic.txt"));
            QVERIFY(list.open(QIODevice::WriteOnly));
            list.write(
                QByteArray::fromStdString(ToCp1251(QStringLiteral("ДОМ\r\nКОТ\r\nЛЕС\r\n"))));
        }
    }

    void grabEveryPageAndTheStatistics() {
        TForm1 form(programFolder);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTest::qWait(
            300); // let the first show settle (the browser strip loads at the first search)

        form.BitBtn2->click();
        QVERIFY(Save(form, pictures + QStringLiteral("/verse.png")));

        form.BitBtn1->click();
        const char* names[] = {"text", "settings", "help"};
        for (int page = 0; page < form.PageControl1->count(); ++page) {
            form.PageControl1->setCurrentIndex(page);
            QVERIFY(Save(form, pictures + QStringLiteral("/page-%1-%2.png")
                                              .arg(page + 1)
                                              .arg(QString::fromLatin1(names[page]))));
        }

        form.PageControl1->setCurrentIndex(0);
        form.bStatistic->click();
        QVERIFY(QTest::qWaitForWindowExposed(form.fstatistic));
        QVERIFY(form.fstatistic->LineCount() >= 3); // the three heading lines at least
        QVERIFY(Save(*form.fstatistic, pictures + QStringLiteral("/statistics.png")));
    }
};

MURMELI_TEST_MAIN(ScreensTest)
#include "screens_test.moc"
