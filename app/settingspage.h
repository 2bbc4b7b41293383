// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings page "Настройки" of the main window: the letter sets, the prose word
// counts and lengths, and the verse settings in their group box.
//
// The controls are the program's only configuration. They start from generate/settings.h
// (defaults, limits, presets, the stanza and rhyme lists), and every action reads them
// afresh: ReadProseSettings and ReadVerseSettings build the plain settings structs the
// generators take, ShowAdapted writes the adaptation to the word list back into them.
// The main window is a SettingsPage, so the controls keep their names on it.

#include "generate/prose.h"
#include "generate/verse.h"
#include "measure/adaptation.h"

#include <QSize>

class Anchoring;
class QComboBox;
class QGroupBox;
class QLabel;
class QWidget;
class SpinEdit;

class SettingsPage {
public:
    // Creates the controls on page, placed for its design size.
    void BuildSettingsPage(QWidget* page, QSize designSize);

    ProseSettings ReadProseSettings() const;
    VerseSettings ReadVerseSettings() const;
    void ShowAdapted(const AdaptedSettings& adapted);

    QLabel* lbVowels = nullptr;
    QComboBox* eVowels = nullptr;
    QLabel* lbConsonants = nullptr;
    QComboBox* eConsonants = nullptr;
    QLabel* lbLengthMin = nullptr;
    SpinEdit* sLengthMin = nullptr;
    QLabel* lbLength = nullptr;
    SpinEdit* sLength = nullptr;
    QLabel* lbCount = nullptr;
    SpinEdit* sCount = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QLabel* lbStrophe = nullptr;
    QComboBox* cbStrophe = nullptr;
    QLabel* lbAccent = nullptr;
    QComboBox* cbAccent = nullptr;
    QLabel* lbssLength = nullptr;
    SpinEdit* ssLength = nullptr;
    QLabel* lbssCount = nullptr;
    SpinEdit* ssCount = nullptr;
    // The search engine of the internet statistic; the window fills it, the first item
    // (the program's first engine) chosen.
    QLabel* lbEngine = nullptr;
    QComboBox* cbEngine = nullptr;

private:
    void BuildLetterSets(QWidget* page, Anchoring& anchoring);
    void BuildProseCounts(QWidget* page, Anchoring& anchoring);
    void BuildVerseGroup(QWidget* page, Anchoring& anchoring);
    void BuildEngineList(QWidget* page, Anchoring& anchoring);
    void LinkLabelsAndTabOrder();
};
