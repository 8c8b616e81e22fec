/*
 * Puts a title block and an optional action button into a DSFitLayout, which decides whether they
 * share a row. The button exists from the start, and setAction only changes its title, callback
 * and visibility through updateButton. The click handler reads m_action at the time of the click,
 * so replacing the action needs no new connection.
 */
#include "WorkspaceHeading.h"

#include "DS.h"
#include "DSAccentButton.h"
#include "DSFitLayout.h"
#include "DSFont.h"
#include "DSText.h"

#include <QVBoxLayout>

WorkspaceHeading::WorkspaceHeading(const QString& title, const QString& subtitle, QWidget* parent)
    : QWidget(parent) {
    auto* block = new QWidget;
    auto* blockLayout = new QVBoxLayout(block);
    blockLayout->setContentsMargins(0, 0, 0, 0);
    blockLayout->setSpacing(7);
    m_title = new DSText(title, DSText::Lookup::localized, DSFont::system(23, QFont::DemiBold),
                         DS::textPrimary());
    m_subtitle = new DSText(subtitle, DSText::Lookup::localized,
                            DSFont::style(DSFont::TextStyle::subheadline), DS::textSub());
    m_subtitle->setWraps(true);
    blockLayout->addWidget(m_title);
    blockLayout->addWidget(m_subtitle);

    m_button = new DSAccentButton(QString(), QStringLiteral("plus"));
    connect(m_button, &QAbstractButton::clicked, this, [this] {
        // Calling an empty std::function throws, and a click can also be triggered from code while
        // the button is hidden.
        if (m_action)
            m_action();
    });

    m_layout = new DSFitLayout(this);
    m_layout->setRowSpacing(20);
    m_layout->setColumnSpacing(16);
    m_layout->addWidget(block);
    m_layout->addStretch(8);
    m_layout->addWidget(m_button);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // No action is set yet, so this starts the heading with its button hidden.
    updateButton();
}

void WorkspaceHeading::setTitle(const QString& title) {
    m_title->setText(title);
}

void WorkspaceHeading::setSubtitle(const QString& subtitle) {
    m_subtitle->setText(subtitle);
}

void WorkspaceHeading::setAction(const QString& actionTitle, std::function<void()> action) {
    m_actionTitle = actionTitle;
    m_action = std::move(action);
    updateButton();
}

bool WorkspaceHeading::showsAction() const {
    // Both parts are needed: a title without a callback, or a callback with an empty title, shows
    // no button.
    return !m_actionTitle.isEmpty() && bool(m_action);
}

bool WorkspaceHeading::isRow() const {
    return m_layout->isRow();
}

int WorkspaceHeading::rowIdealWidth() const {
    return m_layout->rowIdealWidth();
}

void WorkspaceHeading::updateButton() {
    m_button->setTitle(m_actionTitle);
    m_button->setVisible(showsAction());
    // A new caption or visibility changes the width a row needs, so sizes the layout has cached
    // must be dropped.
    m_layout->invalidate();
}
