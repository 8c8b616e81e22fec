#pragma once

#include "AdaptiveColor.h"
#include "UITheme.h"

// The design tokens every view draws with. Each alias is the palette colour itself, not a copy.
namespace DS {

inline const AdaptiveColor& bg() {
    return UITheme::background();
}
inline const AdaptiveColor& surface() {
    return UITheme::surface();
}
inline const AdaptiveColor& elevated() {
    return UITheme::elevated();
}
inline const AdaptiveColor& border() {
    return UITheme::border();
}
inline const AdaptiveColor& textPrimary() {
    return UITheme::text();
}
inline const AdaptiveColor& textSub() {
    return UITheme::muted();
}
inline const AdaptiveColor& accent() {
    return UITheme::accent();
}
// Plain white in both schemes: text and symbols on accent fills.
const AdaptiveColor& accentText();
inline const AdaptiveColor& accentAlt() {
    return UITheme::success();
}
inline const AdaptiveColor& danger() {
    return UITheme::danger();
}
inline const AdaptiveColor& warning() {
    return UITheme::warning();
}

} // namespace DS
