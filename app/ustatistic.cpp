// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ustatistic.h"

#include "app/anchoring.h"
#include "app/errorhandler.h"
#include "text/cp1251.h"

#include <QAction>
#include <QFrame>
#include <QGuiApplication>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

#include <algorithm>

namespace {

constexpr QSize DesignSize{378, 435};
constexpr int PanelHeight = 41;

QTextCharFormat CharFormatOf(const ResultsFormat& format) {
    QTextCharFormat chars;
    chars.setForeground(format.colour == ResultsColour::Red ? QColor(Qt::red) : QColor(Qt::black));
    chars.setFontWeight(format.bold ? QFont::Bold : QFont::Normal);
    return chars;
}

QTextBlockFormat BlockFormatOf(const ResultsFormat& format) {
    QTextBlockFormat block;
    block.setAlignment(format.alignment == ResultsAlignment::Centred ? Qt::AlignHCenter
                                                                     : Qt::AlignLeft);
    return block;
}

} // namespace

Tfstatistic::Tfstatistic(QWidget* owner) : QWidget(owner, Qt::Window) {
    setObjectName(QStringLiteral("fstatistic"));
    setWindowTitle(QStringLiteral("Статистика совпадений:"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    QFont windowFont = font();
    windowFont.setPointSize(8);
    setFont(windowFont);
    resize(DesignSize);
    setMinimumSize(DesignSize);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Raised);

    BitBtn1 = new QPushButton(QStringLiteral("Закрыть"), Panel1);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setCursor(Qt::PointingHandCursor);
    connect(BitBtn1, &QPushButton::clicked, this, Guarded([this] { BitBtn1Click(); }));

    RichEdit1 = new QTextEdit(this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setReadOnly(true);
    RichEdit1->setLineWrapMode(QTextEdit::NoWrap);
    RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    RichEdit1->document()->setUndoRedoEnabled(false);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    N1 = PopupMenu1->addAction(QStringLiteral("Удалить выдиление из словаря"));
    N1->setObjectName(QStringLiteral("N1"));
    connect(N1, &QAction::triggered, this, Guarded([this] { N1Click(); }));
    RichEdit1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(RichEdit1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        PopupMenu1->popup(RichEdit1->viewport()->mapToGlobal(at));
    });

    setTabOrder(BitBtn1, RichEdit1);

    // The view fills the window above the panel; the panel keeps to the bottom and the
    // button keeps its left and right distances, so it widens with the window.
    auto* anchoring = new Anchoring(this, DesignSize);
    anchoring->Place(RichEdit1, {0, 0, DesignSize.width(), DesignSize.height() - PanelHeight},
                     AnchorAll);
    anchoring->Place(Panel1,
                     {0, DesignSize.height() - PanelHeight, DesignSize.width(), PanelHeight},
                     AnchorLeft | AnchorRight | AnchorBottom);
    auto* panel = new Anchoring(Panel1, {DesignSize.width(), PanelHeight});
    panel->Place(BitBtn1, {144, 8, 75, 25}, AnchorLeft | AnchorTop | AnchorRight);
}

void Tfstatistic::SetDeleteFromDictionary(std::function<void(const std::string&)> handler) {
    deleteFromDictionary_ = std::move(handler);
}

void Tfstatistic::Clear() {
    RichEdit1->clear();
}

void Tfstatistic::SetFormat(const ResultsFormat& format) {
    format_ = format;
}

void Tfstatistic::Append(const std::string& line) {
    KeepPlace([&] {
        // The document always ends in an empty paragraph after the last line end; the new
        // line goes there, and a fresh empty paragraph follows it.
        QTextCursor cursor(RichEdit1->document());
        cursor.movePosition(QTextCursor::End);
        cursor.setBlockFormat(BlockFormatOf(format_));
        cursor.setBlockCharFormat(CharFormatOf(format_));
        cursor.insertText(FromCp1251(line), CharFormatOf(format_));
        cursor.insertBlock(BlockFormatOf(format_), CharFormatOf(format_));
    });
}

void Tfstatistic::Replace(int index, const std::string& line) {
    const QTextBlock block = RichEdit1->document()->findBlockByNumber(index);
    if (!block.isValid() || index >= LineCount()) {
        return;
    }
    KeepPlace([&] {
        QTextCursor cursor(block);
        const QTextCharFormat look = block.charFormat();
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        cursor.insertText(FromCp1251(line), look);
    });
}

void Tfstatistic::KeepPlace(const std::function<void()>& change) {
    // A caret where text is inserted travels with the text and drags the view after it, at
    // once or when the window is next shown; so the caret, the selection and the scroll
    // position are put back: the view stays at the top after a clear, or wherever the user
    // left it.
    QScrollBar* bar = RichEdit1->verticalScrollBar();
    const int top = bar->value();
    const QTextCursor own = RichEdit1->textCursor();
    const int anchor = own.anchor();
    const int position = own.position();
    change();
    const QTextCursor moved = RichEdit1->textCursor();
    if (moved.anchor() != anchor || moved.position() != position) {
        QTextCursor back(RichEdit1->document());
        const int end = RichEdit1->document()->characterCount() - 1;
        back.setPosition(std::min(anchor, end));
        back.setPosition(std::min(position, end), QTextCursor::KeepAnchor);
        RichEdit1->setTextCursor(back);
    }
    bar->setValue(top);
}

std::string Tfstatistic::Line(int index) const {
    if (index < 0 || index >= LineCount()) {
        return {};
    }
    return ToCp1251(RichEdit1->document()->findBlockByNumber(index).text());
}

int Tfstatistic::LineCount() const {
    return RichEdit1->document()->blockCount() - 1;
}

void Tfstatistic::Show() {
    if (!placed_) {
        // Opened for the first time: at the centre of the screen.
        placed_ = true;
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
        }
    }
    show();
    raise();
    activateWindow();
}

void Tfstatistic::BitBtn1Click() {
    hide();
}

void Tfstatistic::N1Click() {
    QString selected = RichEdit1->textCursor().selectedText();
    if (selected.isEmpty() || !deleteFromDictionary_) {
        return;
    }
    // Paragraph ends inside a selection stand for the line end between two lines.
    selected.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    deleteFromDictionary_(ToCp1251(selected));
}
