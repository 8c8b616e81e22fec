/*
 * Shows one account as a card with its role, quota text and, unless the account is protected,
 * editable limits and buttons to save or delete. Edits stay in the two fields and m_roleDraft
 * until save checks them and passes them to the update callback. Saving and confirmed deletion
 * both go through run, which disables the card until the callback's task ends. The row may be
 * destroyed while a task or a confirmation is pending, so the code that runs afterwards reaches it
 * through a QPointer.
 */
#include "UserQuotaRow.h"

#include "AccessibleName.h"
#include "AccountText.h"
#include "AppLocalizer.h"
#include "DS.h"
#include "DSFont.h"
#include "DSInputFrame.h"
#include "DSLabel.h"
#include "DSPaint.h"
#include "DSSymbolView.h"
#include "DSText.h"
#include "DetailSheet.h"
#include "PreferenceNotifier.h"
#include "QuotaEditorButton.h"
#include "RoleBadgeButton.h"
#include "UserRules.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QVBoxLayout>

namespace {

using AccountText::key;

// The parameters are taken by value because they must outlive the caller. This matters most for
// action: it is itself a coroutine lambda whose captures live in the closure, and the copy held
// here keeps them alive across the co_await.
QCoro::Task<> runSaving(QPointer<UserQuotaRow> row, std::function<void(bool)> setSaving,
                        std::function<QCoro::Task<>()> action) {
    // A QCoro task starts running when it is called, so the card is already disabled by the time
    // run returns.
    if (row)
        setSaving(true);
    auto task = action();
    co_await std::move(task);
    // Tested again because the row may have been deleted while the action was suspended.
    if (row)
        setSaving(false);
}

} // namespace

UserQuotaRow::UserQuotaRow(const AdminUser& user, UpdateAction onUpdate, DeleteAction onDelete,
                           const QString& quotaText, QWidget* parent)
    : QWidget(parent)
    , m_user(user)
    , m_onUpdate(std::move(onUpdate))
    , m_onDelete(std::move(onDelete))
    , m_roleDraft(user.role) {
    setObjectName(QStringLiteral("userQuotaRow"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);

    auto* header = new QWidget;
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    headerLayout->setSpacing(12);
    auto* texts = new QWidget;
    auto* textLayout = new QVBoxLayout(texts);
    textLayout->setContentsMargins(0, 0, 0, 0);
    textLayout->setSpacing(3);
    // Verbatim, so a user name is never looked up as a translatable text.
    auto* name = new DSText(user.username, DSText::Lookup::verbatim,
                            DSFont::system(15, QFont::Bold), DS::textPrimary());
    name->setElides(true);
    textLayout->addWidget(name);
    m_typeLine = new DSText(QString(), DSText::Lookup::verbatim,
                            DSFont::style(DSFont::TextStyle::caption), DS::textSub());
    m_typeLine->setObjectName(QStringLiteral("userTypeLine"));
    textLayout->addWidget(m_typeLine);
    auto* usage = new DSText(quotaText, DSText::Lookup::verbatim,
                             DSFont::style(DSFont::TextStyle::caption), DS::textSub());
    usage->setObjectName(QStringLiteral("userQuotaText"));
    usage->setElides(true);
    textLayout->addWidget(usage);
    headerLayout->addWidget(texts, 1);
    m_roleButton = new RoleBadgeButton(UserRules::capitalized(m_roleDraft));
    m_roleButton->setObjectName(QStringLiteral("userRoleToggle"));
    connect(m_roleButton, &QAbstractButton::clicked, this, &UserQuotaRow::toggleRole);
    headerLayout->addWidget(m_roleButton, 0, Qt::AlignVCenter);
    layout->addWidget(header);

    // A protected account gets neither fields nor buttons, which is why the error helpers test
    // m_errorRow before using it.
    if (!UserRules::isProtected(user)) {
        layout->addWidget(buildLimits());
        layout->addWidget(buildActions());
    }
    // Fills the type line, created empty above; it needs both m_typeLine and m_roleButton to
    // exist.
    refreshRole();
    // The type line is composed from looked-up words but stored as verbatim text, so it has to be
    // rebuilt when the preferences change.
    PreferenceNotifier::watch(this, [this] {
        refreshRole();
        update();
    });
}

QWidget* UserQuotaRow::buildLimits() {
    auto* box = new QWidget;
    auto* outer = new QVBoxLayout(box);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(8);
    auto* row = new QWidget;
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(12);
    // Builds one labelled column and returns its edit. The lambda captures locals by reference and
    // is used only inside this function; the connected slot outlives it and therefore captures
    // just this.
    auto field = [&](const char* title, qint64 stored, const char* name) {
        auto* column = new QWidget;
        auto* columnLayout = new QVBoxLayout(column);
        columnLayout->setContentsMargins(0, 0, 0, 0);
        columnLayout->setSpacing(6);
        columnLayout->addWidget(new DSLabel(key(title)));
        auto* edit = new QLineEdit(UserRules::limitFieldText(stored));
        edit->setObjectName(QLatin1String(name));
        AccessibleName::follow(edit, key(title));
        edit->setPlaceholderText(QStringLiteral("0"));
        // Typing in either field hides the shared error until the next save. The initial text is
        // set before this connection and doesn't trigger it.
        connect(edit, &QLineEdit::textChanged, this, [this] { showLimitError(false); });
        columnLayout->addWidget(dsInputStyle(edit));
        rowLayout->addWidget(column, 1);
        return edit;
    };
    m_packageLimit = field(QT_TRANSLATE_NOOP("AppLocalizer", "Max Packages"), m_user.max_packages,
                           "userPackageLimit");
    m_keyLimit =
        field(QT_TRANSLATE_NOOP("AppLocalizer", "Max Keys"), m_user.max_keys, "userKeyLimit");
    outer->addWidget(row);
    // An unlimited quota reads "0": the same hint as the creation form's says what that means.
    auto* hint = new DSText(key(QT_TRANSLATE_NOOP("AppLocalizer", "0 = không giới hạn")),
                            DSText::Lookup::localized, DSFont::style(DSFont::TextStyle::caption),
                            DS::textSub());
    hint->setObjectName(QStringLiteral("userLimitHint"));
    outer->addWidget(hint);

    m_errorRow = new QWidget;
    auto* errorLayout = new QHBoxLayout(m_errorRow);
    errorLayout->setContentsMargins(0, 0, 0, 0);
    errorLayout->setSpacing(6);
    errorLayout->addWidget(
        new DSSymbolView(QStringLiteral("exclamationmark.circle"), 12, DS::danger()), 0,
        Qt::AlignTop);
    m_errorText = new DSText(
        key(QT_TRANSLATE_NOOP("AppLocalizer",
                              "Giới hạn phải là số nguyên từ 0 đến 10000 (0 = không giới hạn).")),
        DSText::Lookup::localized, DSFont::style(DSFont::TextStyle::callout), DS::danger());
    m_errorText->setObjectName(QStringLiteral("userLimitError"));
    m_errorText->setWraps(true);
    errorLayout->addWidget(m_errorText, 1);
    m_errorRow->hide();
    outer->addWidget(m_errorRow);
    return box;
}

QWidget* UserQuotaRow::buildActions() {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    m_delete = new QuotaEditorButton(key(QT_TRANSLATE_NOOP("AppLocalizer", "Xóa")),
                                     QStringLiteral("trash"), QuotaEditorButton::Look::destructive);
    m_delete->setObjectName(QStringLiteral("userDelete"));
    m_save = new QuotaEditorButton(key(QT_TRANSLATE_NOOP("AppLocalizer", "Lưu")),
                                   QStringLiteral("checkmark"), QuotaEditorButton::Look::primary);
    m_save->setObjectName(QStringLiteral("userSave"));
    layout->addWidget(m_delete);
    layout->addStretch(1);
    layout->addWidget(m_save);
    connect(m_save, &QAbstractButton::clicked, this, &UserQuotaRow::save);
    connect(m_delete, &QAbstractButton::clicked, this, &UserQuotaRow::confirmDelete);
    return row;
}

// isHidden reads the error row's own flag, so the text is returned even while the card or its
// window isn't on screen. An empty string means no error is shown.
QString UserQuotaRow::limitError() const {
    return m_errorRow && !m_errorRow->isHidden() ? m_errorText->shownText() : QString();
}

void UserQuotaRow::showLimitError(bool shown) {
    if (m_errorRow)
        m_errorRow->setVisible(shown);
}

// Changes the draft only; nothing is sent until save.
void UserQuotaRow::toggleRole() {
    m_roleDraft = UserRules::toggledRole(m_roleDraft);
    refreshRole();
}

void UserQuotaRow::refreshRole() {
    const QString role = UserRules::capitalized(m_roleDraft);
    m_roleButton->setBadgeText(role);
    m_typeLine->setText(AppLocalizer::localized("Type") + QStringLiteral(": ") +
                        AppLocalizer::localized(role));
}

void UserQuotaRow::save() {
    // A stored limit above the usual range may be sent back as it is.
    const std::optional<qint64> packages = UserRules::parseLimit(
        m_packageLimit->text(), std::max(UserRules::maximumLimit, m_user.max_packages));
    const std::optional<qint64> keys = UserRules::parseLimit(
        m_keyLimit->text(), std::max(UserRules::maximumLimit, m_user.max_keys));
    // Tests whether parsing succeeded, not the value, so a limit of 0 passes. One bad field stops
    // the whole save.
    if (!packages || !keys) {
        showLimitError(true);
        return;
    }
    showLimitError(false);
    // Carries the role and both limits each time, changed or not.
    const UserUpdate update{.role = m_roleDraft, .maxPackages = *packages, .maxKeys = *keys};
    // The callback, account and update are copied into the closure, so the action can finish
    // without the row. With no callback set it ends at once and the card is enabled again.
    run([onUpdate = m_onUpdate, user = m_user, update]() -> QCoro::Task<> {
        if (!onUpdate)
            co_return;
        auto task = onUpdate(user, update);
        co_await std::move(task);
    });
}

void UserQuotaRow::confirmDelete() {
    // Closes a confirmation that is still open, so repeated presses don't stack them.
    if (m_confirmation)
        m_confirmation->close();
    // The row can be gone by the time the user confirms; the callback then does nothing.
    QPointer<UserQuotaRow> self(this);
    m_confirmation = DetailSheet::openDeleteConfirmation(
        window(), key(QT_TRANSLATE_NOOP("AppLocalizer", "Delete this user?")), [self] {
            if (!self)
                return;
            self->run([onDelete = self->m_onDelete, user = self->m_user]() -> QCoro::Task<> {
                if (!onDelete)
                    co_return;
                auto task = onDelete(user);
                co_await std::move(task);
            });
        });
}

void UserQuotaRow::run(std::function<QCoro::Task<>()> action) {
    QPointer<UserQuotaRow> self(this);
    auto task = runSaving(
        self,
        [self](bool saving) {
            if (self)
                self->setSaving(saving);
        },
        std::move(action));
    // Starts without waiting for the result. The context is the application, not the row, which
    // may be deleted before the task ends.
    QCoro::connect(std::move(task), QCoreApplication::instance(), [] {});
}

void UserQuotaRow::setSaving(bool saving) {
    m_saving = saving;
    // The whole card, fields and buttons included, waits for the request.
    setEnabled(!saving);
}

QSize UserQuotaRow::sizeHint() const {
    return QWidget::sizeHint();
}

// Draws only the card's background; the child widgets paint themselves on top of it.
void UserQuotaRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    DSPaint::card(&painter, rect());
}
