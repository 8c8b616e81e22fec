/*
 * Gives a control its accessible name from a localized text, and again at each language change
 * until the control is destroyed.
 */
#include "AccessibleName.h"

#include "AppLocalizer.h"
#include "PreferenceNotifier.h"

#include <QWidget>

void AccessibleName::follow(QWidget* control, const QString& text) {
    const auto apply = [control, text] {
        // A caption's closing colon is no part of the name.
        QString name = AppLocalizer::localized(text).trimmed();
        if (name.endsWith(u':'))
            name.chop(1);
        // Trimmed again, since "Name :" without its colon still ends in a space.
        control->setAccessibleName(name.trimmed());
    };
    apply();
    QObject::connect(PreferenceNotifier::instance(), &PreferenceNotifier::languageChanged, control,
                     apply);
}
