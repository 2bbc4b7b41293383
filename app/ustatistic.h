// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The statistics window: the single, normally hidden window into which both statistics
// write their results and which they then show.
//
// Its read-only formatted view RichEdit1 is the core's ResultsView: lines are paragraphs
// that take the insertion format current when they are appended (alignment, colour,
// weight) and keep it when they are replaced. "Закрыть" only hides the window; the menu
// item N1 hands the selected text to the word list's deletion. The main window creates it
// as its own (the owner given to the constructor): it stays above its owner and goes with
// it.

#include "output/resultsview.h"

#include <QWidget>

#include <functional>
#include <string>

class QMenu;
class QAction;
class QFrame;
class QPushButton;
class QTextEdit;

class Tfstatistic : public QWidget, public ResultsView {
    Q_OBJECT

public:
    // owner: the main window, to which this window belongs: no task-bar entry of its own,
    // and it goes when the main window goes (none in tests of this window alone).
    explicit Tfstatistic(QWidget* owner = nullptr);

    // What N1 calls with the selection (Windows-1251, exactly as selected).
    void SetDeleteFromDictionary(std::function<void(const std::string&)> handler);

    // ResultsView
    void Clear() override;
    void SetFormat(const ResultsFormat& format) override;
    void Append(const std::string& line) override;
    void Replace(int index, const std::string& line) override;
    std::string Line(int index) const override;
    int LineCount() const override;
    void Show() override;

    void BitBtn1Click();
    void N1Click();

    QFrame* Panel1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QTextEdit* RichEdit1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* N1 = nullptr;

private:
    // Makes a change to the view and leaves its caret, selection and scroll position as
    // they were: adding or replacing lines never scrolls the view.
    void KeepPlace(const std::function<void()>& change);

    ResultsFormat format_;
    bool placed_ = false;
    std::function<void(const std::string&)> deleteFromDictionary_;
};
