/*
 * Builds the whole sheet for one device record in the constructor, as four sections added from top
 * to bottom: header tile with status badge, UDID, facts, actions. The two helpers make bare
 * containers that the sections fill. After that only the button handlers act: they hand the stored
 * callbacks to the base class's busy runner, the delete one by way of a confirmation. The lock
 * state is read from the record while building, so the badge, status chip and lock button agree
 * with each other.
 */
#include "DeviceDetailSheet.h"

#include "DS.h"
#include "DSActionButton.h"
#include "DSInfoChip.h"
#include "DSSymbolView.h"
#include "DateDisplay.h"
#include "DeviceStatusColumn.h"
#include "ResourceText.h"
#include "SensitiveField.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// The box has no parent yet; adding it to a layout that is installed on a widget gives it one.
// Callers add children through layout(), which returns a plain QLayout and so offers no stretch
// factor.
QWidget* column(int spacing) {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return box;
}

// Equal stretch factors share the row's width evenly, subject to each chip's size limits. The row
// takes both chips as its children.
QWidget* chipRow(DSInfoChip* first, DSInfoChip* second) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(first, 1);
    layout->addWidget(second, 1);
    return row;
}

} // namespace

DeviceDetailSheet::DeviceDetailSheet(const DeviceRecord& device, Action onToggleLock,
                                     Action onDelete, QWidget* parent)
    : DetailSheet(fixedText(QT_TRANSLATE_NOOP("AppLocalizer", "Device Detail")),
                  DSText::Lookup::localized, QSize(380, 500), parent)
    , m_device(device)
    , m_onToggleLock(std::move(onToggleLock))
    , m_onDelete(std::move(onDelete)) {
    setObjectName(QStringLiteral("deviceDetailSheet"));

    auto* badge = new DSSymbolView(badgeSymbol(), 10, DS::accentText());
    badge->setObjectName(QStringLiteral("deviceStatusBadge"));
    badge->setBoxSize(QSize(20, 20));
    badge->setFill(DS::textSub(), 10);
    addSection(
        headerTile(QStringLiteral("iphone.gen3"), DS::elevated(), 1.0, DS::textSub(), badge));

    m_udid = new SensitiveField(fixedText(QT_TRANSLATE_NOOP("AppLocalizer", "Device UDID")),
                                device.uuid.toString());
    m_udid->setObjectName(QStringLiteral("deviceUdid"));
    addSection(m_udid);

    auto* facts = column(10);
    auto* package = new DSInfoChip(QStringLiteral("shippingbox"),
                                   fixedText(QT_TRANSLATE_NOOP("AppLocalizer", "Package")),
                                   device.packageName.text(), DS::accent());
    // The number is shown with a leading hash, so id 42 reads #42.
    auto* id =
        new DSInfoChip(QStringLiteral("number"), fixedText(QT_TRANSLATE_NOOP("AppLocalizer", "ID")),
                       u'#' + QString::number(device.id), DS::textSub());
    auto* status = new DSInfoChip(QStringLiteral("lock.fill"),
                                  fixedText(QT_TRANSLATE_NOOP("AppLocalizer", "Status")),
                                  DeviceStatusColumn::statusWord(device.isLocked), DS::textSub());
    auto* activated = new DSInfoChip(QStringLiteral("calendar"),
                                     fixedText(QT_TRANSLATE_NOOP("AppLocalizer", "Activated")),
                                     DateDisplay::abbreviated(device.activatedAt), DS::textSub());
    // Kept in reading order, left to right and then down, matching the two rows built below.
    m_chips = {package, id, status, activated};
    facts->layout()->addWidget(chipRow(package, id));
    facts->layout()->addWidget(chipRow(status, activated));
    m_keyCode = new SensitiveField(fixedText(QT_TRANSLATE_NOOP("AppLocalizer", "Key Code")),
                                   device.keyCode.toString());
    m_keyCode->setObjectName(QStringLiteral("deviceKeyCode"));
    facts->layout()->addWidget(m_keyCode);
    addSection(facts);

    auto* actions = column(8);
    // The button offers the opposite of the current state: a locked device gets Unlock in the
    // secondary style, an unlocked one Lock in the primary style. Both run the same callback,
    // which is not told the direction.
    if (device.isLocked)
        m_lock =
            new DSActionButton(fixedText(QT_TRANSLATE_NOOP("AppLocalizer", "Unlock Device")),
                               QStringLiteral("lock.open.fill"), DSActionButton::Style::secondary);
    else
        m_lock = new DSActionButton(fixedText(QT_TRANSLATE_NOOP("AppLocalizer", "Lock Device")),
                                    QStringLiteral("lock.fill"), DSActionButton::Style::primary);
    m_lock->setObjectName(QStringLiteral("deviceLock"));
    m_delete = new DSActionButton(fixedText(QT_TRANSLATE_NOOP("AppLocalizer", "Xóa Device")),
                                  QStringLiteral("trash"), DSActionButton::Style::destructive);
    m_delete->setObjectName(QStringLiteral("deviceDelete"));
    actions->layout()->addWidget(m_lock);
    actions->layout()->addWidget(m_delete);
    addSection(actions);

    // Only the lock button shows the busy flag; delete and close stay usable meanwhile.
    showsBusyOn(m_lock);
    connect(m_lock, &QAbstractButton::clicked, this, [this] { runBusy(m_onToggleLock); });
    // A press only asks; the delete callback starts from the function handed to the confirmation.
    connect(m_delete, &QAbstractButton::clicked, this, [this] {
        confirmDelete(fixedText(QT_TRANSLATE_NOOP("AppLocalizer", "Xóa device này?")),
                      [this] { runBusy(m_onDelete); });
    });
}

// The constructor calls this while building the badge, which works because m_device is initialised
// before the constructor body runs.
QString DeviceDetailSheet::badgeSymbol() const {
    return m_device.isLocked ? QStringLiteral("lock.fill") : QStringLiteral("checkmark");
}
