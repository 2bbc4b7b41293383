// SPDX-License-Identifier: GPL-3.0-or-later
#include "strip/pagemarkup.h"
#include "text/cp1251.h"

#include <QtTest>

#include <QWebEnginePage>
#include <QWebEngineView>

// The serialiser runs in the real browser engine on small fixture pages.
class PageMarkupTest : public QObject {
    Q_OBJECT

    QString Serialise(const QString& html) {
        // Each call builds a fresh view, so every fixture loads into an empty page. The view lives
        // in this stack frame, which is why both waits below must finish before the function
        // returns.
        QWebEngineView view;
        // The spy is attached before setHtml, so a loadFinished signal that comes quickly after
        // loading starts is still recorded.
        QSignalSpy loaded(&view, &QWebEngineView::loadFinished);
        view.setHtml(html);
        // A timeout returns a marker string instead of failing here, so the QCOMPARE in the test
        // shows the marker as the actual value.
        if (!loaded.wait(20000)) {
            return QStringLiteral("<load timed out>");
        }
        std::string markup;
        bool done = false;
        // The callback writes into locals captured by reference, so this frame has to stay alive
        // until done is set. The qWaitFor below guarantees that by spinning the event loop until
        // then.
        ReadPageMarkup(view.page(), [&](const std::string& m) {
            markup = m;
            done = true;
        });
        if (!QTest::qWaitFor([&] { return done; }, 20000)) {
            return QStringLiteral("<script timed out>");
        }
        // The markup is decoded from CP1251 bytes to QString, so the Cyrillic fixture text
        // compares as characters.
        return FromCp1251(markup);
    }

private Q_SLOTS:
    // The expected strings show the reader's form: upper-case tag names, an implicit TBODY, and
    // HEAD and BODY always present.
    void serialisesInTheReadersForm_data() {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("expected");
        QTest::newRow("result count row")
            << QStringLiteral("<table><tr><td><font size=-1>Результаты <b>1</b> - <b>10</b> из "
                              "примерно <b>1,230</b> для <b>ЛАЛУ</b></font></td></tr></table>")
            << QStringLiteral("<HEAD></HEAD><BODY><TABLE><TBODY><TR><TD><FONT size=-1>Результаты "
                              "<B>1</B> - <B>10</B> из примерно <B>1,230</B> для "
                              "<B>ЛАЛУ</B></FONT></TD></TR></TBODY></TABLE></BODY>");
        // Values with a space or a double quote, and empty values, come out double-quoted, with
        // inner quotes written as &quot;. Plain values such as x and ru stay bare.
        QTest::newRow("attributes")
            << QStringLiteral("<p class=\"a b\" id=x title='say \"hi\"' data-e=\"\" "
                              "lang=ru>t</p>")
            << QStringLiteral(
                   "<HEAD></HEAD><BODY><P class=\"a b\" id=x title=\"say &quot;hi&quot;\" "
                   "data-e=\"\" lang=ru>t</P></BODY>");
        // The parser closes P before HR, so HR comes after the paragraph and the stray closing tag
        // becomes an empty P. Void elements get no end tag, and the comment is written as it
        // stood.
        QTest::newRow("void elements and comments")
            << QStringLiteral("<p>a<br>b<img src=x.png><!-- note --><hr></p>")
            << QStringLiteral("<HEAD></HEAD><BODY><P>a<BR>b<IMG src=x.png><!-- note "
                              "--></P><HR><P></P></BODY>");
        // Text nodes are re-escaped (&nbsp;, &lt;, &gt;, &amp;), while SCRIPT content is written
        // raw, so the < and && inside the script survive unchanged.
        QTest::newRow("escaped text, raw script")
            << QStringLiteral("<p>1&nbsp;000 &lt;b&gt; &amp;</p><script>var a = 1, b = 2; if (a < "
                              "b && b > a) {}</script>")
            << QStringLiteral("<HEAD></HEAD><BODY><P>1&nbsp;000 &lt;b&gt; &amp;</P>"
                              "<SCRIPT>var a = 1, b = 2; if (a < b && b > a) {}</SCRIPT></BODY>");
        // The page's scripts run here (a plain view): what they redefine in their own world
        // does not reach the serialiser, which runs in the application's world.
        const QString redefining =
            QStringLiteral("String.prototype.replace = function () { return 'X'; };"
                           "Object.defineProperty(Node.prototype, 'firstChild', "
                           "{ get: function () { return null; } });");
        // If the serialiser used the page's replace, text would come out as X; if it used the
        // page's firstChild, the elements would come out empty. The expected output is the
        // ordinary form.
        QTest::newRow("page redefining built-ins")
            << QStringLiteral("<p>a &amp; b</p><script>") + redefining + QStringLiteral("</script>")
            << QStringLiteral("<HEAD></HEAD><BODY><P>a &amp; b</P><SCRIPT>") + redefining +
                   QStringLiteral("</SCRIPT></BODY>");
    }

    // Every fixture is wrapped in an explicit html, head and body, so each expected string starts
    // with an empty HEAD.
    void serialisesInTheReadersForm() {
        QFETCH(QString, html);
        QFETCH(QString, expected);
        QCOMPARE(Serialise(QStringLiteral("<html><head></head><body>") + html +
                           QStringLiteral("</body></html>")),
                 expected);
    }
};

QTEST_MAIN(PageMarkupTest)
#include "page_markup_test.moc"
