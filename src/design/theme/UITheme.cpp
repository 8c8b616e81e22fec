/*
 * Defines the palette accessors through one macro, each returning a reference to a function-local
 * static that holds a light and a dark value. Callers get the same object on every call.
 */
#include "UITheme.h"

// Each colour is made on first use and kept for the life of the process.
#define PELMAR_THEME_COLOR(name, light, dark)                                                      \
    const AdaptiveColor& UITheme::name() {                                                         \
        static const AdaptiveColor color = adaptive(light, dark);                                  \
        return color;                                                                              \
    }

// The light value comes first: accent is 0x3D536B in light and 0x7298C0 in dark.
PELMAR_THEME_COLOR(accent, 0x3D536B, 0x7298C0)
PELMAR_THEME_COLOR(success, 0x147D55, 0x62D5A4)
PELMAR_THEME_COLOR(danger, 0xC6383B, 0xFF8587)
PELMAR_THEME_COLOR(warning, 0x996311, 0xEBC078)
PELMAR_THEME_COLOR(background, 0xF7F7F8, 0x141516)
PELMAR_THEME_COLOR(surface, 0xFFFFFF, 0x1B1C1E)
PELMAR_THEME_COLOR(elevated, 0xF1F2F3, 0x242629)
PELMAR_THEME_COLOR(border, 0xE0E2E5, 0x34363A)
PELMAR_THEME_COLOR(text, 0x24272B, 0xE9EAED)
PELMAR_THEME_COLOR(muted, 0x666D77, 0xA6ADB6)

#undef PELMAR_THEME_COLOR
