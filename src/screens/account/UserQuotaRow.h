#pragma once

#include "AdminUser.h"
#include "UserUpdate.h"

#include <QCoro/QCoroTask>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>
#include <functional>

class DSText;
class QLineEdit;
class QuotaEditorButton;
class RoleBadgeButton;

// The editor of one console account, the content of the users screen's "User" sheet: name, role
// and usage, a role toggle, the package and key limits as text, save and delete (after a
// confirmation). The whole card is disabled while a save or delete runs. The special account
// "VeskNoMap" keeps only its role toggle, which it can never send.
//
// A limit is sent only when it reads as a whole number from 0 (no limit) to 10000, blanks around
// it allowed; an empty field means 0. Anything else is refused in place and nothing is sent.
class UserQuotaRow : public QWidget {
    Q_OBJECT

public:
    using UpdateAction = std::function<QCoro::Task<>(AdminUser user, UserUpdate update)>;
    using DeleteAction = std::function<QCoro::Task<>(AdminUser user)>;

    UserQuotaRow(const AdminUser& user, UpdateAction onUpdate, DeleteAction onDelete,
                 const QString& quotaText, QWidget* parent = nullptr);

    const AdminUser& user() const { return m_user; }
    QString roleDraft() const { return m_roleDraft; }
    bool isSaving() const { return m_saving; }
    // The text under the limits while one of them is refused; empty otherwise.
    QString limitError() const;

    RoleBadgeButton* roleButton() const { return m_roleButton; }
    QLineEdit* packageLimitField() const { return m_packageLimit; }
    QLineEdit* keyLimitField() const { return m_keyLimit; }
    QuotaEditorButton* saveButton() const { return m_save; }
    QuotaEditorButton* deleteButton() const { return m_delete; }
    QMessageBox* deleteConfirmation() const { return m_confirmation; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* buildLimits();
    QWidget* buildActions();
    void toggleRole();
    void refreshRole();
    void save();
    void confirmDelete();
    void run(std::function<QCoro::Task<>()> action);
    void setSaving(bool saving);
    void showLimitError(bool shown);

    AdminUser m_user;
    UpdateAction m_onUpdate;
    DeleteAction m_onDelete;
    QString m_roleDraft;
    bool m_saving = false;

    DSText* m_typeLine = nullptr;
    RoleBadgeButton* m_roleButton = nullptr;
    QLineEdit* m_packageLimit = nullptr;
    QLineEdit* m_keyLimit = nullptr;
    QuotaEditorButton* m_save = nullptr;
    QuotaEditorButton* m_delete = nullptr;
    QWidget* m_errorRow = nullptr;
    DSText* m_errorText = nullptr;
    QPointer<QMessageBox> m_confirmation;
};
