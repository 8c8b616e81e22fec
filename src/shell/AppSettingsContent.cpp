/*
 * Fills the preferences card and keeps its two pickers in step with the stored values. The
 * constructor builds the rows, gives each picker an item per case with the raw value as item data,
 * and then selects and titles the items through showStoredValues() and retranslate(). A user's
 * choice travels from `activated` to ShellPreferences as a raw value. The PreferenceNotifier
 * callback runs the same two methods again, so the pickers are refreshed from the store and hold
 * no state of their own. The items must exist before either method runs, since both only address
 * items already there.
 */
#include "AppSettingsContent.h"
#include "TextKey.h"

#include "AccessibleName.h"
#include "AppAppearance.h"
#include "AppLocalizer.h"
#include "DS.h"
#include "DSFont.h"
#include "DSText.h"
#include "PreferenceNotifier.h"
#include "ShellPreferences.h"
#include "ShellStyle.h"
#include "WorkspaceIcon.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QtGlobal>

namespace {

// Item texts of the appearance picker, indexed like AppAppearance::allCases().
constexpr const char* appearanceTitles[] = {
    QT_TRANSLATE_NOOP("AppLocalizer", "Theo hệ thống"),
    QT_TRANSLATE_NOOP("AppLocalizer", "Sáng"),
    QT_TRANSLATE_NOOP("AppLocalizer", "Tối"),
};

// The line is returned without a parent; the caller must add it to the card, which then shows and
// owns it.
QWidget* divider() {
    auto* line = new QWidget;
    line->setFixedHeight(1);
    line->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    ShellStyle::setBackground(line, DS::border());
    return line;
}

} // namespace

AppSettingsContent::AppSettingsContent(QWidget* parent)
    : DSCard(parent)
    , m_language(new QComboBox)
    , m_appearance(new QComboBox) {
    setObjectName(QStringLiteral("appSettingsContent"));
    // Maximum vertically: the card is never stretched past its hint, so spare height goes to
    // whatever lies below it.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);

    auto* headline = new QWidget;
    auto* headlineRow = new QHBoxLayout(headline);
    headlineRow->setContentsMargins(0, 0, 0, 0);
    headlineRow->setSpacing(12);
    headlineRow->addWidget(new WorkspaceIcon(QStringLiteral("slider.horizontal.3"), DS::accent()));
    headlineRow->addWidget(new DSText(textKey(QT_TRANSLATE_NOOP("AppLocalizer", "Preferences")),
                                      DSText::Lookup::localized,
                                      DSFont::style(DSFont::TextStyle::headline),
                                      DS::textPrimary()),
                           1);
    addWidget(headline);
    addWidget(divider());

    // The pickers are created without a parent, and adding one to the row's layout makes the row
    // its owner. The title key serves twice, as the visible label and as the picker's accessible
    // name, so the two can't drift apart.
    const auto pickerRow = [this](const QString& title, QComboBox* picker) {
        auto* row = new QWidget;
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 6, 0, 6);
        layout->addWidget(
            new DSText(title, DSText::Lookup::localized, DSFont::system(13), DS::textPrimary()), 1);
        picker->setMinimumWidth(180);
        layout->addWidget(picker);
        AccessibleName::follow(picker, title);
        addWidget(row);
    };
    m_language->setObjectName(QStringLiteral("languagePicker"));
    m_appearance->setObjectName(QStringLiteral("appearancePicker"));
    pickerRow(textKey(QT_TRANSLATE_NOOP("AppLocalizer", "Language")), m_language);
    addWidget(divider());
    pickerRow(textKey(QT_TRANSLATE_NOOP("AppLocalizer", "Appearance")), m_appearance);

    auto* note = new DSText(
        textKey(QT_TRANSLATE_NOOP("AppLocalizer",
                                  "Mặc định sử dụng ngôn ngữ và giao diện của thiết bị.")),
        DSText::Lookup::localized, DSFont::style(DSFont::TextStyle::caption), DS::textSub());
    note->setWraps(true);
    note->setContentsMargins(0, 5, 0, 0);
    addWidget(note);
    // The search is recursive but finds only widgets already under the card, so it has to follow
    // the last addWidget(). Just the horizontal policy changes: the texts take the free width,
    // while the wrapping note keeps its own vertical policy.
    for (QWidget* child : findChildren<QWidget*>()) {
        if (qobject_cast<DSText*>(child))
            child->setSizePolicy(QSizePolicy::Expanding, child->sizePolicy().verticalPolicy());
    }

    // Items start with empty text, which retranslate() fills in. Selection and storage go by the
    // item data, so a change of language alters what is read in the list but not which item is
    // found or what is written.
    for (AppLanguage language : AppLanguage::allCases())
        m_language->addItem(QString(), language.rawValue());
    for (AppAppearance appearance : AppAppearance::allCases())
        m_appearance->addItem(QString(), appearance.rawValue());

    // `activated` fires only for a choice the user makes, so showing a stored value never
    // writes it back.
    connect(m_language, &QComboBox::activated, this, [this](int index) {
        ShellPreferences::setLanguageRaw(m_language->itemData(index).toString());
    });
    connect(m_appearance, &QComboBox::activated, this, [this](int index) {
        ShellPreferences::setAppearanceRaw(m_appearance->itemData(index).toString());
    });
    PreferenceNotifier::watch(this, [this] {
        showStoredValues();
        retranslate();
    });
    showStoredValues();
    retranslate();
}

void AppSettingsContent::showStoredValues() {
    // A stored value that names no item shows the system item.
    const auto select = [](QComboBox* picker, const QString& raw) {
        const int index = picker->findData(raw);
        // findData() gives -1 for an unknown value, which would leave the picker blank. Falling
        // back to index 0 changes only the display; the stored value stays as it is.
        picker->setCurrentIndex(index < 0 ? 0 : index);
    };
    select(m_language, ShellPreferences::languageRaw());
    select(m_appearance, ShellPreferences::appearanceRaw());
}

// Texts are matched to items by position, so allCases() must keep the order in which the
// constructor added them, and an appearance without an entry in appearanceTitles would keep its
// empty text. setItemText() leaves the item data and the current choice alone.
void AppSettingsContent::retranslate() {
    const AppLanguage language = ShellPreferences::viewLanguage();
    const QList<AppLanguage> languages = AppLanguage::allCases();
    for (int i = 0; i < languages.size(); ++i)
        m_language->setItemText(i, languages.at(i).title());
    for (int i = 0; i < int(std::size(appearanceTitles)); ++i)
        m_appearance->setItemText(
            i, AppLocalizer::localized(QString::fromUtf8(appearanceTitles[i]), language));
}
