/*
 * Wraps a hidden-text line edit under a caption and relays its signals, so owners need not reach
 * into the edit. The label is kept as a lookup key and looked up again on each refresh().
 */
#include "AccountSecureField.h"

#include "AppLocalizer.h"
#include "DSFont.h"
#include "DSInputFrame.h"
#include "DSLabel.h"
#include "PreferenceNotifier.h"

#include <QLineEdit>
#include <QVBoxLayout>

AccountSecureField::AccountSecureField(const QString& label, QWidget* parent)
    : QWidget(parent)
    , m_label(label) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    m_edit = new QLineEdit;
    m_edit->setFont(DSFont::system(13));
    m_edit->setEchoMode(QLineEdit::Password);
    // This call replaces the whole set of hints, including those the password echo mode put there,
    // so they are listed in full.
    m_edit->setInputMethodHints(Qt::ImhSensitiveData | Qt::ImhNoPredictiveText |
                                Qt::ImhNoAutoUppercase | Qt::ImhHiddenText);
    layout->addWidget(new DSLabel(label, this));
    layout->addWidget(dsInputStyle(m_edit));
    // Also fires when setText() changes the text, so an owner that mirrors the text sees
    // programmatic clearing too.
    connect(m_edit, &QLineEdit::textChanged, this, &AccountSecureField::textChanged);
    connect(m_edit, &QLineEdit::returnPressed, this, &AccountSecureField::returnPressed);
    PreferenceNotifier::watch(this, [this] { refresh(); });
    refresh();
}

QString AccountSecureField::text() const {
    return m_edit->text();
}

void AccountSecureField::setText(const QString& text) {
    // Setting an equal text would still move the cursor and drop the undo history.
    if (m_edit->text() != text)
        m_edit->setText(text);
}

void AccountSecureField::refresh() {
    m_edit->setPlaceholderText(AppLocalizer::localized(m_label));
    m_edit->setAccessibleName(m_edit->placeholderText());
}
