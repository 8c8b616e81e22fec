/*
 * Puts the preferences into a known state and reads back what widgets show, as pixels or as
 * strings. Tests start from resetDesignPreferences, switch language or appearance through the two
 * setters, then inspect a widget with render and near or with visibleStrings and anyContains.
 */
#pragma once

#include "AppAppearance.h"
#include "AppLanguage.h"
#include "AppLocalizer.h"
#include "PreferenceNotifier.h"
#include "TestSettings.h"

#include <QAbstractButton>
#include <QColor>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QTextEdit>
#include <QWidget>

// Writes a preference the way the preferences screen does, then tells the views.
inline void setLanguagePreference(const QString& raw) {
    // Stored before the notification, so a listener that reads the settings in response finds the
    // new value.
    QSettings().setValue(QLatin1String(AppLanguage::settingsKey), raw);
    PreferenceNotifier::instance()->notifyLanguageChanged();
}

inline void setAppearancePreference(const QString& raw) {
    QSettings().setValue(QLatin1String(AppAppearance::settingsKey), raw);
    PreferenceNotifier::instance()->notifyAppearanceChanged();
}

// Fresh preferences for each test: English, light, no desktop preference in play.
inline void resetDesignPreferences() {
    // Has to come first, as it would wipe the language and appearance stored below.
    QSettings().clear();
    AppLanguage::setPreferredLanguagesOverride(QStringList{QStringLiteral("en-US")});
    AppLocalizer::setResourceRootForTesting({});
    // The appearance is set to "system" below, so it is this override that makes it light.
    PreferenceNotifier::instance()->setSystemColorSchemeOverride(ColorScheme::light);
    setLanguagePreference(QStringLiteral("en"));
    setAppearancePreference(QStringLiteral("system"));
}

inline QImage render(QWidget* widget) {
    // One fixed format, so pixel checks do not depend on the platform's own.
    return widget->grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

inline bool near(const QColor& a, const QColor& b, int tolerance = 6) {
    // Each channel is compared alone and alpha is ignored: with the default tolerance 250 matches
    // 244 but not 243.
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// Text, tooltips and accessible names of a widget and all its children.
inline QStringList visibleStrings(QWidget* root) {
    QStringList strings;
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    // findChildren searches all levels but leaves out the root itself.
    widgets.prepend(root);
    for (QWidget* w : widgets) {
        strings << w->toolTip() << w->accessibleName() << w->accessibleDescription()
                << w->windowTitle() << w->statusTip() << w->whatsThis();
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            strings << edit->text() << edit->placeholderText();
        if (auto* text = qobject_cast<QTextEdit*>(w))
            strings << text->toPlainText();
        if (auto* label = qobject_cast<QLabel*>(w))
            strings << label->text();
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            strings << button->text();
    }
    return strings;
}

inline bool anyContains(const QStringList& strings, const QString& needle) {
    for (const QString& s : strings)
        if (s.contains(needle))
            return true;
    return false;
}
