#pragma once

#include "AdaptiveColor.h"
#include "AppAppearance.h"

#include <QObject>
#include <optional>

class QDBusPendingCallWatcher;
class QDBusVariant;
class QWidget;

// Tells the views that the language or the appearance changed, and knows which colour scheme
// the application shows now.
//
// The preferences are plain QSettings values ("Pelmar.language", "Pelmar.appearance"): whoever
// writes one calls notifyLanguageChanged() or notifyAppearanceChanged() afterwards, and every
// design-system view looks its texts up again or repaints. The desktop's own light/dark choice
// comes from the freedesktop appearance portal when the session bus offers it (and follows its
// changes) once watchDesktopScheme() has been called, otherwise from the lightness of the
// platform palette seen at start-up.
class PreferenceNotifier : public QObject {
    Q_OBJECT

public:
    static PreferenceNotifier* instance();

    // The scheme the views draw in: the appearance preference, or the desktop's for "system".
    ColorScheme colorScheme() const { return m_scheme; }
    ColorScheme systemColorScheme() const;

    // Starts following the desktop's own light/dark choice through the appearance portal; later
    // calls do nothing. The console starts it once its first window has painted: the desktop's
    // answer always came after the first frame, and opening the session bus is work that frame
    // does not need.
    void watchDesktopScheme();

    // Tests fix the desktop's scheme; std::nullopt goes back to the detected one.
    void setSystemColorSchemeOverride(std::optional<ColorScheme> scheme);

    // The portal's "color-scheme" value: 1 prefers dark; 0 (no preference), 2 and anything else
    // give light.
    static ColorScheme schemeFromPortalValue(uint value);

    // Runs `refresh` with `widget` as context whenever the language or the scheme changes, so
    // that the widget looks its texts up again and repaints.
    template <typename F> static void watch(QWidget* widget, F refresh);

public Q_SLOTS:
    void notifyLanguageChanged();
    void notifyAppearanceChanged();

Q_SIGNALS:
    void languageChanged();
    void colorSchemeChanged();

private Q_SLOTS:
    void portalSettingChanged(const QString& group, const QString& key, const QDBusVariant& value);

private:
    explicit PreferenceNotifier(QObject* parent = nullptr);
    void watchPortal();
    void readPortal();
    void portalReadFinished(QDBusPendingCallWatcher* watcher);
    void update();

    AppAppearance m_appearance;
    ColorScheme m_paletteScheme = ColorScheme::light;
    std::optional<ColorScheme> m_portalScheme;
    std::optional<ColorScheme> m_override;
    ColorScheme m_scheme = ColorScheme::light;
    bool m_watchingDesktop = false;
};

template <typename F> void PreferenceNotifier::watch(QWidget* widget, F refresh) {
    auto* notifier = instance();
    QObject::connect(notifier, &PreferenceNotifier::languageChanged, widget, refresh);
    QObject::connect(notifier, &PreferenceNotifier::colorSchemeChanged, widget, refresh);
}
