#pragma once

#include <QColor>
#include <QtGlobal>

enum class ColorScheme { light, dark };

// A colour with one value for the light and one for the dark scheme, resolved when it is drawn
// so that a switch of scheme needs no widget to be rebuilt.
class AdaptiveColor {
public:
    constexpr AdaptiveColor(quint32 light, quint32 dark)
        : m_light(light)
        , m_dark(dark) {}

    constexpr quint32 light() const { return m_light; }
    constexpr quint32 dark() const { return m_dark; }

    QColor resolve(ColorScheme scheme) const {
        const quint32 v = scheme == ColorScheme::dark ? m_dark : m_light;
        return QColor::fromRgbF(float(((v >> 16) & 0xFF) / 255.0), float(((v >> 8) & 0xFF) / 255.0),
                                float((v & 0xFF) / 255.0), 1.0f);
    }
    // Against the scheme the application currently shows.
    QColor color() const;
    // The same, with the given opacity (0…1).
    QColor color(qreal opacity) const;

    friend constexpr bool operator==(const AdaptiveColor&, const AdaptiveColor&) = default;

private:
    quint32 m_light;
    quint32 m_dark;
};
