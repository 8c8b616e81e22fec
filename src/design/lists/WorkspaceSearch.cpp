/*
 * Wraps a line edit in a painted card. Every change of the text, typed, set or cleared, passes
 * through the edit's own textChanged signal, which shows or hides the clear button and then
 * reports the text onwards. refresh() derives the placeholder and the accessible name from the
 * stored key.
 */
#include "WorkspaceSearch.h"

#include "AppLocalizer.h"
#include "DS.h"
#include "DSIconButton.h"
#include "DSInputFrame.h"
#include "DSPaint.h"
#include "DSSymbolView.h"
#include "PreferenceNotifier.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>

WorkspaceSearch::WorkspaceSearch(const QString& placeholder, QWidget* parent)
    : QWidget(parent)
    , m_placeholder(placeholder) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(9);
    row->addWidget(new DSSymbolView(QStringLiteral("magnifyingglass"), 13, DS::textSub()));
    m_edit = new QLineEdit;
    DSInputFrame::makePlain(m_edit);
    row->addWidget(m_edit, 1);
    m_clear = new DSIconButton(QStringLiteral("xmark.circle.fill"), 13, DS::textSub());
    m_clear->setHelpText(QString::fromUtf8(QT_TRANSLATE_NOOP("AppLocalizer", "Clear search")));
    m_clear->setShowsToolTip(false);
    m_clear->hide();
    row->addWidget(m_clear);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    connect(m_edit, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_clear->setVisible(!text.isEmpty());
        Q_EMIT textChanged(text);
    });
    // Clearing the edit sets off the handler above, which hides this button and reports the empty
    // text.
    connect(m_clear, &QAbstractButton::clicked, this, [this] { m_edit->clear(); });
    // The field has no frame of its own: the card around it shows the ring.
    m_edit->installEventFilter(this);
    PreferenceNotifier::watch(this, [this] { refresh(); });
    refresh();
}

QString WorkspaceSearch::text() const {
    return m_edit->text();
}

void WorkspaceSearch::setText(const QString& text) {
    // QLineEdit::setText() moves the cursor and drops the selection and undo history even for
    // equal text, so equal text is left alone.
    if (text != m_edit->text())
        m_edit->setText(text);
}

void WorkspaceSearch::refresh() {
    const QString placeholder = AppLocalizer::localized(m_placeholder);
    m_edit->setPlaceholderText(placeholder);
    // Named by what it searches: the placeholder, without the dots that invite typing.
    QString name = placeholder.trimmed();
    // Takes off any run of dots or ellipses: "Find..." loses three characters and "Find…" one,
    // both giving "Find".
    while (name.endsWith(u'.') || name.endsWith(u'…'))
        name.chop(1);
    m_edit->setAccessibleName(name.trimmed());
    update();
}

bool WorkspaceSearch::showsFocusRing() const {
    return DSPaint::showsFocus(m_edit);
}

bool WorkspaceSearch::eventFilter(QObject* watched, QEvent* event) {
    // The ring lies outside the edit, so the edit's own repaint would not bring it up to date. The
    // event still goes on to the edit.
    if (watched == m_edit &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        update();
    return QWidget::eventFilter(watched, event);
}

void WorkspaceSearch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    DSPaint::card(&painter, rect(), 10);
    if (showsFocusRing())
        DSPaint::focusRing(&painter, QRectF(rect()), 10);
}
