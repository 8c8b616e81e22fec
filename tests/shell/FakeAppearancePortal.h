#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QObject>
#include <QString>

// The desktop's appearance portal as the tests' own session bus offers it: answers the
// colour-scheme reads with `colorScheme`, and announces a switch of the desktop's scheme as the
// portal does.
class FakeAppearancePortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    static constexpr char service[] = "org.freedesktop.portal.Desktop";
    static constexpr char path[] = "/org/freedesktop/portal/desktop";

    // On a connection of its own, as the real portal is another program.
    FakeAppearancePortal()
        : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                              QStringLiteral("fakeAppearancePortal"))) {}
    ~FakeAppearancePortal() override {
        m_bus.unregisterObject(QLatin1String(path));
        m_bus.unregisterService(QLatin1String(service));
        QDBusConnection::disconnectFromBus(QStringLiteral("fakeAppearancePortal"));
    }

    bool publish() {
        return m_bus.registerObject(QLatin1String(path), this, QDBusConnection::ExportAllSlots) &&
               m_bus.registerService(QLatin1String(service));
    }

    // The desktop switches scheme while the console runs: the portal's signal carries the value
    // in one variant.
    bool change(uint scheme) {
        colorScheme = scheme;
        QDBusMessage signal = QDBusMessage::createSignal(
            QLatin1String(path), QStringLiteral("org.freedesktop.portal.Settings"),
            QStringLiteral("SettingChanged"));
        signal << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme")
               << QVariant::fromValue(QDBusVariant(scheme));
        return m_bus.send(signal);
    }

    int reads() const { return m_reads; }
    uint colorScheme = 0;

public Q_SLOTS:
    // The portal's answer is a variant in a variant.
    QDBusVariant Read(const QString& group, const QString& key) {
        ++m_reads;
        if (group != u"org.freedesktop.appearance" || key != u"color-scheme")
            return QDBusVariant(QString());
        return QDBusVariant(QVariant::fromValue(QDBusVariant(colorScheme)));
    }

private:
    QDBusConnection m_bus;
    int m_reads = 0;
};
