#pragma once

#include <QString>

// A fixed text handed to a component that looks it up itself. Write it as
// textKey(QT_TRANSLATE_NOOP("AppLocalizer", "…")) so that the translation tables list it.
inline QString textKey(const char* text) {
    return QString::fromUtf8(text);
}
