// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/settingspage.h"

#include "app/anchoring.h"
#include "app/controls.h"
#include "app/spinedit.h"
#include "generate/settings.h"
#include "text/cp1251.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>

namespace {

// Converts by the view's size, so the view needs no terminating NUL.
QString Utf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The preset texts in array order, as the items of a letter box.
template <std::size_t N> QStringList Presets(const std::array<std::string_view, N>& presets) {
    QStringList list;
    for (std::string_view preset : presets) {
        list << Utf8(preset);
    }
    return list;
}

// The captions in array order: a list index is the same index into the array, which
// ReadVerseSettings relies on when it reads the choice back through ChoiceAt.
template <typename Value, std::size_t N>
QStringList Captions(const std::array<ChoiceItem<Value>, N>& items) {
    QStringList list;
    for (const ChoiceItem<Value>& item : items) {
        list << Utf8(item.caption);
    }
    return list;
}

QComboBox* MakeLetterBox(QWidget* parent, const char* name, const QStringList& presets,
                         const QString& text, const QString& hint) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(true);
    box->addItems(presets);
    // The text is used exactly as typed: no completion from the presets, and Enter does
    // not add the typed text to the list.
    box->setCompleter(nullptr);
    box->setInsertPolicy(QComboBox::NoInsert);
    // indexOf gives -1 when the default text is not among the presets, so only a preset default
    // selects an item; the cast narrows Qt's qsizetype index to the int the box takes.
    box->setCurrentIndex(static_cast<int>(presets.indexOf(text)));
    box->setToolTip(hint);
    return box;
}

// A drop-down list of fixed items; the first is chosen.
QComboBox* MakeList(QWidget* parent, const char* name, const QStringList& items) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->addItems(items);
    // Index 0 chooses nothing while the list is empty, as cbEngine starts out.
    box->setCurrentIndex(0);
    box->setCursor(Qt::PointingHandCursor);
    return box;
}

SpinEdit* MakeSpinEdit(QWidget* parent, const char* name, const NumberSetting& setting,
                       bool typingAllowed) {
    auto* spin = new SpinEdit(parent);
    spin->setObjectName(QString::fromLatin1(name));
    // SetLimits runs before setValue, so the default is clamped to the setting's own limits and
    // not to the control's initial 0 to 100.
    spin->SetLimits(setting.minimum, setting.maximum);
    // The flag is false for sLength and ssLength, so those two change only by stepping.
    spin->SetTypingAllowed(typingAllowed);
    spin->setValue(setting.defaultValue);
    return spin;
}

} // namespace

// One Anchoring places the page's controls for designSize; the builders create every control
// first, because LinkLabelsAndTabOrder uses all the pointers, which are null until then.
void SettingsPage::BuildSettingsPage(QWidget* page, QSize designSize) {
    auto* anchoring = new Anchoring(page, designSize);
    BuildLetterSets(page, *anchoring);
    BuildProseCounts(page, *anchoring);
    BuildVerseGroup(page, *anchoring);
    BuildEngineList(page, *anchoring);
    LinkLabelsAndTabOrder();
}

// The vowel and consonant sets: editable lists of the presets.
void SettingsPage::BuildLetterSets(QWidget* page, Anchoring& anchoring) {
    lbVowels = MakeLabel(page, "lbVowels", QStringLiteral("Гласные:"), true);
    anchoring.Place(lbVowels, {16, 16, 0, 0});
    eVowels = MakeLetterBox(
        page, "eVowels", Presets(Settings::VowelPresets), Utf8(Settings::DefaultVowelsText),
        QStringLiteral("Вы можете изменить текущий набор гласных букв для получения субъективно "
                       "другого языка"));
    // Anchored to the right edge as well, like cbEngine; the labels and spin edits take Place's
    // default anchors.
    anchoring.Place(eVowels, {80, 8, 496, 21}, AnchorLeft | AnchorTop | AnchorRight);

    lbConsonants = MakeLabel(page, "lbConsonants", QStringLiteral("Согласные:"), true);
    anchoring.Place(lbConsonants, {8, 40, 0, 0});
    eConsonants = MakeLetterBox(
        page, "eConsonants", Presets(Settings::ConsonantPresets),
        Utf8(Settings::DefaultConsonantsText),
        QStringLiteral("Вы можете изменить текущий набор согласных букв для получения "
                       "субъективно другого языка"));
    anchoring.Place(eConsonants, {80, 32, 496, 21}, AnchorLeft | AnchorTop | AnchorRight);
}

// The word lengths and the words per sentence of prose.
void SettingsPage::BuildProseCounts(QWidget* page, Anchoring& anchoring) {
    lbLengthMin = MakeLabel(page, "lbLengthMin", QStringLiteral("Мин. длина слова:"), true);
    anchoring.Place(lbLengthMin, {24, 64, 0, 0});
    sLengthMin = MakeSpinEdit(page, "sLengthMin", Settings::MinLength, true);
    anchoring.Place(sLengthMin, {144, 56, 49, 22});

    lbLength = MakeLabel(page, "lbLength", QStringLiteral("Макс. длина слова:"), true);
    anchoring.Place(lbLength, {312, 64, 0, 0});
    // false: the maximum word length can only be stepped, unlike the minimum above it.
    sLength = MakeSpinEdit(page, "sLength", Settings::MaxLength, false);
    anchoring.Place(sLength, {432, 56, 49, 22});

    lbCount = MakeLabel(page, "lbCount",
                        QStringLiteral("Максимальное количество слов в предложении:"), true);
    anchoring.Place(lbCount, {8, 88, 0, 0});
    sCount = MakeSpinEdit(page, "sCount", Settings::WordsPerSentence, true);
    anchoring.Place(sCount, {304, 80, 57, 22});
}

// The verse settings in their group box.
void SettingsPage::BuildVerseGroup(QWidget* page, Anchoring& anchoring) {
    // The verse controls are children of the group box and are placed by their own Anchoring
    // against its 505 by 105 design size, in the box's coordinates.
    GroupBox2 = new QGroupBox(QStringLiteral("Настройки для генерации псевдостиха"), page);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    // The group caption is dark blue; the loop at the end of this method sets the four labels
    // inside the box to black.
    SetTextColour(GroupBox2, QColor(0x00, 0x00, 0x80));
    anchoring.Place(GroupBox2, {8, 112, 505, 105});
    auto* verse = new Anchoring(GroupBox2, {505, 105});

    lbStrophe = MakeLabel(GroupBox2, "lbStrophe", QStringLiteral("Тип строф:"), true);
    verse->Place(lbStrophe, {16, 24, 0, 0});
    // The items follow Settings::Stanzas in order, so the chosen index maps straight back to a
    // stanza.
    cbStrophe = MakeList(GroupBox2, "cbStrophe", Captions(Settings::Stanzas));
    verse->Place(cbStrophe, {88, 16, 145, 21});

    lbAccent = MakeLabel(GroupBox2, "lbAccent", QStringLiteral("Тип ударения:"), true);
    verse->Place(lbAccent, {264, 24, 0, 0});
    cbAccent = MakeList(GroupBox2, "cbAccent", Captions(Settings::Rhymes));
    verse->Place(cbAccent, {352, 16, 137, 21});

    lbssLength =
        MakeLabel(GroupBox2, "lbssLength", QStringLiteral("Максимальная длина слова:"), true);
    verse->Place(lbssLength, {16, 64, 0, 0});
    ssLength = MakeSpinEdit(GroupBox2, "ssLength", Settings::VerseWordLength, false);
    verse->Place(ssLength, {200, 56, 49, 22});

    lbssCount = MakeLabel(GroupBox2, "lbssCount",
                          QStringLiteral("Максимальное количество слогов в строке:"), true);
    verse->Place(lbssCount, {16, 80, 0, 0});
    ssCount = MakeSpinEdit(GroupBox2, "ssCount", Settings::Syllables, true);
    verse->Place(ssCount, {288, 72, 57, 22});

    for (QLabel* label : {lbStrophe, lbAccent, lbssLength, lbssCount}) {
        SetTextColour(label, Qt::black);
    }
}

// The engine list, right of the words per sentence, where no other control stands.
void SettingsPage::BuildEngineList(QWidget* page, Anchoring& anchoring) {
    lbEngine = MakeLabel(page, "lbEngine", QStringLiteral("Поисковик:"), true);
    anchoring.Place(lbEngine, {368, 88, 0, 0});
    cbEngine = MakeList(page, "cbEngine", {});
    cbEngine->setToolTip(QStringLiteral("Поисковик, с которым сверяется статистика совпадений с "
                                        "Интернетом"));
    // The list spans 448 to 576, ending at the same right edge as the letter boxes (80 + 496 =
    // 576), and like them it is anchored right.
    anchoring.Place(cbEngine, {448, 80, 128, 22}, AnchorLeft | AnchorTop | AnchorRight);
}

// Each label's control (its shortcut's target) and the order Tab walks the controls in.
void SettingsPage::LinkLabelsAndTabOrder() {
    // Each label is tied to the control it names; every pointer used here has been set by the
    // builders before this call.
    lbVowels->setBuddy(eVowels);
    lbConsonants->setBuddy(eConsonants);
    lbLengthMin->setBuddy(sLengthMin);
    lbLength->setBuddy(sLength);
    lbCount->setBuddy(sCount);
    lbStrophe->setBuddy(cbStrophe);
    lbAccent->setBuddy(cbAccent);
    lbssLength->setBuddy(ssLength);
    lbssCount->setBuddy(ssCount);
    lbEngine->setBuddy(cbEngine);

    // The Tab chain does not follow the layout: letter boxes, maximum length, words per sentence,
    // then syllables before the verse word length, the two lists, the minimum length and the
    // engine list last.
    QWidget::setTabOrder(eVowels, eConsonants);
    QWidget::setTabOrder(eConsonants, sLength);
    QWidget::setTabOrder(sLength, sCount);
    QWidget::setTabOrder(sCount, ssCount);
    QWidget::setTabOrder(ssCount, ssLength);
    QWidget::setTabOrder(ssLength, cbStrophe);
    QWidget::setTabOrder(cbStrophe, cbAccent);
    QWidget::setTabOrder(cbAccent, sLengthMin);
    QWidget::setTabOrder(sLengthMin, cbEngine);
}

// Read afresh on each call: the letter sets as typed, converted by ToCp1251, and the counts from
// value(), which gives a control's minimum when its text is no number.
ProseSettings SettingsPage::ReadProseSettings() const {
    ProseSettings settings;
    settings.consonants = ToCp1251(eConsonants->currentText());
    settings.vowels = ToCp1251(eVowels->currentText());
    settings.wordsPerSentence = sCount->value();
    settings.maxLength = sLength->value();
    settings.minLength = sLengthMin->value();
    return settings;
}

VerseSettings SettingsPage::ReadVerseSettings() const {
    VerseSettings settings;
    settings.consonants = ToCp1251(eConsonants->currentText());
    settings.vowels = ToCp1251(eVowels->currentText());
    // ChoiceAt takes the entry at the list's current index; the list and the array share one
    // order.
    settings.stanza = ChoiceAt(Settings::Stanzas, cbStrophe->currentIndex());
    settings.rhyme = ChoiceAt(Settings::Rhymes, cbAccent->currentIndex());
    settings.syllables = ssCount->value();
    settings.wordLength = ssLength->value();
    return settings;
}

// Writes back only the letter sets and the two prose lengths; words per sentence and the verse
// controls keep their values. setCurrentText puts the text in the edit field even when it matches
// no preset, and setValue clamps, so with limits 1 to 20 an adapted maximum of 30 shows as 20.
void SettingsPage::ShowAdapted(const AdaptedSettings& adapted) {
    eConsonants->setCurrentText(FromCp1251(adapted.consonants));
    eVowels->setCurrentText(FromCp1251(adapted.vowels));
    sLength->setValue(adapted.maxLength);
    sLengthMin->setValue(adapted.minLength);
}
