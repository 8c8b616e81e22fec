/*
 * Shows the account in a summary card beside an editor card, and sends a picked picture on its
 * way. New data comes in through setData(), is kept in m_data and is spread over both cards by
 * refresh(). The name shown in the summary is the editor's unsaved draft, so an edit there runs
 * refresh() as well. An upload runs as a coroutine that can outlast the widget, so it works on
 * copies and guarded pointers and checks the session again before it sends. Both cards must exist
 * before refresh() or updateHeading() is called.
 */
#include "AccountDetailView.h"

#include "AccountAvatar.h"
#include "AccountButton.h"
#include "AccountDetailText.h"
#include "AccountDivider.h"
#include "AccountEditorCard.h"
#include "AccountInfoRow.h"
#include "AccountText.h"
#include "AppLocalizer.h"
#include "AppState.h"
#include "AvatarDecodedPictures.h"
#include "AvatarPictureDecoder.h"
#include "AvatarUpload.h"
#include "DS.h"
#include "DSBadge.h"
#include "DSCardFrame.h"
#include "DSFitLayout.h"
#include "DSFont.h"
#include "DSSpinner.h"
#include "DSText.h"
#include "NumberDisplay.h"
#include "PreferenceNotifier.h"
#include "SensitiveField.h"
#include "WorkspaceHeading.h"

#include <QCoro/QCoroFuture>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace {

using AccountText::key;

// Holds a card at a fixed ideal width, so that the two cards stand side by side exactly when the
// summary's 300, the spacing and the editor's least 340 fit. The card is placed by hand rather
// than by a layout, so that stretches inside it do not make the slot claim spare width.
class CardSlot : public QWidget {
public:
    // The slot becomes the card's parent and so its owner. The height-for-width flag has to be set
    // on the policy too, since the policy is what a layout item consults.
    CardSlot(QWidget* card, int idealWidth, QSizePolicy::Policy horizontal)
        : m_card(card)
        , m_idealWidth(idealWidth) {
        card->setParent(this);
        QSizePolicy policy(horizontal, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    QSize sizeHint() const override { return {m_idealWidth, heightForWidth(m_idealWidth)}; }
    // A minimum width of 0 lets a narrow window squeeze the slot below its ideal width, while the
    // minimum height stays the one needed at the ideal width.
    QSize minimumSizeHint() const override { return {0, heightForWidth(m_idealWidth)}; }
    bool hasHeightForWidth() const override { return true; }
    // QWidget answers -1 when its layout has no height for width, and then the height of the
    // card's size hint is taken. Either result is raised to the card's minimum height, so the slot
    // does not cut the card off.
    int heightForWidth(int width) const override {
        const int height = m_card->heightForWidth(width);
        return std::max(height >= 0 ? height : m_card->sizeHint().height(),
                        m_card->minimumSizeHint().height());
    }

protected:
    void resizeEvent(QResizeEvent*) override { m_card->setGeometry(rect()); }
    bool event(QEvent* event) override {
        // The card's content changed its size: ask the cards' layout again.
        if (event->type() == QEvent::LayoutRequest)
            updateGeometry();
        return QWidget::event(event);
    }

private:
    QWidget* m_card;
    int m_idealWidth;
};

// Side by side the cards need 300 + 20 + 340 = 660.
constexpr int summaryWidth = 300;
constexpr int editorMinimumWidth = 340;
constexpr int cardSpacing = 20;

// refresh() matches its values to these labels by position, so adding, removing or moving a label
// needs the same change there. The macro only marks the texts for translation; the array holds the
// source strings.
const char* const rowLabels[] = {QT_TRANSLATE_NOOP("AppLocalizer", "Username"),
                                 QT_TRANSLATE_NOOP("AppLocalizer", "Role"),
                                 QT_TRANSLATE_NOOP("AppLocalizer", "Package"),
                                 QT_TRANSLATE_NOOP("AppLocalizer", "Key"),
                                 QT_TRANSLATE_NOOP("AppLocalizer", "Device"),
                                 QT_TRANSLATE_NOOP("AppLocalizer", "Last Login"),
                                 QT_TRANSLATE_NOOP("AppLocalizer", "Member Since")};

} // namespace

AccountDetailView::AccountDetailView(AccountDetailTab tab, const Data& data, Actions actions,
                                     const AppState* appState, QWidget* parent)
    : WorkspacePage(parent)
    , m_data(data)
    , m_actions(std::move(actions))
    , m_appState(appState) {
    setObjectName(QStringLiteral("accountDetailView"));
    m_heading = new WorkspaceHeading(QString(), QString());
    addWidget(m_heading);

    m_summary = buildSummaryCard();
    // The member is passed because the constructor's parameter has been moved from. The editor
    // gets its own copy, as this class still needs the actions for sign-out and uploads.
    m_editor = new AccountEditorCard(tab, appState, m_actions);
    m_cards = new QWidget;
    m_cards->setObjectName(QStringLiteral("accountCards"));
    auto* cards = new DSFitLayout(m_cards);
    cards->setRowSpacing(cardSpacing);
    cards->setColumnSpacing(cardSpacing);
    cards->setRowAlignment(Qt::AlignTop);
    cards->addWidget(new CardSlot(m_summary, summaryWidth, QSizePolicy::Preferred));
    cards->addWidget(new CardSlot(m_editor, editorMinimumWidth, QSizePolicy::Expanding));
    m_cards->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    addWidget(m_cards);

    connect(m_editor, &AccountEditorCard::selectedTabChanged, this,
            &AccountDetailView::updateHeading);
    // A full refresh for each edit of the name keeps the summary in step with the draft. It does
    // not loop, since refresh() leaves the drafts in the editor alone.
    connect(m_editor, &AccountEditorCard::fullNameChanged, this, &AccountDetailView::refresh);
    // The counts are written in the interface language.
    connect(PreferenceNotifier::instance(), &PreferenceNotifier::languageChanged, this,
            &AccountDetailView::refresh);

    // The drafts start from the account as given; later only a change of account re-seeds them.
    m_editor->setProfileDrafts(data.user ? data.user->email : QString(),
                               data.user ? data.user->full_name.toString() : QString());
    // The editor signals a tab only when it changes, so the heading for the first one has to be
    // set here.
    updateHeading();
    refresh();
}

// Builds the card with empty texts, which refresh() fills in later. The widgets stand on screen in
// the order in which they are added here.
QWidget* AccountDetailView::buildSummaryCard() {
    auto* card = new DSCardFrame;
    card->setObjectName(QStringLiteral("accountSummaryCard"));
    // Relies on DSCardFrame bringing a QVBoxLayout of its own; for another kind of layout the cast
    // gives null.
    auto* column = qobject_cast<QVBoxLayout*>(card->layout());
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(18);

    // Avatar and its file control.
    auto* avatarBlock = new QVBoxLayout;
    avatarBlock->setSpacing(10);
    avatarBlock->setContentsMargins(0, 4, 0, 0);
    m_avatar =
        new AccountAvatar(QString(), QString(), std::nullopt, std::nullopt, 112, true, true, card);
    m_avatar->setObjectName(QStringLiteral("accountAvatar"));
    avatarBlock->addWidget(m_avatar, 0, Qt::AlignHCenter);
    auto* controls = new QHBoxLayout;
    controls->setSpacing(8);
    m_fileButton = new AccountButton(key(QT_TRANSLATE_NOOP("AppLocalizer", "File")),
                                     AccountButton::Style::control, QStringLiteral("folder"), card);
    m_fileButton->setObjectName(QStringLiteral("avatarFileButton"));
    m_uploadIndicator = new DSSpinner(12, card);
    m_uploadIndicator->setObjectName(QStringLiteral("avatarUploadIndicator"));
    // Stays hidden until setUploadingAvatar(true) shows it.
    m_uploadIndicator->hide();
    controls->addStretch(1);
    controls->addWidget(m_fileButton);
    controls->addWidget(m_uploadIndicator);
    controls->addStretch(1);
    avatarBlock->addLayout(controls);
    column->addLayout(avatarBlock);
    connect(m_fileButton, &AccountButton::clicked, this, &AccountDetailView::openFileDialog);

    // Name and role.
    auto* identity = new QVBoxLayout;
    identity->setSpacing(6);
    // Verbatim, because a person's name must not be looked up as a translation key.
    m_name = new DSText(QString(), DSText::Lookup::verbatim,
                        DSFont::system(20, QFont::Bold, DSFont::Design::rounded), DS::textPrimary(),
                        card);
    m_name->setObjectName(QStringLiteral("accountDisplayName"));
    m_name->setWraps(true);
    m_name->setAlignment(Qt::AlignCenter);
    m_roleBadge = new DSBadge(QString(), DS::accent(), card);
    m_roleBadge->setObjectName(QStringLiteral("accountRoleBadge"));
    identity->addWidget(m_name);
    identity->addWidget(m_roleBadge, 0, Qt::AlignHCenter);
    column->addLayout(identity);

    column->addWidget(new AccountDivider(card));

    // Details.
    auto* details = new QVBoxLayout;
    details->setSpacing(12);
    details->addWidget(new DSText(key(QT_TRANSLATE_NOOP("AppLocalizer", "Details")),
                                  DSText::Lookup::localized, DSFont::system(15, QFont::Bold),
                                  DS::textPrimary(), card));
    // The rows enter m_rows in label order. The e-mail field is placed among them on screen but
    // kept out of the list, so it does not shift the positions refresh() counts on.
    for (const char* label : rowLabels) {
        auto* row = new AccountInfoRow(key(label), QString(), card);
        m_rows.append(row);
        details->addWidget(row);
        // The e-mail, a secret field, comes second.
        if (m_rows.size() == 1) {
            m_emailField = new SensitiveField(key(QT_TRANSLATE_NOOP("AppLocalizer", "Email")),
                                              QString(), card);
            m_emailField->setObjectName(QStringLiteral("accountEmailField"));
            details->addWidget(m_emailField);
        }
    }
    column->addLayout(details);

    // Sign-out, at once and without a question.
    m_signOutButton = new AccountButton(key(QT_TRANSLATE_NOOP("AppLocalizer", "Đăng xuất")),
                                        AccountButton::Style::signOut, {}, card);
    m_signOutButton->setObjectName(QStringLiteral("accountSignOut"));
    column->addWidget(m_signOutButton);
    // Without a logout action the press does nothing.
    connect(m_signOutButton, &AccountButton::clicked, this, [this] {
        if (m_actions.logout)
            m_actions.logout();
    });
    return card;
}

void AccountDetailView::setData(const Data& data) {
    // Another account (or the first one) replaces unsaved edits; the same account reloaded, or
    // refreshed after an upload, keeps them. An account going away changes nothing.
    const bool accountChanged = data.user && (!m_data.user || m_data.user->id != data.user->id);
    // Replaced only after the comparison above, which needs the previous account. An account that
    // goes away and then comes back counts as changed, because the data in between had no user, so
    // its drafts are seeded again.
    m_data = data;
    if (accountChanged)
        m_editor->setProfileDrafts(m_data.user->email, m_data.user->full_name.toString());
    // Comes after the seeding, because the name shown is read back from the draft.
    refresh();
}

AccountDetailTab AccountDetailView::selectedTab() const {
    return m_editor->selectedTab();
}

QString AccountDetailView::email() const {
    return m_editor->email();
}

QString AccountDetailView::fullName() const {
    return m_editor->fullName();
}

// Follows the draft and not the saved name, so it changes while the user types. A draft of nothing
// but spaces shows the user name.
QString AccountDetailView::displayName() const {
    return AccountDetailText::displayName(
        m_editor->fullName(), m_data.user ? m_data.user->username : m_data.session.username);
}

QString AccountDetailView::roleText() const {
    return AccountDetailText::roleText(m_data.user ? m_data.user->role : m_data.session.role);
}

// Gives null for a label that no row has. The e-mail is not found here, as its field is not in
// m_rows.
AccountInfoRow* AccountDetailView::infoRow(const QString& label) const {
    for (AccountInfoRow* row : m_rows) {
        if (row->label() == label)
            return row;
    }
    return nullptr;
}

// The cast relies on the constructor having given m_cards a DSFitLayout.
bool AccountDetailView::showsCardsInRow() const {
    auto* layout = static_cast<DSFitLayout*>(m_cards->layout());
    return layout->isRow();
}

// Writes the whole of m_data into both cards, so it can be called after any change without knowing
// what changed. Until an account is loaded, the user name and the role come from the session and
// the counts from the summary. The drafts are not written, so unsaved edits survive.
void AccountDetailView::refresh() {
    const std::optional<AdminUser>& user = m_data.user;
    const QString username = user ? user->username : m_data.session.username;
    const QString role = user ? user->role : m_data.session.role;

    m_avatar->setUsername(username);
    m_avatar->setRole(role);
    m_avatar->setAvatarURL(user ? std::optional<QString>(user->avatar_url) : std::nullopt);
    m_avatar->setAvatarData(m_data.avatarData);

    m_name->setText(displayName());
    m_roleBadge->setText(roleText());
    // The colour depends on the raw role, exactly "admin", and not on the text the badge shows.
    m_roleBadge->setColor(role == u"admin" ? DS::warning() : DS::accent());

    m_emailField->setValue(user ? user->email : QString());
    using AccountDetailText::prettyDate;
    using AccountDetailText::quotaText;
    // In the order of rowLabels. Without an account the limits are unknown and 0 is passed for
    // them, which quotaText() writes as "∞"; the two dates are then a dash.
    const QString values[] = {
        username,
        role,
        user ? quotaText(user->used_packages, user->max_packages)
             : quotaText(m_data.summary.packageCount, 0),
        user ? quotaText(user->used_keys, user->max_keys) : quotaText(m_data.summary.keyCount, 0),
        NumberDisplay::format(user ? user->used_devices : m_data.summary.activeDeviceCount),
        user ? prettyDate(user->last_login_at.toString()) : QStringLiteral("\u2014"),
        user ? prettyDate(user->created_at.toString()) : QStringLiteral("\u2014"),
    };
    // The bound is the number of rows, so the array must hold at least one value for each label.
    for (int i = 0; i < m_rows.size(); ++i)
        m_rows[i]->setValue(values[i]);

    m_editor->setUsername(username);
    // Without an account both saved values are empty optionals, and discarding in the editor then
    // clears the fields.
    m_editor->setSavedProfile(user ? std::optional<QString>(user->email) : std::nullopt,
                              user ? std::optional<QString>(user->full_name.toString())
                                   : std::nullopt);
}

void AccountDetailView::updateHeading() {
    if (m_editor->selectedTab() == AccountDetailTab::security) {
        m_heading->setTitle(key(QT_TRANSLATE_NOOP("AppLocalizer", "Security")));
        m_heading->setSubtitle(
            key(QT_TRANSLATE_NOOP("AppLocalizer", "Protect your account and sign-in.")));
    } else {
        m_heading->setTitle(key(QT_TRANSLATE_NOOP("AppLocalizer", "Thông tin tài khoản")));
        m_heading->setSubtitle(
            key(QT_TRANSLATE_NOOP("AppLocalizer", "Manage your profile and account details.")));
    }
}

void AccountDetailView::openFileDialog() {
    if (m_uploadingAvatar)
        return;
    // The dialog deletes itself when closed, which sets the guarded pointer back to null. The next
    // press thus builds a new one, with its texts in the language of that moment, while a dialog
    // still open is used again.
    if (!m_fileDialog) {
        auto* dialog = new QFileDialog(this, AppLocalizer::localized("Chọn ảnh đại diện"));
        dialog->setObjectName(QStringLiteral("avatarFileDialog"));
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setFileMode(QFileDialog::ExistingFile);
        // Qt reads the patterns from between the parentheses, separated by spaces; the word before
        // them is what the user sees.
        dialog->setNameFilter(AppLocalizer::localized("Ảnh") + QStringLiteral(" (") +
                              AvatarUpload::readablePatterns().join(QLatin1Char(' ')) +
                              QLatin1Char(')'));
        // The Pictures folder, else the home folder: never the folder the process runs in.
        const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        dialog->setDirectory(!pictures.isEmpty() && QDir(pictures).exists() ? pictures
                                                                            : QDir::homePath());
        connect(dialog, &QFileDialog::fileSelected, this, &AccountDetailView::uploadFile);
        m_fileDialog = dialog;
    }
    // Window-modal without a nested event loop.
    m_fileDialog->open();
}

void AccountDetailView::uploadFile(const QString& path) {
    // One upload at a time: a later pick could otherwise finish first and be overwritten by the
    // older picture.
    if (m_uploadingAvatar || path.isEmpty())
        return;
    // Set before the coroutine starts, so that a second pick is turned away at once. upload()
    // takes it back at each of its returns, provided the screen still exists.
    setUploadingAvatar(true);
    // The picture belongs to the session it was picked in.
    const QString token =
        m_appState ? m_appState->session().bearerToken : m_data.session.bearerToken;
    // The call already runs the coroutine up to its first wait. The actions are copied into it, so
    // they stay usable after this object is gone.
    QCoro::Task<> task = upload(path, token, this, m_appState, m_actions);
    // Nothing waits for the result, hence the empty continuation: upload() reports refusals and
    // resets the screen itself.
    QCoro::connect(std::move(task), this, [] {});
}

// With a store, the session counts as ended when the store is gone or holds another token. Without
// one, the token last given to the screen decides, and a screen that has gone counts as still
// open, so that closing it does not stop the upload.
bool AccountDetailView::sessionStillOpen(const QString& pickedToken,
                                         const QPointer<AccountDetailView>& view,
                                         const QPointer<const AppState>& appState, bool hadStore) {
    if (hadStore)
        return appState && appState->session().bearerToken == pickedToken;
    return !view || view->m_data.session.bearerToken == pickedToken;
}

// Static and with parameters by value, since the coroutine's frame must own what it uses after a
// wait; a reference or the object itself could be gone by then. After each wait the view is tested
// again before it is touched.
QCoro::Task<> AccountDetailView::upload(QString path, QString pickedToken,
                                        QPointer<AccountDetailView> view,
                                        QPointer<const AppState> appState, Actions actions) {
    // Noted before the first wait, because later a null pointer could mean either that the store
    // was destroyed or that there never was one, and sessionStillOpen() treats the two
    // differently.
    const bool hadStore = !appState.isNull();
    // Reading, decoding and writing a large photo takes far longer than a frame: done on the
    // picture threads, which also decode it the way the avatar views draw it.
    const int previewSide = AvatarPictureDecoder::neededSide();
    AvatarUpload::allowLargePictures();
    QFuture<AvatarUpload::Prepared> preparing = QtConcurrent::run(
        AvatarPictureDecoder::threadPool(), &AvatarUpload::prepare, path, previewSide);
    // The event loop goes on while the worker prepares the picture. The coroutine resumes on the
    // thread it was started from, the GUI thread, so the code below may use widgets.
    const AvatarUpload::Prepared prepared = co_await preparing;
    // Signed out, or signed in again (perhaps as someone else), while the picture was being
    // prepared: it is not sent with another session's token, and nothing is said about it.
    if (!sessionStillOpen(pickedToken, view, appState, hadStore)) {
        if (view)
            view->setUploadingAvatar(false);
        co_return;
    }
    // Without upload data the file was refused. The reason is reported only if there is a text for
    // it, the store is still alive and a report action is set; the file control is released in
    // either case.
    if (!prepared.upload) {
        const char* reason = AvatarUpload::refusalText(prepared.refusal);
        if (reason && appState && actions.reportError)
            actions.reportError(AppLocalizer::localized(reason));
        if (view)
            view->setUploadingAvatar(false);
        co_return;
    }
    // The views that draw the uploaded bytes find them decoded.
    if (!prepared.preview.isNull())
        AvatarDecodedPictures::shared().remember(prepared.upload->data, previewSide,
                                                 prepared.preview);
    // The view is not asked for here, so the picture is sent even if the screen has closed in the
    // meantime. The bool that comes back is not used.
    if (actions.uploadAvatar) {
        QCoro::Task<bool> sending = actions.uploadAvatar(prepared.form);
        co_await std::move(sending);
    }
    if (view)
        view->setUploadingAvatar(false);
}

// Flag and widgets change together. The disabled button stops presses, while the flag also stops
// direct calls of uploadFile() and a pick from a dialog that is still open.
void AccountDetailView::setUploadingAvatar(bool uploading) {
    m_uploadingAvatar = uploading;
    m_fileButton->setEnabled(!uploading);
    m_uploadIndicator->setVisible(uploading);
}
