/*
 * Holds the secret in m_value and passes it to the text widget on reveal, or to the clipboard on
 * copy. Two independent flags drive the look: m_revealed, changed through setRevealed(), and
 * m_copied, changed through setCopied(). Each setter ignores a repeated value, then updates the
 * buttons through refresh() and emits its signal last, so listeners see a finished state. The
 * confirmation timer runs while the field is visible; the show and hide events start and stop it.
 */
#include "SensitiveField.h"

#include "DS.h"
#include "DSCardFrame.h"
#include "DSFont.h"
#include "DSIconButton.h"
#include "DSLabel.h"
#include "DSSelectableText.h"
#include "MaskedValue.h"
#include "OneShotTimer.h"
#include "SecretClipboard.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

SensitiveField::SensitiveField(const QString& label, const QString& value, QWidget* parent)
    : QWidget(parent)
    , m_label(label)
    , m_value(value) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_caption = new DSLabel(label);
    column->addWidget(m_caption);

    auto* row = new QWidget;
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(12, 12, 12, 12);
    rowLayout->setSpacing(12);
    m_mask = new MaskedValue(label);
    m_text = new DSSelectableText(DSFont::system(12, QFont::Normal, DSFont::Design::monospaced),
                                  DS::textSub(), 3);
    m_text->hide();
    rowLayout->addWidget(m_mask, 1, Qt::AlignVCenter);
    rowLayout->addWidget(m_text, 1, Qt::AlignVCenter);
    m_revealButton = new DSIconButton(QStringLiteral("eye"), 13, DS::textSub());
    m_revealButton->setMinimumBox(32);
    m_copyButton = new DSIconButton(QStringLiteral("doc.on.doc"), 13, DS::textSub());
    m_copyButton->setMinimumBox(32);
    rowLayout->addWidget(m_revealButton);
    rowLayout->addWidget(m_copyButton);
    auto* card = dsCard(row);
    column->addWidget(card);

    // Goes through the setter so that the first timer is owned and connected just like a later
    // replacement.
    setCopiedTimer(new OneShotTimer);
    connect(m_revealButton, &QAbstractButton::clicked, this, [this] { setRevealed(!m_revealed); });
    connect(m_copyButton, &QAbstractButton::clicked, this, &SensitiveField::copy);
    // Application state, not window activation: the sheets and alerts are windows of their own.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                if (state != Qt::ApplicationActive)
                    setRevealed(false);
            });
    refresh();
}

void SensitiveField::setCopiedTimer(OneShotTimer* timer) {
    // Read before the old timer is deleted. In the constructor there is none yet, and deleting
    // null does nothing.
    const bool running = m_copiedTimer && m_copiedTimer->isActive();
    delete m_copiedTimer;
    m_copiedTimer = timer;
    m_copiedTimer->setParent(this);
    connect(m_copiedTimer, &OneShotTimer::timeout, this, [this] { setCopied(false); });
    // A confirmation that is waiting while hidden has no active timer, so the new one is left
    // alone here and showEvent() starts it.
    if (running)
        m_copiedTimer->start(copiedMilliseconds);
}

void SensitiveField::setValue(const QString& value) {
    m_value = value;
    // While masked the new value is just stored; the next reveal writes it into the text.
    if (m_revealed)
        m_text->setValue(m_value);
}

void SensitiveField::setRevealed(bool revealed) {
    if (revealed == m_revealed)
        return;
    m_revealed = revealed;
    // The value exists in a widget only while it is shown.
    m_text->setValue(revealed ? m_value : QString());
    m_text->setVisible(revealed);
    m_mask->setVisible(!revealed);
    refresh();
    // Masking by a hide or by the application losing its active state is announced here too, not
    // just presses of the button.
    Q_EMIT revealedChanged(revealed);
}

void SensitiveField::setCopied(bool copied) {
    if (copied == m_copied)
        return;
    m_copied = copied;
    // Copied while hidden, the confirmation waits for showEvent() to start its time; otherwise it
    // could end before anyone saw it.
    if (copied && isVisible())
        m_copiedTimer->start(copiedMilliseconds);
    refresh();
    Q_EMIT copiedChanged(copied);
}

void SensitiveField::copy() {
    // Reads m_value and not the text widget, so copying works while masked. The clipboard is
    // written on each press, even when the confirmation is already showing.
    SecretClipboard::copy(m_value);
    // A second press while the confirmation shows changes nothing: the confirmation still ends
    // 1.5 seconds after the first.
    setCopied(true);
}

void SensitiveField::refresh() {
    m_revealButton->setSymbol(m_revealed ? QStringLiteral("eye.slash") : QStringLiteral("eye"));
    m_revealButton->setHelpText(
        m_revealed ? QString::fromUtf8(QT_TRANSLATE_NOOP("AppLocalizer", "Hide value"))
                   : QString::fromUtf8(QT_TRANSLATE_NOOP("AppLocalizer", "Show value")));
    m_copyButton->setSymbol(m_copied ? QStringLiteral("checkmark") : QStringLiteral("doc.on.doc"));
    m_copyButton->setHelpText(
        m_copied ? QString::fromUtf8(QT_TRANSLATE_NOOP("AppLocalizer", "Copied"))
                 : QString::fromUtf8(QT_TRANSLATE_NOOP("AppLocalizer", "Copy value")));
}

void SensitiveField::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A confirmation cut short by hiding runs its full time again.
    if (m_copied && !m_copiedTimer->isActive())
        m_copiedTimer->start(copiedMilliseconds);
}

void SensitiveField::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    setRevealed(false);
    // m_copied stays set, which is how showEvent() knows that a confirmation is still owed.
    m_copiedTimer->stop();
}
