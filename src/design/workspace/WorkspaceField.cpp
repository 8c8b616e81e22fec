#include "WorkspaceField.h"

#include "AccessibleName.h"
#include "DSChoiceGroup.h"
#include "DSLabel.h"

#include <QVBoxLayout>

namespace {

// What the caption names: the content when it takes the focus or groups choices (each choice is
// named by its own caption), otherwise the one control inside that does.
QWidget* namedControl(QWidget* content) {
    if (!content || content->focusPolicy() != Qt::NoFocus || qobject_cast<DSChoiceGroup*>(content))
        return content;
    if (auto* group = content->findChild<DSChoiceGroup*>())
        return group;
    QWidget* found = nullptr;
    for (QWidget* child : content->findChildren<QWidget*>()) {
        if (child->focusPolicy() == Qt::NoFocus || child->focusProxy())
            continue;
        if (found)
            return nullptr;
        found = child;
    }
    return found;
}

} // namespace

WorkspaceField::WorkspaceField(const QString& title, QWidget* content, QWidget* parent)
    : QWidget(parent)
    , m_caption(new DSLabel(title))
    , m_content(content) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(7);
    column->addWidget(m_caption);
    if (QWidget* control = namedControl(content))
        AccessibleName::follow(control, title);
    if (content) {
        const bool grows = content->sizePolicy().horizontalPolicy() & QSizePolicy::GrowFlag;
        column->addWidget(content, 0, grows ? Qt::Alignment() : Qt::AlignLeft);
    }
}
