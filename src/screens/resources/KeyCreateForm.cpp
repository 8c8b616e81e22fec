/*
 * Builds the key form's two pages, a notice for when there are no packages and the fields, and
 * keeps the caller's draft in step with the widgets. The constructor seeds the widgets from the
 * draft, connects their signals, then starts on the notice page; setPackages() later brings up the
 * fields. Each edit is written straight to the draft, but typed text may still be pending in an
 * editor, so commitEdits() has to run before the draft is used. The expiry is stored as an instant
 * and edited as a wall-clock value in m_zone, and applyExpiry() converts it back.
 */
#include "KeyCreateForm.h"

#include "AccessibleName.h"
#include "AppLocalizer.h"
#include "DS.h"
#include "DSActionButton.h"
#include "DSAlignedCaptions.h"
#include "DSFont.h"
#include "DSInputFrame.h"
#include "DSSegmentedControl.h"
#include "DSSymbolView.h"
#include "DSText.h"
#include "DateDisplay.h"
#include "PackageChoiceModel.h"
#include "PackagePicker.h"
#include "PreferenceNotifier.h"
#include "ResourceText.h"
#include "WorkspaceField.h"
#include "ZoneWallClock.h"

#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QSpinBox>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {
// "<looked-up caption>: " before a stepper.
QWidget* stepperRow(const QString& caption, QSpinBox* stepper, DSText** label) {
    // The row has no parent until a layout takes it in. The label goes back through an out
    // parameter so that the caller can align the captions of two rows.
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    *label = new DSText(caption, DSText::Lookup::localized, DSFont::system(13), DS::textPrimary());
    // The caption is a separate widget, so the stepper needs the name set on itself for screen
    // readers.
    AccessibleName::follow(stepper, caption);
    layout->addWidget(*label);
    layout->addWidget(stepper);
    layout->addStretch(1);
    return row;
}
} // namespace

// The draft is borrowed, not owned: it is read here and written from the signal handlers, so it
// must not be null and must outlive the form.
KeyCreateForm::KeyCreateForm(KeyFormData* form, QWidget* parent)
    : QWidget(parent)
    , m_form(form)
    , m_zone(ZoneWallClock::newYork())
    , m_choices(new PackageChoiceModel(false, this)) {
    m_pages = new QStackedLayout(this);
    m_pages->setContentsMargins(0, 0, 0, 0);

    m_noPackages = new QWidget;
    auto* noRow = new QHBoxLayout(m_noPackages);
    noRow->setContentsMargins(0, 0, 0, 0);
    noRow->setSpacing(6);
    noRow->addWidget(new DSSymbolView(QStringLiteral("shippingbox"), 13, DS::textSub()));
    auto* noText = new DSText(
        fixedText(QT_TRANSLATE_NOOP("AppLocalizer", "Create a package before issuing keys.")),
        DSText::Lookup::localized, DSFont::system(13), DS::textSub());
    noText->setObjectName(QStringLiteral("noPackagesLabel"));
    noText->setWraps(true);
    noRow->addWidget(noText, 1);
    m_noPackages->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);

    m_fields = new QWidget;
    auto* column = new QVBoxLayout(m_fields);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);

    m_picker = new PackagePicker(m_choices);
    m_picker->setObjectName(QStringLiteral("keyFormPackage"));
    column->addWidget(
        new WorkspaceField(fixedText(QT_TRANSLATE_NOOP("AppLocalizer", "Package")), m_picker));

    m_type = new DSSegmentedControl;
    m_type->setObjectName(QStringLiteral("keyFormType"));
    m_type->addSegment(LicenseKey::KeyType(LicenseKey::KeyType::Static).rawValue(),
                       fixedText(QT_TRANSLATE_NOOP("AppLocalizer", "Static")));
    m_type->addSegment(LicenseKey::KeyType(LicenseKey::KeyType::Dynamic).rawValue(),
                       fixedText(QT_TRANSLATE_NOOP("AppLocalizer", "Dynamic")));
    m_type->setSelection(m_form->type.rawValue());
    m_type->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    auto* typeRow = new QWidget;
    auto* typeLayout = new QHBoxLayout(typeRow);
    typeLayout->setContentsMargins(0, 0, 0, 0);
    typeLayout->addWidget(m_type);
    typeLayout->addStretch(1);
    column->addWidget(
        new WorkspaceField(fixedText(QT_TRANSLATE_NOOP("AppLocalizer", "Key type")), typeRow));

    DSText* label = nullptr;
    m_maxDevices = new QSpinBox;
    m_maxDevices->setObjectName(QStringLiteral("keyFormMaxDevices"));
    m_maxDevices->setRange(1, 10);
    m_maxDevices->setKeyboardTracking(false);
    m_maxDevices->setMinimumWidth(72);
    // Clamped as a 64-bit value before the cast, so a huge number can't wrap. A draft of 25 shows
    // as 10 but stays 25 in the draft until the field is edited or commitEdits() runs.
    m_maxDevices->setValue(int(std::clamp<qint64>(m_form->maxDevices, 1, 10)));
    column->addWidget(stepperRow(fixedText(QT_TRANSLATE_NOOP("AppLocalizer", "Max Devices:")),
                                 m_maxDevices, &label));

    m_days = new QSpinBox;
    m_days->setObjectName(QStringLiteral("keyFormDays"));
    m_days->setRange(1, 365);
    // Without keyboard tracking the value changes only when typing is finished: entering 300
    // doesn't pass 3 and 30 through the draft. The typed text is pending until then.
    m_days->setKeyboardTracking(false);
    m_days->setMinimumWidth(72);
    m_days->setValue(int(std::clamp<qint64>(m_form->dynamicDays, 1, 365)));
    // The next call overwrites `label`, so the first caption is kept aside for the alignment.
    DSText* maxDevicesLabel = label;
    m_daysRow = stepperRow(fixedText(QT_TRANSLATE_NOOP("AppLocalizer", "Days:")), m_days, &label);
    DSAlignedCaptions::align({maxDevicesLabel, label});
    column->addWidget(m_daysRow);

    // The expiry as New York wall-clock time; the editor holds a plain wall-clock value.
    m_expiry = new QDateTimeEdit;
    m_expiry->setObjectName(QStringLiteral("keyFormExpiry"));
    // UTC has no daylight saving gaps, so the editor accepts any wall time and the system's own
    // zone doesn't shift it.
    m_expiry->setTimeSpec(Qt::UTC);
    m_expiry->setCalendarPopup(true);
    DateDisplay::setDateTimeFormat(m_expiry);
    m_expiry->setDateTime(ZoneWallClock::wallClock(m_form->staticExpiryDate, m_zone));
    // If the zone in use has another id, the caption names that id instead of claiming New York
    // time.
    const bool newYork = m_zone.id() == QByteArrayLiteral("America/New_York");
    auto* expiryCaption =
        newYork ? new DSText(fixedText(QT_TRANSLATE_NOOP("AppLocalizer", "Expiry (NYC)")),
                             DSText::Lookup::localized, DSFont::system(13), DS::textPrimary())
                : new DSText(AppLocalizer::localized("Expiry") + QStringLiteral(" (") +
                                 QString::fromUtf8(m_zone.id()) + QLatin1Char(')'),
                             DSText::Lookup::verbatim, DSFont::system(13), DS::textPrimary());
    expiryCaption->setObjectName(QStringLiteral("keyFormExpiryLabel"));
    m_expiryRow = new QWidget;
    auto* expiryLayout = new QVBoxLayout(m_expiryRow);
    expiryLayout->setContentsMargins(0, 0, 0, 0);
    expiryLayout->setSpacing(7);
    expiryLayout->addWidget(expiryCaption);
    expiryLayout->addWidget(dsInputStyle(m_expiry));
    column->addWidget(m_expiryRow);

    m_create = new DSActionButton(fixedText(QT_TRANSLATE_NOOP("AppLocalizer", "Tạo Key")),
                                  QStringLiteral("plus"), DSActionButton::Style::primary);
    m_create->setObjectName(QStringLiteral("createKeyButton"));
    column->addWidget(m_create);

    m_pages->addWidget(m_noPackages);
    m_pages->addWidget(m_fields);

    // Connected only after the fields are seeded, so filling them in above doesn't count as an
    // edit and leaves the draft as it was.
    connect(m_picker, &PackagePicker::packageChosen, this,
            [this](qint64 id) { m_form->packageID = id; });
    connect(m_type, &DSSegmentedControl::selectionChanged, this, [this](const QString& raw) {
        // An unknown raw value leaves the draft's type as it was.
        if (const auto type = LicenseKey::KeyType::fromRawValue(raw))
            m_form->type = *type;
        showType();
    });
    connect(m_maxDevices, &QSpinBox::valueChanged, this,
            [this](int value) { m_form->maxDevices = value; });
    connect(m_days, &QSpinBox::valueChanged, this,
            [this](int value) { m_form->dynamicDays = value; });
    connect(m_expiry, &QDateTimeEdit::dateTimeChanged, this, &KeyCreateForm::applyExpiry);
    // No signal has fired for the seeded type, so the row that doesn't belong to it is hidden
    // here.
    showType();
    // An empty list shows the notice and leaves the draft's package alone until the real list
    // arrives.
    setPackages({});
}

void KeyCreateForm::setPackages(const QList<AdminPackage>& packages) {
    // The model takes the new list first, so that the selection below is made among the current
    // packages.
    m_choices->setPackages(packages);
    // The picker shows the first package when none is chosen: the draft holds it too.
    if (!m_form->packageID && !packages.isEmpty())
        m_form->packageID = packages.first().id;
    // The draft's id is passed on unchecked: with 7 in the draft and only 3 and 5 in the list, the
    // draft stays at 7.
    m_picker->selectId(m_form->packageID);
    m_pages->setCurrentWidget(packages.isEmpty() ? m_noPackages : m_fields);
}

bool KeyCreateForm::showsFields() const {
    return m_pages->currentWidget() == m_fields;
}

// Hiding a row changes neither its editor nor the draft, so switching the type there and back
// keeps both values.
void KeyCreateForm::showType() {
    const bool dynamic = m_form->type == LicenseKey::KeyType::Dynamic;
    m_daysRow->setVisible(dynamic);
    m_expiryRow->setVisible(!dynamic);
}

// The steppers are read back explicitly because no change signal comes when the value stays the
// same: a draft of 25 shown as 10 becomes 10 only here.
void KeyCreateForm::commitEdits() {
    m_maxDevices->interpretText();
    m_days->interpretText();
    m_expiry->interpretText();
    m_form->maxDevices = m_maxDevices->value();
    m_form->dynamicDays = m_days->value();
    applyExpiry(m_expiry->dateTime());
}

void KeyCreateForm::applyExpiry(const QDateTime& wall) {
    // The editor shows minutes: a draft whose minute is unchanged keeps its exact instant.
    const auto minutes = [](const QDateTime& value) {
        // Both sides are rebuilt in UTC without seconds, so they compare as plain wall-clock
        // values.
        return QDateTime(value.date(), QTime(value.time().hour(), value.time().minute()),
                         QTimeZone::utc());
    };
    const QDateTime shown = minutes(wall);
    // With a draft at 14:30:45, an editor value of 14:30 matches and the 45 seconds survive; 14:31
    // is stored as 14:31:00.
    if (shown == minutes(ZoneWallClock::wallClock(m_form->staticExpiryDate, m_zone)))
        return;
    const QDateTime instant = ZoneWallClock::instant(shown, m_zone);
    // A wall time that gives no valid instant leaves the previous expiry in the draft.
    if (instant.isValid())
        m_form->staticExpiryDate = instant;
}
