/*
 * Builds the form of a single package from a copy taken at construction and turns its two buttons
 * into asynchronous actions. save checks the days text first, then gathers the fields into one
 * PackageUpdate and hands it to the save function through runBusy; requestDelete asks for a
 * confirmation before it runs the delete function the same way. Nothing is written back to
 * m_package or to the title, the token and the statistic chips, so these keep the values the sheet
 * was opened with.
 */
#include "PackageDetailSheet.h"

#include "AccessibleName.h"
#include "AppLocalizer.h"
#include "DS.h"
#include "DSActionButton.h"
#include "DSCard.h"
#include "DSFont.h"
#include "DSInfoChip.h"
#include "DSInputFrame.h"
#include "DSLabel.h"
#include "DSText.h"
#include "NumberDisplay.h"
#include "PreferenceNotifier.h"
#include "ResourceText.h"
#include "SensitiveField.h"
#include "StrictInteger.h"
#include "SwitchPill.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
// A caption over its control, spacing 6.
// The caption names `field`, the text field inside the control.
QWidget* fieldGroup(const QString& caption, QWidget* control, QWidget* field) {
    AccessibleName::follow(field, caption);
    auto* group = new QWidget;
    auto* column = new QVBoxLayout(group);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(new DSLabel(caption));
    column->addWidget(control);
    return group;
}

// A caption over its content, spacing 10.
QWidget* section(const QString& caption, QWidget* content) {
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(new DSLabel(caption));
    column->addWidget(content);
    return block;
}

// The text is set before the caller connects anything, so filling a field does not count as an
// edit.
QLineEdit* lineEdit(const QString& text, const QFont& font) {
    auto* edit = new QLineEdit(text);
    edit->setFont(font);
    return edit;
}
} // namespace

PackageDetailSheet::PackageDetailSheet(const AdminPackage& package, SaveAction onSave,
                                       Action onDelete, QWidget* parent)
    : DetailSheet(package.name, DSText::Lookup::verbatim, QSize(360, 480), parent)
    , m_package(package)
    , m_onSave(std::move(onSave))
    , m_onDelete(std::move(onDelete)) {
    setObjectName(QStringLiteral("packageDetailSheet"));
    addSection(headerTile(QStringLiteral("shippingbox.fill"), DS::accent(), 0.12, DS::accent()));

    // Information: the editable values.
    auto* card = new DSCard;
    card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    card->contentLayout()->setSpacing(10);
    m_name = lineEdit(package.name, DSFont::system(14, QFont::DemiBold));
    m_name->setObjectName(QStringLiteral("packageName"));
    m_contactLink = lineEdit(package.contactLink.toString(), DSFont::system(14));
    m_contactLink->setObjectName(QStringLiteral("packageContactLink"));
    // The group lays out what dsInputStyle returns around the field, while the field itself is
    // passed separately so that the caption names it and not its frame.
    card->addWidget(fieldGroup(fixedText(QT_TRANSLATE_NOOP("AppLocalizer", "Tên package")),
                               dsInputStyle(m_name), m_name));
    card->addWidget(fieldGroup(fixedText(QT_TRANSLATE_NOOP("AppLocalizer", "Contact link")),
                               dsInputStyle(m_contactLink), m_contactLink));

    auto* pills = new QWidget;
    auto* pillRow = new QHBoxLayout(pills);
    pillRow->setContentsMargins(0, 0, 0, 0);
    pillRow->setSpacing(10);
    m_maintenance = new SwitchPill(fixedText(QT_TRANSLATE_NOOP("AppLocalizer", "Bảo trì: ON")),
                                   fixedText(QT_TRANSLATE_NOOP("AppLocalizer", "Bảo trì: OFF")),
                                   DS::warning(), package.maintenanceEnabled);
    m_maintenance->setObjectName(QStringLiteral("maintenancePill"));
    m_guest = new SwitchPill(fixedText(QT_TRANSLATE_NOOP("AppLocalizer", "Guest: ON")),
                             fixedText(QT_TRANSLATE_NOOP("AppLocalizer", "Guest: OFF")),
                             DS::accent(), package.guestModeEnabled);
    m_guest->setObjectName(QStringLiteral("guestPill"));
    pillRow->addWidget(m_maintenance);
    pillRow->addWidget(m_guest);
    pillRow->addStretch(1);
    card->addWidget(pills);

    // Starts empty, unlike the fields above, because it holds an amount to add and not a value of
    // the package. An empty text is a valid save without days.
    m_addDays = new QLineEdit;
    m_addDays->setObjectName(QStringLiteral("addDays"));
    auto* days = new QWidget;
    auto* daysColumn = new QVBoxLayout(days);
    daysColumn->setContentsMargins(0, 0, 0, 0);
    daysColumn->setSpacing(6);
    daysColumn->addWidget(fieldGroup(fixedText(QT_TRANSLATE_NOOP("AppLocalizer", "Thêm ngày")),
                                     dsInputStyle(m_addDays), m_addDays));
    // Sits in the same column as the days field and stays hidden until save refuses the text. It
    // wraps, so a long translation grows downwards instead of widening the sheet.
    m_daysMessage = new DSText(QString(), DSText::Lookup::localized,
                               DSFont::style(DSFont::TextStyle::caption), DS::danger());
    m_daysMessage->setObjectName(QStringLiteral("addDaysMessage"));
    m_daysMessage->setWraps(true);
    m_daysMessage->hide();
    daysColumn->addWidget(m_daysMessage);
    card->addWidget(days);
    addSection(section(fixedText(QT_TRANSLATE_NOOP("AppLocalizer", "Thông tin")), card));

    addSection(new SensitiveField(fixedText(QT_TRANSLATE_NOOP("AppLocalizer", "Project Token")),
                                  package.projectToken));

    // Statistics of the package as opened.
    auto* chips = new QWidget;
    auto* chipRow = new QHBoxLayout(chips);
    chipRow->setContentsMargins(0, 0, 0, 0);
    chipRow->setSpacing(10);
    chipRow->addWidget(new DSInfoChip(QStringLiteral("key.fill"),
                                      fixedText(QT_TRANSLATE_NOOP("AppLocalizer", "Keys")),
                                      NumberDisplay::format(package.totalKeys), DS::accent()));
    // Reads the package and not the switch above: flipping the maintenance pill leaves this chip
    // as it was until a new sheet is built.
    chipRow->addWidget(
        new DSInfoChip(QStringLiteral("wrench.and.screwdriver"),
                       fixedText(QT_TRANSLATE_NOOP("AppLocalizer", "Maintenance")),
                       package.maintenanceEnabled ? QStringLiteral("On") : QStringLiteral("Off"),
                       package.maintenanceEnabled ? DS::warning() : DS::textSub()));
    addSection(section(fixedText(QT_TRANSLATE_NOOP("AppLocalizer", "Thống kê")), chips));

    auto* buttons = new QWidget;
    auto* buttonColumn = new QVBoxLayout(buttons);
    buttonColumn->setContentsMargins(0, 0, 0, 0);
    buttonColumn->setSpacing(8);
    m_saveButton = new DSActionButton(fixedText(QT_TRANSLATE_NOOP("AppLocalizer", "Lưu thay đổi")),
                                      QStringLiteral("checkmark"), DSActionButton::Style::primary);
    m_saveButton->setObjectName(QStringLiteral("savePackage"));
    m_deleteButton =
        new DSActionButton(fixedText(QT_TRANSLATE_NOOP("AppLocalizer", "Xóa Package")),
                           QStringLiteral("trash"), DSActionButton::Style::destructive);
    m_deleteButton->setObjectName(QStringLiteral("deletePackage"));
    buttonColumn->addWidget(m_saveButton);
    buttonColumn->addWidget(m_deleteButton);
    addSection(buttons);
    showsBusyOn(m_saveButton);

    // A placeholder is a plain string that was translated when it was set, so the same function
    // runs once now and again on each language change. It leaves the typed text alone.
    const auto placeholders = [this] {
        m_name->setPlaceholderText(AppLocalizer::localized("Package name"));
        m_contactLink->setPlaceholderText(AppLocalizer::localized("https://..."));
        m_addDays->setPlaceholderText(AppLocalizer::localized("VD: 30"));
    };
    placeholders();
    connect(PreferenceNotifier::instance(), &PreferenceNotifier::languageChanged, this,
            placeholders);
    // The message judges the text of the last save attempt, so the first edit after it takes the
    // message away. The new text is not judged until save runs again.
    connect(m_addDays, &QLineEdit::textChanged, this, [this] {
        m_daysMessage->setText(QString());
        m_daysMessage->hide();
    });
    connect(m_saveButton, &QAbstractButton::clicked, this, &PackageDetailSheet::save);
    connect(m_deleteButton, &QAbstractButton::clicked, this, &PackageDetailSheet::requestDelete);
}

// Two results carry no value, and only the flag tells them apart: "" or "  " gives {true,
// nullopt}, which save sends as no days, while "abc" gives {false, nullopt}, which save refuses.
// "30" gives {true, 30}. Trimming serves the empty test alone; the parser gets the text as typed.
PackageDetailSheet::Days PackageDetailSheet::parseDays(const QString& text) {
    if (text.trimmed().isEmpty())
        return {};
    const std::optional<qint64> value = StrictInteger::parse(text);
    return value ? Days{true, value} : Days{false, std::nullopt};
}

// isHidden tells whether the label itself was hidden, whatever its parents do, so the message is
// also reported while the sheet is not on screen. isVisible would be false there.
QString PackageDetailSheet::daysMessage() const {
    return m_daysMessage->isHidden() ? QString() : m_daysMessage->shownText();
}

// The order of the checks matters: a running action ends the call before anything changes, and bad
// days text is reported before the save function is looked at, so the message appears even when no
// function was given.
void PackageDetailSheet::save() {
    if (isSaving())
        return;
    const Days days = parseDays(m_addDays->text());
    if (!days.valid) {
        // Sending it as "no days" would report a success that added nothing.
        m_daysMessage->setText(fixedText(
            QT_TRANSLATE_NOOP("AppLocalizer", "Số ngày phải là một số nguyên, ví dụ 30.")));
        m_daysMessage->show();
        return;
    }
    if (!m_onSave)
        return;
    // The widgets are read here, once, before the action starts. Edits made while it runs do not
    // reach the values being sent.
    const PackageUpdate update{m_name->text(), m_contactLink->text(), m_maintenance->isChecked(),
                               m_guest->isChecked(), days.value};
    // The closure holds copies of the function and the values and does not refer to the sheet, so
    // the call it makes needs none of the sheet's members.
    runBusy([save = m_onSave, update] { return save(update); });
}

// The callback runs only after the question is answered, and the sheet may be gone by then. The
// guarded pointer turns null in that case and the delete is dropped; capturing this would leave a
// dangling pointer. The delete function is copied into the inner closure for the same reason as in
// save.
void PackageDetailSheet::requestDelete() {
    QPointer<PackageDetailSheet> self(this);
    confirmDelete(fixedText(QT_TRANSLATE_NOOP("AppLocalizer", "Xóa package này?")), [self] {
        if (self && self->m_onDelete)
            self->runBusy([remove = self->m_onDelete] { return remove(); });
    });
}
