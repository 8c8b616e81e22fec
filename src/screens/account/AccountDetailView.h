#pragma once

#include "AccountActions.h"
#include "AccountDetailTab.h"
#include "AdminUser.h"
#include "DashboardSummary.h"
#include "SessionState.h"
#include "WorkspacePage.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QFileDialog>
#include <QPointer>
#include <functional>
#include <optional>

class AccountAvatar;
class AccountButton;
class AccountEditorCard;
class AccountInfoRow;
class AppState;
class DSBadge;
class DSSpinner;
class DSText;

class SensitiveField;
class WorkspaceHeading;

// The screen of the signed-in account, for the account and the security sections: a summary card
// (avatar with picture upload, name, role, details, sign-out) beside an editor card (profile, or
// two-step verification and password, see AccountEditorCard).
//
// It shows the data it is given and reports the user's actions through its Actions, bound by the
// shell; it learns their outcome only through the data given back and never changes the store. Its
// own work is turning a picked picture file into the upload's bytes, off the GUI thread.
class AccountDetailView : public WorkspacePage {
    Q_OBJECT

public:
    // What the shell hands in, anew whenever the store changes.
    struct Data {
        SessionState session;
        std::optional<AdminUser> user; // none until the account has been loaded
        std::optional<QByteArray> avatarData;
        DashboardSummary summary;
    };
    using Actions = AccountActions;

    // `appState` is read only: the two-step panel's state, and the session a picked picture
    // belongs to. Every change goes through `actions`.
    AccountDetailView(AccountDetailTab tab, const Data& data, Actions actions,
                      const AppState* appState, QWidget* parent = nullptr);

    // Takes new data. The profile drafts are seeded again only when the account's id changes to
    // another account (including from none), never by a reload of the same account.
    void setData(const Data& data);
    const Data& data() const { return m_data; }

    AccountDetailTab selectedTab() const;
    QString email() const;
    QString fullName() const;
    QString displayName() const;
    QString roleText() const;
    bool isUploadingAvatar() const { return m_uploadingAvatar; }

    // Uploads the picture file at `path`, as a pick in the file dialog does: read and normalised
    // off the GUI thread, then handed to the upload callback. A file that is too large or not a
    // picture is refused with a message and nothing is sent. When the session the file was
    // picked in has ended by then (signed out, or signed in again), it is dropped silently.
    void uploadFile(const QString& path);

    WorkspaceHeading* heading() const { return m_heading; }
    AccountEditorCard* editorCard() const { return m_editor; }
    QWidget* summaryCard() const { return m_summary; }
    AccountAvatar* avatar() const { return m_avatar; }
    AccountButton* fileButton() const { return m_fileButton; }
    DSSpinner* uploadIndicator() const { return m_uploadIndicator; }
    AccountButton* signOutButton() const { return m_signOutButton; }
    DSText* nameText() const { return m_name; }
    DSBadge* roleBadge() const { return m_roleBadge; }
    SensitiveField* emailField() const { return m_emailField; }
    // The detail rows but the e-mail's, by label: "Username", "Role", "Package", "Key",
    // "Device", "Last Login", "Member Since".
    AccountInfoRow* infoRow(const QString& label) const;
    QFileDialog* fileDialog() const { return m_fileDialog; }
    // Whether the two cards stand side by side.
    bool showsCardsInRow() const;

private:
    QWidget* buildSummaryCard();
    void refresh();
    void updateHeading();
    void openFileDialog();
    void setUploadingAvatar(bool uploading);
    // Runs on after the screen has gone: an upload under way is not dropped with the screen.
    static QCoro::Task<> upload(QString path, QString pickedToken, QPointer<AccountDetailView> view,
                                QPointer<const AppState> appState, Actions actions);
    // Whether the session with `pickedToken` is still the one in place: the store's, or without
    // a store the one last handed to the screen.
    static bool sessionStillOpen(const QString& pickedToken,
                                 const QPointer<AccountDetailView>& view,
                                 const QPointer<const AppState>& appState, bool hadStore);

    Data m_data;
    Actions m_actions;
    QPointer<const AppState> m_appState;
    bool m_uploadingAvatar = false;

    WorkspaceHeading* m_heading;
    QWidget* m_cards;
    QWidget* m_summary;
    AccountEditorCard* m_editor;
    AccountAvatar* m_avatar = nullptr;
    AccountButton* m_fileButton = nullptr;
    DSSpinner* m_uploadIndicator = nullptr;
    DSText* m_name = nullptr;
    DSBadge* m_roleBadge = nullptr;
    SensitiveField* m_emailField = nullptr;
    QList<AccountInfoRow*> m_rows;
    AccountButton* m_signOutButton = nullptr;
    QPointer<QFileDialog> m_fileDialog;
};
