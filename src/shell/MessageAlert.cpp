#include "MessageAlert.h"

#include "AppLocalizer.h"
#include "AppState.h"
#include "DSAlertBox.h"
#include "PreferenceNotifier.h"
#include "ShellPreferences.h"

#include <QMessageBox>
#include <QPushButton>

MessageAlert::MessageAlert(AppState* appState, QWidget* window)
    : m_appState(appState)
    , m_window(window) {}

MessageAlert::~MessageAlert() {
    if (m_box) {
        m_box->disconnect();
        m_box->deleteLater();
    }
}

QMessageBox* MessageAlert::box() const {
    return m_shown ? m_box : nullptr;
}

QString MessageAlert::title(const std::optional<QString>& errorMessage) {
    const AppLanguage language = ShellPreferences::viewLanguage();
    return errorMessage ? AppLocalizer::localized("Lỗi", language)
                        : AppLocalizer::localized("Thành công", language);
}

QString MessageAlert::message(const std::optional<QString>& errorMessage,
                              const std::optional<QString>& successMessage) {
    const QString text = errorMessage.value_or(successMessage.value_or(QString()));
    if (text.size() <= maxMessageLength)
        return text;
    qsizetype cut = maxMessageLength - 1;
    // Never half of a character written as two code units.
    if (text.at(cut - 1).isHighSurrogate())
        --cut;
    while (cut > 0 && text.at(cut - 1).isSpace())
        --cut;
    return text.left(cut) + u'…';
}

void MessageAlert::prepare() {
    if (m_box)
        return;
    m_shown = false;
    m_box = new DSAlertBox(m_window);
    m_box->setObjectName(QStringLiteral("messageAlert"));
    m_box->setStandardButtons(QMessageBox::Ok);
    m_box->setEscapeButton(QMessageBox::Ok);
    QAbstractButton* ok = m_box->button(QMessageBox::Ok);
    ok->setProperty("dsRole", QStringLiteral("primary"));
    ok->setText(QStringLiteral("OK"));
    ok->setIcon(QIcon());
    // Any way of closing it, the button, Escape or the window's close box, clears both texts.
    QObject::connect(m_box, &QMessageBox::finished, m_box, [this] {
        if (m_shown)
            dismiss();
    });
    // The title follows a change of language while the alert is shown (a hidden one is left
    // alone).
    QObject::connect(PreferenceNotifier::instance(), &PreferenceNotifier::languageChanged, m_box,
                     [this] {
                         if (m_shown)
                             update();
                     });
}

void MessageAlert::update() {
    const std::optional<QString> error = m_appState->errorMessage();
    const std::optional<QString> success = m_appState->successMessage();
    if (!error && !success) {
        // Closed by the texts going (another window's alert, or the store): kept for the next.
        if (m_shown && m_box) {
            m_shown = false;
            m_box->close();
        }
        return;
    }
    prepare();
    m_box->setTexts(title(error), message(error, success));
    if (!m_shown) {
        m_shown = true;
        m_box->open();
    }
}

void MessageAlert::dismiss() {
    m_shown = false;
    m_appState->setErrorMessage(std::nullopt);
    m_appState->setSuccessMessage(std::nullopt);
}
