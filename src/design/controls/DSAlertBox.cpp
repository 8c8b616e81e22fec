#include "DSAlertBox.h"

#include "DS.h"
#include "DSFont.h"
#include "PreferenceNotifier.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {
constexpr int messageMinimumWidth = 300;
}

DSAlertBox::DSAlertBox(QWidget* parent)
    : QMessageBox(parent) {
    setIcon(QMessageBox::NoIcon);
    setTextFormat(Qt::PlainText);
    setWindowModality(Qt::WindowModal);
    PreferenceNotifier::watch(this, [this] { refreshLook(); });
    refreshLook();
}

void DSAlertBox::setTexts(const QString& title, const QString& message) {
    setWindowTitle(title);
    setText(title);
    setInformativeText(message);
    refreshLook();
}

QPushButton* DSAlertBox::addStyledButton(const QString& text, ButtonRole role,
                                         const QString& look) {
    QPushButton* button = addButton(text, role);
    button->setProperty("dsRole", look);
    button->setIcon(QIcon());
    return button;
}

void DSAlertBox::changeEvent(QEvent* event) {
    QMessageBox::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        refreshLook();
}

void DSAlertBox::showEvent(QShowEvent* event) {
    refreshLook();
    QMessageBox::showEvent(event);
}

void DSAlertBox::refreshLook() {
    // The room of the design's sheets around the texts and the buttons (Qt lays the box out anew
    // when its texts change).
    if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
        grid->setContentsMargins(24, 20, 24, 18);
        // Qt keeps the indent of its icon column even without an icon: the texts then start
        // further in than the buttons end. They start at the margin instead.
        grid->setHorizontalSpacing(0);
        for (int i = 0; i < grid->count(); ++i) {
            if (QSpacerItem* spacer = grid->itemAt(i)->spacerItem())
                spacer->changeSize(0, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
        }
        grid->invalidate();
    }
    // Qt builds the message label only once a message is set; both are styled on every change.
    if (auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
        label->setTextFormat(Qt::PlainText);
        label->setFont(DSFont::style(DSFont::TextStyle::headline));
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, DS::textPrimary().color());
        label->setPalette(palette);
    }
    if (auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))) {
        // A message from the service is shown as it was sent, never interpreted as markup.
        label->setTextFormat(Qt::PlainText);
        label->setFont(DSFont::style(DSFont::TextStyle::subheadline));
        label->setMinimumWidth(messageMinimumWidth);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, DS::textSub().color());
        label->setPalette(palette);
    }
}
