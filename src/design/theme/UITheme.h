#pragma once

#include "AdaptiveColor.h"

// The palette: every colour the console draws, each with a light and a dark value. Views draw
// with the DS tokens, never with these names directly.
class UITheme {
public:
    UITheme() = delete;

    static const AdaptiveColor& accent();
    static const AdaptiveColor& success();
    static const AdaptiveColor& danger();
    static const AdaptiveColor& warning();
    static const AdaptiveColor& background();
    static const AdaptiveColor& surface();
    static const AdaptiveColor& elevated();
    static const AdaptiveColor& border();
    static const AdaptiveColor& text();
    static const AdaptiveColor& muted();

private:
    static constexpr AdaptiveColor adaptive(quint32 light, quint32 dark) { return {light, dark}; }
};
