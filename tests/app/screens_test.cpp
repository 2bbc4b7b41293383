// Renders each page of the main window at its design size to a PNG, for looking at the
// window without a desktop. The pictures go to the folder named by MURMELI_SCREENS, or
// to a temporary folder that is removed afterwards.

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

class ScreensTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void grabEveryPage() {
        QTemporaryDir temporary;
        const QString folder = qEnvironmentVariableIsSet("MURMELI_SCREENS")
                                   ? qEnvironmentVariable("MURMELI_SCREENS")
                                   : temporary.path();
        QDir().mkpath(folder);
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTest::qWait(300); // the browser strip is created after the first show
        form.BitBtn1->click();
        const char* names[] = {"text", "settings", "help"};
        for (int page = 0; page < form.PageControl1->count(); ++page) {
            form.PageControl1->setCurrentIndex(page);
            QTest::qWait(50);
            const QPixmap picture = form.grab();
            QVERIFY(!picture.isNull());
            QVERIFY(picture.save(folder + QStringLiteral("/page-%1-%2.png")
                                              .arg(page + 1)
                                              .arg(QString::fromLatin1(names[page]))));
        }
    }

    void grabStatisticsWindow() {
        QTemporaryDir temporary;
        const QString folder = qEnvironmentVariableIsSet("MURMELI_SCREENS")
                                   ? qEnvironmentVariable("MURMELI_SCREENS")
                                   : temporary.path();
        QFile list(temporary.path() + QStringLiteral("/dic.txt"));
        QVERIFY(list.open(QIODevice::WriteOnly));
        list.write(QByteArray::fromStdString(ToCp1251(QStringLiteral("ДОМ\r\nКОТ\r\n"))));
        list.close();
        TForm1 form(temporary.path());
        form.MemoSetText(ToCp1251(QStringLiteral("Дом кот, лес. Кот мир дом!")));
        form.bStatisticClick();
        QVERIFY(QTest::qWaitForWindowExposed(fstatistic));
        QVERIFY(fstatistic->grab().save(folder + QStringLiteral("/statistics.png")));
    }
};

MURMELI_TEST_MAIN(ScreensTest)
#include "screens_test.moc"
