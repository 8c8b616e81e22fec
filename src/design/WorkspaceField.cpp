/*
 * Sets a caption above one content widget, or stands as a caption alone when the content is null.
 */
#include "WorkspaceField.h"

#include "DSLabel.h"

#include <QVBoxLayout>

WorkspaceField::WorkspaceField(const QString& title, QWidget* content, QWidget* parent)
    : QWidget(parent)
    , m_caption(new DSLabel(title))
    , m_content(content) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(7);
    column->addWidget(m_caption);
    if (content) {
        // A widget that cannot grow, such as one with a Fixed policy, stays at its own width on
        // the left; others fill the column.
        const bool grows = content->sizePolicy().horizontalPolicy() & QSizePolicy::GrowFlag;
        column->addWidget(content, 0, grows ? Qt::Alignment() : Qt::AlignLeft);
    }
}
