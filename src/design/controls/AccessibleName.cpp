#include "AccessibleName.h"

#include "AppLocalizer.h"
#include "PreferenceNotifier.h"

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <memory>

void AccessibleName::follow(QWidget* control, const QString& text) {
    // On Linux, Qt reports a picker's current item as its name and takes what it is from a label
    // that names it as its buddy; the caption drawn beside the picker is no such label, so a
    // hidden one carries the name. It is made once the picker has its place.
    auto* picker = qobject_cast<QComboBox*>(control);
    auto buddyLabel = std::make_shared<QPointer<QLabel>>();
    const auto apply = [control, picker, text, buddyLabel] {
        // A caption's closing colon is no part of the name.
        QString name = AppLocalizer::localized(text).trimmed();
        if (name.endsWith(u':'))
            name.chop(1);
        name = name.trimmed();
        control->setAccessibleName(name);
        if (picker && !*buddyLabel && picker->parentWidget()) {
            // One label per picker, also when it is named twice.
            for (QLabel* label : picker->parentWidget()->findChildren<QLabel*>(
                     QString(), Qt::FindDirectChildrenOnly))
                if (label->buddy() == picker)
                    *buddyLabel = label;
        }
        if (picker && !*buddyLabel && picker->parentWidget()) {
            auto* label = new QLabel(picker->parentWidget());
            label->setTextFormat(Qt::PlainText);
            label->setBuddy(picker);
            label->hide();
            *buddyLabel = label;
        }
        if (*buddyLabel)
            (*buddyLabel)->setText(name);
    };
    apply();
    QObject::connect(PreferenceNotifier::instance(), &PreferenceNotifier::languageChanged, control,
                     apply);
    if (picker)
        QTimer::singleShot(0, picker, apply);
}
