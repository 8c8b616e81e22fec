/*
 * Centres a spinner and a line of text on a card and makes the widget known to assistive tools.
 * The constructor registers an accessibility factory that gives this class the notification role,
 * and then sets the accessible name from the same text that is shown. Each show event sends an
 * alert, for which the name and the role must already be in place.
 */
#include "ListLoadingState.h"

#include "AppLocalizer.h"
#include "DS.h"
#include "DSFont.h"
#include "DSPaint.h"
#include "DSSpinner.h"
#include "DSText.h"
#include "PreferenceNotifier.h"
#include "TextKey.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHBoxLayout>
#include <QPainter>

namespace {

// The macro only marks the text for extraction; the translation is looked up where the text is
// used.
const char* const loadingText = QT_TRANSLATE_NOOP("AppLocalizer", "Đang tải…");

// Screen readers speak a notification when it shows; a plain widget would be passed over.
QAccessibleInterface* loadingInterface(const QString& className, QObject* object) {
    // Qt offers the factory objects of other classes too; a null answer leaves those to the other
    // factories.
    if (className == QLatin1String("ListLoadingState") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Notification);
    return nullptr;
}

} // namespace

ListLoadingState::ListLoadingState(QWidget* parent)
    : QWidget(parent) {
    // A static local is initialised once per process, so further instances do not register the
    // factory again.
    static const bool installed = [] {
        QAccessible::installFactory(loadingInterface);
        return true;
    }();
    Q_UNUSED(installed);
    setObjectName(QStringLiteral("loadingState"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(20, 42, 20, 42);
    row->setSpacing(10);
    m_spinner = new DSSpinner(18);
    m_text = new DSText(textKey(loadingText), DSText::Lookup::localized,
                        DSFont::style(DSFont::TextStyle::subheadline), DS::textSub());
    // Equal stretches at both ends keep the spinner and the text together in the middle.
    row->addStretch(1);
    row->addWidget(m_spinner, 0, Qt::AlignVCenter);
    row->addWidget(m_text, 0, Qt::AlignVCenter);
    row->addStretch(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    refreshName();
    PreferenceNotifier::watch(this, [this] {
        refreshName();
        update();
    });
}

QString ListLoadingState::shownText() const {
    return m_text->shownText();
}

void ListLoadingState::refreshName() {
    // The name is stored as translated text, so it has to be set again when the language changes.
    setAccessibleName(AppLocalizer::localized(loadingText));
}

void ListLoadingState::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Said again whenever a list starts loading anew, not only the first time it shows.
    QAccessibleEvent alert(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

void ListLoadingState::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    DSPaint::card(&painter, rect());
}
