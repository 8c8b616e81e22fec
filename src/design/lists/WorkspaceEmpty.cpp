/*
 * Stacks an icon, a title and a message in a centred column and paints the card behind them. The
 * setters hand new content to the child widgets, while paintEvent() draws only the background.
 */
#include "WorkspaceEmpty.h"

#include "DS.h"
#include "DSFont.h"
#include "DSPaint.h"
#include "DSText.h"
#include "PreferenceNotifier.h"
#include "WorkspaceIcon.h"

#include <QPainter>
#include <QVBoxLayout>

WorkspaceEmpty::WorkspaceEmpty(const QString& title, const QString& message, const QString& symbol,
                               QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 42, 20, 42);
    column->setSpacing(12);
    // The three children are made without a parent; adding them to the column, which belongs to
    // this widget, makes them its children, so they are deleted with it.
    m_icon = new WorkspaceIcon(symbol, DS::accent());
    m_title = new DSText(title, DSText::Lookup::localized,
                         DSFont::style(DSFont::TextStyle::headline), DS::textPrimary());
    m_title->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_title->setWraps(true);
    m_message = new DSText(message, DSText::Lookup::localized,
                           DSFont::style(DSFont::TextStyle::subheadline), DS::textSub());
    m_message->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_message->setWraps(true);
    column->addWidget(m_icon, 0, Qt::AlignHCenter);
    column->addWidget(m_title);
    column->addWidget(m_message);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Only schedules a repaint of the card; the title and message are not set again here.
    PreferenceNotifier::watch(this, [this] { update(); });
}

void WorkspaceEmpty::setTitle(const QString& title) {
    m_title->setText(title);
}

void WorkspaceEmpty::setMessage(const QString& message) {
    m_message->setText(message);
}

void WorkspaceEmpty::setSymbol(const QString& symbol) {
    m_icon->setSymbol(symbol);
}

void WorkspaceEmpty::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    DSPaint::card(&painter, rect());
}
