/*
 * Resolves the colour afresh on each call, so a stored QColor misses later scheme switches.
 */
#include "AdaptiveColor.h"

#include "PreferenceNotifier.h"

QColor AdaptiveColor::color() const {
    return resolve(PreferenceNotifier::instance()->colorScheme());
}

QColor AdaptiveColor::color(qreal opacity) const {
    QColor c = color();
    c.setAlphaF(float(opacity));
    return c;
}
