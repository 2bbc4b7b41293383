// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/textview.h"

#include "app/controls.h"
#include "text/cp1251.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

namespace {

// Windows-1251 text with CR LF (or lone CR or LF) line ends, up to its first NUL, as the
// text view's plain text.
QString ViewText(std::string_view text) {
    text = text.substr(0, text.find('\0'));
    QString result = FromCp1251(text);
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    result.replace(u'\r', u'\n');
    return result;
}

} // namespace

void TextView::MakeMemo(QWidget* parent) {
    memo1 = new QTextEdit(parent);
    memo1->setObjectName(QStringLiteral("memo1"));
    memo1->setAcceptRichText(false);
    QFont memoFont = SansSerif(10, true);
    memoFont.setStretch(QFont::Unstretched); // the text reads best in the full-width cut
    memo1->setFont(memoFont);
    memo1->setTabChangesFocus(true);
    memo1->setLineWrapMode(QTextEdit::WidgetWidth);
    memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo1->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    memo1->setLineWidth(1);
    memo1->setToolTip(QStringLiteral("Это окно предназначено для отображения псевдотекста"));
    memo1->setContextMenuPolicy(Qt::CustomContextMenu);
}

void TextView::MemoClear() {
    memo1->clear();
}

void TextView::MemoSetAlignment(Qt::Alignment alignment) {
    // The alignment belongs to the view: it holds for the text shown and for any text
    // set or added later, until it is set again.
    QTextDocument* document = memo1->document();
    QTextOption option = document->defaultTextOption();
    option.setAlignment(alignment);
    document->setDefaultTextOption(option);
}

std::string TextView::MemoText() const {
    // The raw text keeps no-break spaces; paragraph and line separators become CR LF.
    QString text = memo1->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    text.replace(QChar::LineSeparator, u'\n');
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return ToCp1251(text);
}

void TextView::MemoSetText(std::string_view text) {
    memo1->setPlainText(ViewText(text));
}

void TextView::MemoAddLine(std::string_view s) {
    const QTextDocument* document = memo1->document();
    const bool endsWithBreak =
        document->isEmpty() || (document->blockCount() > 1 && document->lastBlock().length() == 1);
    QTextCursor cursor(memo1->document());
    cursor.movePosition(QTextCursor::End);
    const QString line = ViewText(s);
    cursor.insertText(endsWithBreak ? line + u'\n' : u'\n' + line);
}

std::vector<std::string> TextView::MemoRows() {
    // Lay the whole text out at the view's width first: rows are known only then.
    QTextDocument* document = memo1->document();
    document->documentLayout()->documentSize();
    std::vector<std::string> rows;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        const QTextLayout* layout = block.layout();
        if (layout == nullptr || layout->lineCount() == 0) {
            rows.push_back(ToCp1251(text));
            continue;
        }
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            rows.push_back(ToCp1251(text.mid(line.textStart(), line.textLength())));
        }
    }
    return rows;
}
