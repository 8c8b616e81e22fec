/*
 * Runs the sign-in card, which switches between the name and password form and the code entry. The
 * name and password live in the store's session: typing writes them there through the actions, and
 * syncFromSession copies them back. The e-mail, the repeated password and the code stay in their
 * fields until submit or confirmCode passes them on. The store's challenge decides the face in
 * updateFace; its loading flag and the readiness rules decide the buttons in updateControls. The
 * registration fields and the code face are built on first use, so their pointers are null until
 * then.
 */
#include "LoginView.h"
#include "TextKey.h"

#include "AppLocalizer.h"
#include "AppState.h"
#include "DS.h"
#include "DSCardFrame.h"
#include "DSFont.h"
#include "DSIconButton.h"
#include "DSInputFrame.h"
#include "DSLabel.h"
#include "DSLinkButton.h"
#include "DSSegmentedControl.h"
#include "DSSymbolView.h"
#include "DSText.h"
#include "LoginCodeField.h"
#include "LoginPrimaryButton.h"
#include "LoginRules.h"
#include "PreferenceNotifier.h"
#include "ServiceConfig.h"
#include "ShellStyle.h"

#include <QCoro/QCoroTask>
#include <QDesktopServices>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>

namespace {

QLineEdit* makeInput(const char* objectName, QWidget* parent) {
    auto* input = new QLineEdit(parent);
    input->setObjectName(QLatin1String(objectName));
    input->setFont(DSFont::system(13));
    return input;
}

// A caption above its input.
QWidget* fieldBlock(QWidget* label, QWidget* input) {
    auto* block = new QWidget;
    auto* layout = new QVBoxLayout(block);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(label);
    layout->addWidget(input);
    return block;
}

DSLinkButton* textButton(const char* objectName, const char* title, const QFont& font,
                         const AdaptiveColor& color, QWidget* parent) {
    auto* button = new DSLinkButton(textKey(title), font, color, parent);
    button->setObjectName(QLatin1String(objectName));
    return button;
}

// The card's inner padding. The faces and the header row carry it themselves, so that the code
// face's glowing dot has room to glow beyond the text's edge.
constexpr int cardPadding = 28;

// The service's public pages live on the same origin as its API.
std::optional<QUrl> sitePage(const char* path) {
    // QUrl also accepts relative addresses as valid, so the scheme and the host are tested
    // separately: an origin lacking either gives no link instead of one that leads nowhere.
    QUrl url(QString::fromLatin1(ServiceConfig::origin) + QLatin1String(path));
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty())
        return std::nullopt;
    return url;
}

} // namespace

LoginView::LoginView(const AppState* appState, Actions actions, QWidget* parent)
    : QWidget(parent)
    , m_appState(appState)
    , m_actions(std::move(actions)) {
    setObjectName(QStringLiteral("loginView"));
    ShellStyle::setBackground(this, DS::bg());

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The card narrows with the window instead of scrolling sideways; Tab skips the page.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFocusPolicy(Qt::NoFocus);
    auto* rootLayout = new QVBoxLayout(this);
    rootLayout->setContentsMargins(0, 0, 0, 0);
    rootLayout->addWidget(scroll);

    auto* page = new QWidget;
    ShellStyle::setBackground(page, DS::bg());
    page->setMinimumHeight(620);
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(16, 40, 16, 40);
    pageLayout->setSpacing(0);
    scroll->setWidget(page);

    auto* cardContent = new QWidget;
    auto* cardLayout = new QVBoxLayout(cardContent);
    cardLayout->setContentsMargins(0, cardPadding, 0, cardPadding);
    cardLayout->setSpacing(24);
    auto* card = dsCard(cardContent, page);
    card->setObjectName(QStringLiteral("loginCard"));
    // At most 420 wide; narrower when the window is.
    card->setMaximumWidth(maximumCardWidth);
    card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Centred between two stretches that take only what the card leaves.
    auto* cardRow = new QHBoxLayout;
    cardRow->setSpacing(0);
    cardRow->addStretch(1);
    // The factor 1000 against 1 and 1 offers the card nearly the whole row until its maximum stops
    // it. In a row 1002 wide it is held at 420, and the remaining 582 are split into 291 on each
    // side.
    cardRow->addWidget(card, 1000);
    cardRow->addStretch(1);
    pageLayout->addStretch(1);
    pageLayout->addLayout(cardRow);
    pageLayout->addStretch(1);

    // Header row: the preferences button, on both faces.
    auto* header = new QHBoxLayout;
    header->setContentsMargins(cardPadding, 0, cardPadding, 0);
    header->addStretch(1);
    m_settingsButton =
        new DSIconButton(QStringLiteral("gearshape"), 13, DS::textSub(), cardContent);
    m_settingsButton->setObjectName(QStringLiteral("loginSettingsButton"));
    m_settingsButton->setCircle(DS::elevated(), DS::border(), 7);
    m_settingsButton->setHelpText(textKey(QT_TRANSLATE_NOOP("AppLocalizer", "Settings")));
    header->addWidget(m_settingsButton);
    cardLayout->addLayout(header);
    connect(m_settingsButton, &DSIconButton::clicked, this, &LoginView::settingsRequested);

    // One face at a time; the hidden one takes no room, so the card fits the face shown. The
    // code face is built when a code is first asked for: most starts never show it.
    m_cardLayout = cardLayout;
    m_formFace = buildFormFace();
    cardLayout->addWidget(m_formFace);

    // Connected only after the form face exists, because these slots use its widgets without a
    // null check.
    connect(m_appState, &AppState::sessionChanged, this, &LoginView::syncFromSession);
    connect(m_appState, &AppState::isLoadingChanged, this, &LoginView::updateControls);
    connect(m_appState, &AppState::authChallengeChanged, this, &LoginView::onChallengeChanged);
    connect(PreferenceNotifier::instance(), &PreferenceNotifier::languageChanged, this,
            &LoginView::retranslate);

    // A challenge already pending at construction counts as shown, so a later signal with the same
    // id refreshes the texts without clearing a typed code or moving the focus.
    if (const auto& challenge = m_appState->authChallenge())
        m_shownChallengeId = challenge->challengeId;
    applyMode();
    syncFromSession();
    updateFace();
    // ensureCodeFace orders the focus chain as well, but it runs only when a challenge is pending,
    // so an ordinary start needs this call.
    putSettingsFirstInTabOrder();
}

LoginView::~LoginView() = default;

AppLanguage LoginView::language() const {
    return AppLanguage::current();
}

// Builds the sign-in form and sets the members that applyMode, syncFromSession and updateControls
// rely on, so it must run before them. Texts that depend on the mode, such as the name's caption
// and the submit title, stay empty here until applyMode fills them in.
QWidget* LoginView::buildFormFace() {
    auto* face = new QWidget;
    face->setObjectName(QStringLiteral("loginFormFace"));
    auto* layout = new QVBoxLayout(face);
    layout->setContentsMargins(cardPadding, 0, cardPadding, 0);
    layout->setSpacing(24);

    // Brand row.
    auto* brand = new QHBoxLayout;
    brand->setSpacing(10);
    auto* mark = new DSSymbolView(QStringLiteral("curlybraces"), 20, DS::accentText(), face);
    mark->setBoxSize({40, 40});
    mark->setFill(DS::accent(), 12);
    auto* brandTitle = new DSText(QStringLiteral("trelvix"), DSText::Lookup::verbatim,
                                  DSFont::system(29, QFont::Bold), DS::textPrimary(), face);
    brand->addStretch(1);
    brand->addWidget(mark);
    brand->addWidget(brandTitle);
    brand->addStretch(1);
    layout->addLayout(brand);

    m_modePicker = new DSSegmentedControl(face);
    m_modePicker->setObjectName(QStringLiteral("loginModePicker"));
    m_modePicker->addSegment(QStringLiteral("signIn"),
                             textKey(QT_TRANSLATE_NOOP("AppLocalizer", "Đăng nhập")));
    m_modePicker->addSegment(QStringLiteral("register"),
                             textKey(QT_TRANSLATE_NOOP("AppLocalizer", "Đăng ký")));
    // Selected before the signal is connected, so the starting choice cannot run
    // setRegisteringByUser and its reset.
    m_modePicker->setSelection(QStringLiteral("signIn"));
    connect(m_modePicker, &DSSegmentedControl::selectionChanged, this,
            [this](const QString& value) { setRegisteringByUser(value == u"register"); });
    layout->addWidget(m_modePicker);

    // Fields column.
    auto* fields = new QVBoxLayout;
    fields->setSpacing(14);

    m_identifierLabel = new DSLabel(QString(), face);
    m_identifier = makeInput("loginIdentifier", face);
    m_identifier->setInputMethodHints(Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText);
    fields->addWidget(fieldBlock(m_identifierLabel, dsInputStyle(m_identifier)));

    // The eye sits inside the password's input row.
    auto* passwordRow = new QWidget(face);
    auto* passwordLayout = new QHBoxLayout(passwordRow);
    passwordLayout->setContentsMargins(0, 0, 0, 0);
    m_password = makeInput("loginPassword", passwordRow);
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setInputMethodHints(Qt::ImhSensitiveData | Qt::ImhNoPredictiveText |
                                    Qt::ImhNoAutoUppercase | Qt::ImhHiddenText);
    m_eyeButton = new DSIconButton(QStringLiteral("eye"), 14, DS::textSub(), passwordRow);
    m_eyeButton->setObjectName(QStringLiteral("loginEyeButton"));
    // Without a focus policy the eye leaves the caret in the password when clicked, and Tab passes
    // over it.
    m_eyeButton->setFocusPolicy(Qt::NoFocus);
    passwordLayout->addWidget(m_password, 1);
    passwordLayout->addWidget(m_eyeButton);
    fields->addWidget(
        fieldBlock(new DSLabel(textKey(QT_TRANSLATE_NOOP("AppLocalizer", "Password")), face),
                   dsInputStyle(passwordRow)));
    // Only the flag changes here; applyMode derives the echo mode, the symbol, the help text and
    // the placeholder from it.
    connect(m_eyeButton, &DSIconButton::clicked, this, [this] {
        m_showsPassword = !m_showsPassword;
        applyMode();
    });

    m_passwordRule = new DSText(
        textKey(QT_TRANSLATE_NOOP("AppLocalizer", "Mật khẩu dài 12–72 byte.")),
        DSText::Lookup::localized, DSFont::style(DSFont::TextStyle::caption), DS::textSub(), face);
    m_passwordRule->setWraps(true);
    fields->addWidget(m_passwordRule);
    layout->addLayout(fields);
    // The e-mail and the repeated password are built when the form first registers.
    m_fieldsLayout = fields;

    // Every change of the text writes the store, whoever made it: typing, pasting, or an assistive
    // tool setting it. The store's own edits come back through syncFromSession and are not written
    // back.
    connect(m_identifier, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!m_syncingFromSession && m_actions.setUsername)
            m_actions.setUsername(text);
    });
    connect(m_password, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!m_syncingFromSession && m_actions.setPassword)
            m_actions.setPassword(text);
    });
    // Return leads to submit even when the form is incomplete, unlike the button, which is
    // disabled until the form is ready. The store's own checks then answer.
    for (QLineEdit* input : {m_identifier, m_password})
        connect(input, &QLineEdit::returnPressed, this, &LoginView::submit);

    m_submitButton = new LoginPrimaryButton(face);
    m_submitButton->setObjectName(QStringLiteral("loginSubmit"));
    connect(m_submitButton, &LoginPrimaryButton::clicked, this, &LoginView::submit);
    layout->addWidget(m_submitButton);

    // Links to the service's public pages; one that cannot be built is left out.
    auto* links = new QHBoxLayout;
    links->setSpacing(16);
    links->addStretch(1);
    const auto addLink = [&](const char* objectName, const char* title,
                             const char* path) -> DSLinkButton* {
        const std::optional<QUrl> url = sitePage(path);
        if (!url)
            return nullptr;
        auto* link = textButton(objectName, title, DSFont::style(DSFont::TextStyle::caption),
                                DS::textSub(), face);
        link->setToolTip(url->toString());
        // The lambda keeps its own copy of the address, because the local optional is gone by the
        // time the link is clicked.
        connect(link, &DSLinkButton::clicked, this,
                [url = *url] { QDesktopServices::openUrl(url); });
        links->addWidget(link);
        return link;
    };
    // Either link member is null when its address could not be built.
    m_termsLink =
        addLink("loginTerms", QT_TRANSLATE_NOOP("AppLocalizer", "Terms of Service"), "/terms");
    m_privacyLink =
        addLink("loginPrivacy", QT_TRANSLATE_NOOP("AppLocalizer", "Privacy Policy"), "/privacy");
    links->addStretch(1);
    layout->addLayout(links);
    return face;
}

// Builds the code entry without the parts that depend on the challenge: updateFace fills in the
// title and the prompt and decides whether resending is offered. Called through ensureCodeFace,
// which keeps it to a single run.
QWidget* LoginView::buildCodeFace() {
    auto* face = new QWidget;
    face->setObjectName(QStringLiteral("loginCodeFace"));
    auto* layout = new QVBoxLayout(face);
    layout->setContentsMargins(cardPadding, 0, cardPadding, 0);
    layout->setSpacing(20);

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(10);
    auto* dot = new DSSymbolView(QString(), 0, DS::accentAlt(), face);
    dot->setObjectName(QStringLiteral("loginCodeDot"));
    dot->setBoxSize({8, 8});
    dot->setFill(DS::accentAlt(), 4);
    auto* glow = new QGraphicsDropShadowEffect(dot);
    glow->setOffset(0, 0);
    glow->setBlurRadius(12);
    glow->setColor(DS::accentAlt().color(0.8));
    dot->setGraphicsEffect(glow);
    // The effect stores a resolved colour, not an adaptive one, so the accent has to be read again
    // whenever the notifier calls back.
    PreferenceNotifier::watch(dot, [glow] { glow->setColor(DS::accentAlt().color(0.8)); });
    m_codeTitle = new DSText(QString(), DSText::Lookup::localized, DSFont::system(22, QFont::Bold),
                             DS::textPrimary(), face);
    m_codeTitle->setObjectName(QStringLiteral("loginCodeTitle"));
    titleRow->addWidget(dot, 0, Qt::AlignVCenter);
    titleRow->addWidget(m_codeTitle, 1);
    layout->addLayout(titleRow);

    // The looked-up prompt with the masked address appended as sent.
    m_codePrompt = new DSText(QString(), DSText::Lookup::verbatim,
                              DSFont::style(DSFont::TextStyle::subheadline), DS::textSub(), face);
    m_codePrompt->setObjectName(QStringLiteral("loginCodePrompt"));
    m_codePrompt->setWraps(true);
    layout->addWidget(m_codePrompt);

    m_code = new LoginCodeField(face);
    m_code->setObjectName(QStringLiteral("loginCode"));
    m_code->setFont(DSFont::system(24, QFont::Bold, DSFont::Design::monospaced));
    m_code->setPlaceholderText(QStringLiteral("000000"));
    m_code->setInputMethodHints(Qt::ImhPreferNumbers | Qt::ImhNoPredictiveText);
    layout->addWidget(fieldBlock(
        new DSLabel(textKey(QT_TRANSLATE_NOOP("AppLocalizer", "Mã xác thực 6 chữ số")), face),
        dsInputStyle(m_code)));
    connect(m_code, &QLineEdit::textChanged, this, &LoginView::updateControls);
    // Return sends the code as typed, ready or not (the store trims it); never twice at once.
    connect(m_code, &QLineEdit::returnPressed, this, [this] {
        if (!m_appState->isLoading())
            confirmCode();
    });

    layout->addWidget(new DSText(
        textKey(QT_TRANSLATE_NOOP("AppLocalizer", "Mã có hiệu lực trong 10 phút.")),
        DSText::Lookup::localized, DSFont::style(DSFont::TextStyle::caption), DS::textSub(), face));

    m_confirmButton = new LoginPrimaryButton(face);
    m_confirmButton->setObjectName(QStringLiteral("loginConfirmCode"));
    m_confirmButton->setTitleKey(textKey(QT_TRANSLATE_NOOP("AppLocalizer", "Xác nhận")));
    connect(m_confirmButton, &LoginPrimaryButton::clicked, this, &LoginView::confirmCode);
    layout->addWidget(m_confirmButton);

    auto* actions = new QHBoxLayout;
    QFont resendFont = DSFont::style(DSFont::TextStyle::caption);
    resendFont.setWeight(QFont::DemiBold);
    m_resendButton = textButton("loginResend", QT_TRANSLATE_NOOP("AppLocalizer", "Gửi lại mã"),
                                resendFont, DS::accentAlt(), face);
    QFont backFont = DSFont::style(DSFont::TextStyle::caption);
    backFont.setWeight(QFont::Medium);
    m_backButton = textButton("loginBack", QT_TRANSLATE_NOOP("AppLocalizer", "Quay lại đăng nhập"),
                              backFont, DS::textSub(), face);
    actions->addWidget(m_resendButton);
    actions->addStretch(1);
    actions->addWidget(m_backButton);
    layout->addLayout(actions);
    connect(m_resendButton, &DSLinkButton::clicked, this, &LoginView::resend);
    connect(m_backButton, &DSLinkButton::clicked, this, &LoginView::goBack);
    return face;
}

// Creates the e-mail and the repeated password on the first switch to registering; later calls
// return at once. Both are created together, so testing one pointer of the pair is enough
// elsewhere.
void LoginView::ensureRegistrationFields() {
    if (m_emailBlock)
        return;
    QWidget* face = m_formFace;
    m_email = makeInput("loginEmail", face);
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    m_email->setPlaceholderText(QStringLiteral("name@example.com"));
    m_emailBlock =
        fieldBlock(new DSLabel(textKey(QT_TRANSLATE_NOOP("AppLocalizer", "Email")), face),
                   dsInputStyle(m_email));
    m_confirmation = makeInput("loginConfirmation", face);
    m_confirmation->setEchoMode(QLineEdit::Password);
    // Takes over the password's hints, so that input methods treat the repeated password as the
    // same kind of hidden, sensitive text.
    m_confirmation->setInputMethodHints(m_password->inputMethodHints());
    m_confirmationBlock = fieldBlock(
        new DSLabel(textKey(QT_TRANSLATE_NOOP("AppLocalizer", "Retype New Password")), face),
        dsInputStyle(m_confirmation));
    // Under the name and under the password: the column reads name, e-mail, password, repeated
    // password, then the password rule.
    m_fieldsLayout->insertWidget(1, m_emailBlock);
    // The index counts the e-mail just inserted. The column starts as name, password, rule;
    // inserting at 1 gives name, e-mail, password, rule, so 3 falls between the password and the
    // rule. With the two calls swapped, the repeated password would end up below the rule.
    m_fieldsLayout->insertWidget(3, m_confirmationBlock);
    for (QLineEdit* input : {m_email, m_confirmation}) {
        // These texts are not part of the session, so a change only has the readiness worked out
        // again; submit reads them straight from the fields.
        connect(input, &QLineEdit::textChanged, this, &LoginView::updateControls);
        connect(input, &QLineEdit::returnPressed, this, &LoginView::submit);
    }
    // Tab takes them in the order they are read.
    QWidget::setTabOrder(m_identifier, m_email);
    // setTabOrder places its second widget directly behind its first, so the pairs have to run
    // from the top of the form downwards. The last pair brings the submit button behind the new
    // fields.
    QWidget::setTabOrder(m_email, m_password);
    QWidget::setTabOrder(m_password, m_confirmation);
    QWidget::setTabOrder(m_confirmation, m_submitButton);
}

// isHidden asks for the face's own flag, so the answer also holds while the window is not on
// screen, when isVisible would be false.
bool LoginView::isShowingCodeFace() const {
    return m_codeFace && !m_codeFace->isHidden();
}

void LoginView::ensureCodeFace() {
    if (m_codeFace)
        return;
    // Assigned once buildCodeFace has set all the face's widgets: updateControls takes a non-null
    // m_codeFace as proof that they exist.
    m_codeFace = buildCodeFace();
    // Hidden before it joins the card, so that it does not appear beneath the form; updateFace
    // shows it.
    m_codeFace->setVisible(false);
    m_cardLayout->addWidget(m_codeFace);
    // retranslate skips the code field while there is none, so a newly built one gets its
    // accessible name here.
    m_code->setAccessibleName(AppLocalizer::localized("Mã xác thực 6 chữ số", language()));
    // The new fields join the focus chain at the window's end: back after the form's.
    putSettingsFirstInTabOrder();
}

void LoginView::setRegisteringByUser(bool registering) {
    // applyMode sets the picker after m_registering has changed. If the picker reports that as a
    // new selection, the call ends here and neither the messages nor the password are cleared.
    if (registering == m_registering)
        return;
    m_registering = registering;
    // Switching modes starts the form afresh, keeping the name and the e-mail.
    if (m_actions.clearMessages)
        m_actions.clearMessages();
    // The password is cleared in the store, and syncFromSession empties the field when the session
    // change is reported. The repeated password is not in the session, so it is cleared directly.
    if (m_actions.setPassword)
        m_actions.setPassword(QString());
    if (m_confirmation)
        m_confirmation->clear();
    applyMode();
}

// Brings the form in line with m_registering and m_showsPassword, and may be called at any time
// after the form is built. It changes no session data, so callers that want a fresh form, such as
// setRegisteringByUser, clear it themselves.
void LoginView::applyMode() {
    m_modePicker->setSelection(m_registering ? QStringLiteral("register")
                                             : QStringLiteral("signIn"));
    if (m_registering)
        ensureRegistrationFields();
    if (m_emailBlock) {
        // Once built, the fields are hidden rather than deleted, so a typed e-mail is still there
        // after switching to sign-in and back.
        m_emailBlock->setVisible(m_registering);
        m_confirmationBlock->setVisible(m_registering);
    }
    m_passwordRule->setVisible(m_registering);
    m_password->setEchoMode(m_showsPassword ? QLineEdit::Normal : QLineEdit::Password);
    m_eyeButton->setSymbol(m_showsPassword ? QStringLiteral("eye.slash") : QStringLiteral("eye"));
    m_eyeButton->setHelpText(m_showsPassword
                                 ? textKey(QT_TRANSLATE_NOOP("AppLocalizer", "Ẩn mật khẩu"))
                                 : textKey(QT_TRANSLATE_NOOP("AppLocalizer", "Hiện mật khẩu")));
    m_identifierLabel->setText(
        m_registering ? textKey(QT_TRANSLATE_NOOP("AppLocalizer", "Username"))
                      : textKey(QT_TRANSLATE_NOOP("AppLocalizer", "Username hoặc email")));
    m_submitButton->setTitleKey(m_registering
                                    ? textKey(QT_TRANSLATE_NOOP("AppLocalizer", "Tạo tài khoản"))
                                    : textKey(QT_TRANSLATE_NOOP("AppLocalizer", "Đăng nhập")));
    // Has to follow the change of either flag, because the placeholders of the name and the
    // password depend on them.
    retranslate();
    updateControls();
}

// Copies the session's name and password into the fields. The inner block limits the syncing flag
// to the two setText calls; it is restored on leaving the block, so later typing reaches the store
// again.
void LoginView::syncFromSession() {
    const SessionState session = m_appState->session();
    {
        const QScopedValueRollback syncing(m_syncingFromSession, true);
        // setText moves the cursor to the end and drops the undo history. While the user types,
        // the store reports back the text already in the field, and skipping it keeps the cursor
        // in place.
        if (m_identifier->text() != session.username)
            m_identifier->setText(session.username);
        if (m_password->text() != session.password)
            m_password->setText(session.password);
    }
    updateControls();
}

// Shows the code face while a challenge is pending and the form otherwise, and fills in the texts
// that come from the challenge. It leaves the focus and the typed code alone, so retranslate can
// call it freely.
void LoginView::updateFace() {
    const auto& challenge = m_appState->authChallenge();
    if (challenge)
        ensureCodeFace();
    m_formFace->setVisible(!challenge);
    if (m_codeFace)
        m_codeFace->setVisible(challenge.has_value());
    if (challenge) {
        m_codeTitle->setText(challenge->twoFactorRequired
                                 ? textKey(QT_TRANSLATE_NOOP("AppLocalizer", "Xác minh hai bước"))
                                 : textKey(QT_TRANSLATE_NOOP("AppLocalizer", "Xác thực email")));
        // The prompt is a finished string joined from a translation and the address hint, so it
        // does not follow a language change by itself; retranslate calls this method to rebuild
        // it.
        m_codePrompt->setText(AppLocalizer::localized("Nhập mã đã gửi đến", language()) +
                              QLatin1Char(' ') + challenge->emailHint);
        // A new code can be requested only for an e-mail verification, not during two-step
        // sign-in.
        m_resendButton->setVisible(!challenge->twoFactorRequired);
    }
    updateControls();
}

// Tells a new challenge from an update of the one on screen by comparing ids, with no id standing
// for no challenge. A new or ended challenge clears the code and moves the focus; an update does
// neither.
void LoginView::onChallengeChanged() {
    const auto& challenge = m_appState->authChallenge();
    const std::optional<QString> id =
        challenge ? std::optional<QString>(challenge->challengeId) : std::nullopt;
    // With the same id, say after a change of the address hint alone, only the texts are
    // refreshed, and a half-typed code survives.
    if (id == m_shownChallengeId) {
        updateFace();
        return;
    }
    m_shownChallengeId = id;
    if (m_code)
        m_code->clear();
    // Back to the sign-in form, with the registered name filled in. The mode changes without the
    // reset of a switch by the user, so the message of an accepted e-mail code reaches the alert.
    if (!challenge && m_registering) {
        m_registering = false;
        applyMode();
    }
    updateFace();
    // Comes after updateFace, which builds the code field if there is none yet and shows the face
    // that is to take the focus.
    setFocusedField(challenge ? Field::code : Field::identifier);
}

// Works out the enabled, loading and ready states afresh from the store and the fields, so it can
// be called after any change and in any order.
void LoginView::updateControls() {
    const bool loading = m_appState->isLoading();
    const SessionState& session = m_appState->session();
    // The name and password are read from the session, the other two from their fields, where a
    // field not yet built counts as empty. With a name and a password but no e-mail, signing in is
    // ready at opacity 1.0, while registering is not and is drawn at 0.55.
    const bool formReady = LoginRules::isFormReady(
        m_registering, session.username, session.password, m_email ? m_email->text() : QString(),
        m_confirmation ? m_confirmation->text() : QString());
    m_modePicker->setEnabled(!loading);
    m_submitButton->setLoading(loading);
    m_submitButton->setReady(formReady);
    // Readiness and the enabled state part ways while loading: a complete form keeps its full
    // opacity but cannot be clicked.
    m_submitButton->setEnabled(!loading && formReady);

    if (!m_codeFace)
        return;
    const bool codeReady = LoginRules::isCodeReady(m_code->text());
    m_confirmButton->setLoading(loading);
    m_confirmButton->setReady(codeReady);
    m_confirmButton->setEnabled(!loading && codeReady);
    m_resendButton->setEnabled(!loading);
    m_backButton->setEnabled(!loading);
}

void LoginView::submit() {
    // The button is disabled while loading, but Return in a field still arrives here, so the flag
    // is tested again to prevent a second request.
    if (m_appState->isLoading())
        return;
    if (m_registering) {
        if (!m_actions.registerAccount)
            return;
        const SessionState& session = m_appState->session();
        QCoro::Task<> registration =
            m_actions.registerAccount({.username = session.username,
                                       .email = m_email->text(),
                                       .password = session.password,
                                       .confirmation = m_confirmation->text()});
        // With the view as context, the callback does not run if the view is destroyed before the
        // task ends. The repeated password is dropped only when registration has led to a
        // challenge; after a refused attempt it stays for correction.
        QCoro::connect(std::move(registration), this, [this] {
            if (m_appState->authChallenge())
                m_confirmation->clear();
        });
    } else if (m_actions.signIn) {
        // The callback is empty because the outcome reaches the view through the store's signals.
        QCoro::connect(m_actions.signIn(), this, [] {});
    }
}

// Sends the code as typed and tests neither its length nor the loading flag. The button is
// disabled in both cases, and the Return handler tests the flag, so a new caller has to do the
// same.
void LoginView::confirmCode() {
    if (m_actions.submitCode)
        QCoro::connect(m_actions.submitCode(m_code->text()), this, [] {});
}

void LoginView::resend() {
    if (m_actions.resendCode)
        QCoro::connect(m_actions.resendCode(), this, [] {});
}

// Leaves the code entry. The steps after cancel repeat what onChallengeChanged does when a
// challenge ends, so the view returns to sign-in mode with an empty code field without relying on
// that signal.
void LoginView::goBack() {
    if (m_actions.cancel)
        m_actions.cancel();
    m_registering = false;
    applyMode();
    if (m_code)
        m_code->clear();
}

// Moves the focus to the named field. The e-mail, the repeated password and the code may not be
// built yet; a request for one of them is then ignored.
void LoginView::setFocusedField(Field field) {
    QWidget* target = nullptr;
    switch (field) {
    case Field::identifier:
        target = m_identifier;
        break;
    case Field::email:
        target = m_email;
        break;
    case Field::password:
        target = m_password;
        break;
    case Field::confirmation:
        target = m_confirmation;
        break;
    case Field::code:
        target = m_code;
        break;
    }
    if (target)
        target->setFocus(Qt::OtherFocusReason);
}

void LoginView::putSettingsFirstInTabOrder() {
    // Tab follows the card from its top: the preferences button above the face comes first, the
    // others keep their order after it.
    QList<QWidget*> stops;
    // The focus chain is a ring through the whole window, so the walk ends on coming back to this
    // view. The stops are gathered first because setTabOrder relinks the very chain being walked.
    for (QWidget* widget = nextInFocusChain(); widget && widget != this;
         widget = widget->nextInFocusChain()) {
        // Visibility is not tested, so the fields of a hidden face keep their place for when it is
        // shown. The eye has no Tab focus and is left out.
        if (widget != m_settingsButton && isAncestorOf(widget) &&
            (widget->focusPolicy() & Qt::TabFocus))
            stops.append(widget);
    }
    QWidget* previous = m_settingsButton;
    // Each stop is tied to the one before it: with name, password and submit the order becomes
    // preferences, name, password, submit.
    for (QWidget* stop : std::as_const(stops)) {
        QWidget::setTabOrder(previous, stop);
        previous = stop;
    }
}

// Sets again the texts that are stored as finished strings: placeholders, accessible names and the
// code prompt. Runs on a change of language and at the end of applyMode.
void LoginView::retranslate() {
    const AppLanguage language = this->language();
    m_modePicker->setAccessibleName(AppLocalizer::localized("Tài khoản", language));
    const QString identifier = m_registering
                                   ? AppLocalizer::localized("Username", language)
                                   : AppLocalizer::localized("Username hoặc email", language);
    m_identifier->setPlaceholderText(identifier);
    m_identifier->setAccessibleName(identifier);
    m_password->setAccessibleName(AppLocalizer::localized("Password", language));
    // The row of dots is used only when signing in with the password hidden; while it is shown in
    // clear, or while registering, the word appears instead.
    if (m_showsPassword || m_registering)
        m_password->setPlaceholderText(AppLocalizer::localized("Password", language));
    else
        m_password->setPlaceholderText(QStringLiteral("••••••••"));
    if (m_email) {
        m_email->setAccessibleName(AppLocalizer::localized("Email", language));
        m_confirmation->setPlaceholderText(
            AppLocalizer::localized("Retype New Password", language));
        m_confirmation->setAccessibleName(m_confirmation->placeholderText());
    }
    if (m_code)
        m_code->setAccessibleName(AppLocalizer::localized("Mã xác thực 6 chữ số", language));
    // Rebuilds the prompt in the new language. When a challenge is pending at construction, this
    // call, reached through applyMode, is also the one that first builds the code face.
    if (m_appState->authChallenge())
        updateFace();
}
