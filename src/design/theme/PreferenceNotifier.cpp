/*
 * Works out one effective colour scheme from several sources and signals when it changes. The
 * constructor, the override, the appearance preference and the portal handlers each store their
 * own input and then call update(), which alone writes m_scheme. The portal path runs
 * asynchronously: a worker opens the session bus, readPortal() subscribes and asks for the current
 * value, and the answer and later signals come back as slots.
 */
#include "PreferenceNotifier.h"

#include "AppLanguage.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QFutureWatcher>
#include <QGuiApplication>
#include <QPalette>
#include <QWidget>
#include <QtConcurrent/QtConcurrentRun>
#include <utility>

namespace {
constexpr char portalService[] = "org.freedesktop.portal.Desktop";
constexpr char portalPath[] = "/org/freedesktop/portal/desktop";
constexpr char portalInterface[] = "org.freedesktop.portal.Settings";
constexpr char appearanceGroup[] = "org.freedesktop.appearance";
constexpr char colorSchemeKey[] = "color-scheme";

// The portal wraps the value in one or two variants depending on its version.
QVariant unwrap(QVariant value) {
    // Peels wrappers until a plain value is left; a value with no wrapper passes through
    // unchanged.
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
        value = qvariant_cast<QDBusVariant>(value).variant();
    return value;
}
} // namespace

PreferenceNotifier* PreferenceNotifier::instance() {
    // The application object becomes the parent and supplies the palette, so the first call
    // belongs after its creation.
    static PreferenceNotifier* notifier = new PreferenceNotifier(QCoreApplication::instance());
    return notifier;
}

PreferenceNotifier::PreferenceNotifier(QObject* parent)
    : QObject(parent)
    , m_appearance(AppAppearance::current()) {
    // Read before the application installs its own palette, which hides the platform's.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        const QPalette palette = QGuiApplication::palette();
        // A window darker than its text means a dark platform: lightness 20 under text of 230
        // gives dark, while equal values keep the light default.
        if (palette.color(QPalette::Window).lightness() <
            palette.color(QPalette::WindowText).lightness())
            m_paletteScheme = ColorScheme::dark;
    }
    // Nothing can be connected yet, so a signal sent from here reaches nobody; early users read
    // colorScheme() instead.
    update();
}

ColorScheme PreferenceNotifier::schemeFromPortalValue(uint value) {
    return value == 1 ? ColorScheme::dark : ColorScheme::light;
}

ColorScheme PreferenceNotifier::systemColorScheme() const {
    // The order is the precedence: the override beats the portal, and the portal beats the palette
    // guess, which stays in use until the portal has answered.
    if (m_override)
        return *m_override;
    if (m_portalScheme)
        return *m_portalScheme;
    return m_paletteScheme;
}

void PreferenceNotifier::setSystemColorSchemeOverride(std::optional<ColorScheme> scheme) {
    m_override = scheme;
    update();
}

void PreferenceNotifier::notifyLanguageChanged() {
    // Reload first, so that slots of languageChanged() already look their texts up in the new
    // language.
    AppLanguage::reloadStoredPreference();
    Q_EMIT languageChanged();
}

void PreferenceNotifier::notifyAppearanceChanged() {
    m_appearance = AppAppearance::current();
    update();
}

// An explicit light or dark preference wins over the desktop. With the preference at light, a
// desktop switch to dark still yields light, equals m_scheme and emits nothing.
void PreferenceNotifier::update() {
    ColorScheme scheme = systemColorScheme();
    if (m_appearance == AppAppearance::light)
        scheme = ColorScheme::light;
    else if (m_appearance == AppAppearance::dark)
        scheme = ColorScheme::dark;
    if (scheme == m_scheme)
        return;
    // Stored before the signal, because the slots read colorScheme() while it is being emitted.
    m_scheme = scheme;
    Q_EMIT colorSchemeChanged();
}

void PreferenceNotifier::watchDesktopScheme() {
    // exchange() sets the flag and returns its old value, so only the first call goes on.
    if (std::exchange(m_watchingDesktop, true))
        return;
    watchPortal();
}

void PreferenceNotifier::watchPortal() {
    // Opening the session bus waits for the bus daemon: that happens on a worker, so no window
    // ever waits for it.
    auto* opening = new QFutureWatcher<bool>(this);
    // Connected before setFuture(), so a quickly finished future is not missed. The handler runs
    // in this object's thread, not on the worker.
    connect(opening, &QFutureWatcher<bool>::finished, this, [this, opening] {
        opening->deleteLater();
        if (opening->result())
            readPortal();
    });
    opening->setFuture(
        QtConcurrent::run([] { return QDBusConnection::sessionBus().isConnected(); }));
}

void PreferenceNotifier::readPortal() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // The bus finds the slot's argument types by name, and nothing registers QDBusVariant's
    // name before this: unregistered, the connection fails without a word and no switch of the
    // desktop ever arrives.
    qRegisterMetaType<QDBusVariant>();
    // Subscribing before the read leaves no gap in which a switch could go unnoticed. If it fails,
    // the read below still fetches the current choice.
    if (!bus.connect(QLatin1String(portalService), QLatin1String(portalPath),
                     QLatin1String(portalInterface), QStringLiteral("SettingChanged"), this,
                     SLOT(portalSettingChanged(QString, QString, QDBusVariant))))
        qWarning("Cannot follow the desktop's colour scheme: the portal's signal did not connect");
    QDBusMessage read =
        QDBusMessage::createMethodCall(QLatin1String(portalService), QLatin1String(portalPath),
                                       QLatin1String(portalInterface), QStringLiteral("Read"));
    read << QLatin1String(appearanceGroup) << QLatin1String(colorSchemeKey);
    // Asynchronous, so a missing or slow portal never holds up the start.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(read, 3000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            &PreferenceNotifier::portalReadFinished);
}

void PreferenceNotifier::portalReadFinished(QDBusPendingCallWatcher* watcher) {
    watcher->deleteLater();
    const QDBusPendingReply<QVariant> reply = *watcher;
    // An error, including the 3000 ms timeout, leaves m_portalScheme as it was; if it is empty,
    // the palette guess stays in force.
    if (reply.isError())
        return;
    const QVariant value = unwrap(reply.value());
    bool ok = false;
    const uint raw = value.toUInt(&ok);
    if (!ok)
        return;
    m_portalScheme = schemeFromPortalValue(raw);
    update();
}

void PreferenceNotifier::portalSettingChanged(const QString& group, const QString& key,
                                              const QDBusVariant& value) {
    // The signal also reports other settings, which must not be taken for a scheme.
    if (group != QLatin1String(appearanceGroup) || key != QLatin1String(colorSchemeKey))
        return;
    bool ok = false;
    const uint raw = unwrap(value.variant()).toUInt(&ok);
    if (!ok)
        return;
    m_portalScheme = schemeFromPortalValue(raw);
    update();
}
