/*
 * Builds the sheet for one key and turns its buttons into calls of the four functions it was
 * given. The constructor stacks the sections from top to bottom, seeds the expiry editor and
 * connects the signals last. From then on edits flow into m_expiry, which saveTime() sends on as
 * UTC. The actions go through the inherited runBusy(); saving, locking and resetting first check
 * that no other action is running, while deletion first asks for confirmation. The key and its
 * status word are copies that no action here updates, so the sheet keeps showing the state it was
 * opened with.
 */
#include "KeyDetailSheet.h"

#include "AccessibleName.h"
#include "AppLocalizer.h"
#include "DS.h"
#include "DSActionButton.h"
#include "DSCard.h"
#include "DSFont.h"
#include "DSInfoChip.h"
#include "DSInputFrame.h"
#include "DSLabel.h"
#include "DSSymbolView.h"
#include "DSText.h"
#include "DateDisplay.h"
#include "KeyStatus.h"
#include "ListClock.h"
#include "ResourceText.h"
#include "SensitiveField.h"

#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QTimeZone>
#include <QVBoxLayout>

namespace {
// The system zone as "Area/City · UTC+hh:mm" at `instant`.
QString zoneCaption(const QDateTime& instant) {
    const QTimeZone zone = QTimeZone::systemTimeZone();
    // The offset is the one in force at the instant shown, so daylight saving counts: one zone can
    // read +01:00 for a January expiry and +02:00 for a July one. An invalid instant falls back to
    // now.
    const int offset =
        zone.offsetFromUtc(instant.isValid() ? instant : QDateTime::currentDateTime());
    // The sign is written separately from the size, since dividing would lose it for offsets of
    // less than an hour. An offset of -12600 seconds gives 210 minutes, split into 3 and 30, and
    // reads UTC-03:30.
    const int minutes = std::abs(offset) / 60;
    return QStringLiteral("%1 \u00B7 UTC%2%3:%4")
        .arg(QString::fromUtf8(zone.id()), offset < 0 ? QStringLiteral("-") : QStringLiteral("+"))
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}
} // namespace

// The four functions may be empty; the matching button then starts nothing. The key is copied, so
// the caller's object may go away while the sheet is open.
KeyDetailSheet::KeyDetailSheet(const LicenseKey& key, const QDateTime& expiryDate,
                               Action onToggleLock, Action onResetKey, SaveTimeAction onSaveTime,
                               Action onDelete, QWidget* parent)
    : DetailSheet(fixedText(QT_TRANSLATE_NOOP("AppLocalizer", "Key Detail")),
                  DSText::Lookup::localized, QSize(380, 500), parent)
    , m_key(key)
    , m_expiry(expiryDate)
    , m_status(KeyStatus::word(key, ListClock::nowMSecs()))
    , m_onToggleLock(std::move(onToggleLock))
    , m_onResetKey(std::move(onResetKey))
    , m_onSaveTime(std::move(onSaveTime))
    , m_onDelete(std::move(onDelete)) {
    setObjectName(QStringLiteral("keyDetailSheet"));

    // Stays null for an unlocked key, and the header tile is then built without a lock badge.
    DSSymbolView* badge = nullptr;
    if (key.isLocked) {
        badge = new DSSymbolView(QStringLiteral("lock.fill"), 10, DS::accentText());
        badge->setObjectName(QStringLiteral("lockBadge"));
        badge->setBoxSize(QSize(20, 20));
        badge->setFill(DS::textSub(), 10);
    }
    addSection(headerTile(QStringLiteral("key.fill"), DS::accent(), 0.12, DS::accent(), badge));

    addSection(new SensitiveField(fixedText(QT_TRANSLATE_NOOP("AppLocalizer", "Key Code")),
                                  key.code.toString()));

    auto* chips = new QWidget;
    auto* chipRow = new QHBoxLayout(chips);
    chipRow->setContentsMargins(0, 0, 0, 0);
    chipRow->setSpacing(10);
    chipRow->addWidget(new DSInfoChip(QStringLiteral("shippingbox"),
                                      fixedText(QT_TRANSLATE_NOOP("AppLocalizer", "Package")),
                                      key.packageName.text(), DS::accent()));
    auto* statusChip = new DSInfoChip(QStringLiteral("lock.fill"),
                                      fixedText(QT_TRANSLATE_NOOP("AppLocalizer", "Status")),
                                      m_status, DS::textSub());
    statusChip->setObjectName(QStringLiteral("statusChip"));
    chipRow->addWidget(statusChip);
    addSection(chips);

    // Expiry, edited in the system's time zone.
    auto* expiry = new QWidget;
    auto* expiryColumn = new QVBoxLayout(expiry);
    expiryColumn->setContentsMargins(0, 0, 0, 0);
    expiryColumn->setSpacing(10);
    expiryColumn->addWidget(new DSLabel(fixedText(QT_TRANSLATE_NOOP("AppLocalizer", "Thời hạn"))));
    auto* card = new DSCard;
    card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    card->contentLayout()->setSpacing(12);
    m_editor = new QDateTimeEdit;
    m_editor->setObjectName(QStringLiteral("expiryEditor"));
    m_editor->setTimeSpec(Qt::LocalTime);
    m_editor->setCalendarPopup(true);
    // The system's locale, like every date on screen, not the language preference's.
    DateDisplay::setDateTimeFormat(m_editor);
    // Converted for display only: m_expiry still holds the date as it was passed in, because the
    // change signal is connected further down.
    m_editor->setDateTime(expiryDate.toLocalTime());
    AccessibleName::follow(m_editor, fixedText(QT_TRANSLATE_NOOP("AppLocalizer", "Expiry")));
    auto* editorFrame = dsInputStyle(m_editor);
    card->addWidget(editorFrame);
    auto* zone = new DSText(zoneCaption(expiryDate), DSText::Lookup::verbatim,
                            DSFont::style(DSFont::TextStyle::caption), DS::textSub());
    zone->setObjectName(QStringLiteral("expiryZone"));
    card->addWidget(zone);
    auto* saveTimeButton =
        new DSActionButton(fixedText(QT_TRANSLATE_NOOP("AppLocalizer", "Lưu thời gian")),
                           QStringLiteral("clock"), DSActionButton::Style::secondary);
    saveTimeButton->setObjectName(QStringLiteral("saveTime"));
    card->addWidget(saveTimeButton);
    expiryColumn->addWidget(card);
    addSection(expiry);

    auto* actions = new QWidget;
    auto* actionColumn = new QVBoxLayout(actions);
    actionColumn->setContentsMargins(0, 0, 0, 0);
    actionColumn->setSpacing(8);
    // The label, symbol and style follow the lock state at opening. Both variants share one object
    // name and one slot, as the action handed in is a toggle.
    auto* lockButton =
        key.isLocked
            ? new DSActionButton(fixedText(QT_TRANSLATE_NOOP("AppLocalizer", "Unlock Key")),
                                 QStringLiteral("lock.open.fill"), DSActionButton::Style::secondary)
            : new DSActionButton(fixedText(QT_TRANSLATE_NOOP("AppLocalizer", "Lock Key")),
                                 QStringLiteral("lock.fill"), DSActionButton::Style::primary);
    lockButton->setObjectName(QStringLiteral("toggleLock"));
    auto* resetButton = new DSActionButton(
        fixedText(QT_TRANSLATE_NOOP("AppLocalizer", "Reset Key")),
        QStringLiteral("arrow.counterclockwise"), DSActionButton::Style::secondary);
    resetButton->setObjectName(QStringLiteral("resetKey"));
    auto* deleteButton =
        new DSActionButton(fixedText(QT_TRANSLATE_NOOP("AppLocalizer", "Xóa Key")),
                           QStringLiteral("trash"), DSActionButton::Style::destructive);
    deleteButton->setObjectName(QStringLiteral("deleteKey"));
    actionColumn->addWidget(lockButton);
    actionColumn->addWidget(resetButton);
    actionColumn->addWidget(deleteButton);
    addSection(actions);

    showsBusyOn(saveTimeButton);
    showsBusyOn(lockButton);
    showsBusyOn(resetButton);

    // Only the user's edits change the date, so an untouched picker sends the seeded instant
    // to the second.
    connect(m_editor, &QDateTimeEdit::dateTimeChanged, this,
            [this](const QDateTime& value) { m_expiry = value; });
    // The buttons call the same public methods that other code can call directly, so the guards
    // sit in the methods and not in the buttons.
    connect(saveTimeButton, &QAbstractButton::clicked, this, &KeyDetailSheet::saveTime);
    connect(lockButton, &QAbstractButton::clicked, this, &KeyDetailSheet::toggleLock);
    connect(resetButton, &QAbstractButton::clicked, this, &KeyDetailSheet::resetKey);
    connect(deleteButton, &QAbstractButton::clicked, this, &KeyDetailSheet::requestDelete);
}

void KeyDetailSheet::saveTime() {
    // A second click while an action runs is dropped, not queued.
    if (isSaving() || !m_onSaveTime)
        return;
    // Parses text still being typed. If that changes the date, dateTimeChanged updates m_expiry
    // before this call returns, so it has to come before the next line copies the value.
    m_editor->interpretText();
    // The function and the instant are captured by value, so later edits in the sheet don't alter
    // a save already started. Only the representation changes: 14:30 at UTC+02:00 goes out as
    // 12:30 UTC.
    runBusy([save = m_onSaveTime, when = m_expiry.toUTC()] { return save(when); });
}

void KeyDetailSheet::toggleLock() {
    // The same guard as for saving: one action at a time, and an empty function must not be
    // called.
    if (isSaving() || !m_onToggleLock)
        return;
    runBusy(m_onToggleLock);
}

void KeyDetailSheet::resetKey() {
    // Checked before runBusy(), so a refused reset leaves the running action undisturbed.
    if (isSaving() || !m_onResetKey)
        return;
    runBusy(m_onResetKey);
}

void KeyDetailSheet::requestDelete() {
    // The answer may come after the sheet has been destroyed. The guarded pointer turns null then,
    // where a captured `this` would dangle.
    QPointer<KeyDetailSheet> self(this);
    confirmDelete(fixedText(QT_TRANSLATE_NOOP("AppLocalizer", "Xóa key này?")), [self] {
        // Tested when the user confirms, not when the question is asked, because the sheet may
        // have gone in between.
        if (self && self->m_onDelete)
            self->runBusy(self->m_onDelete);
    });
}
