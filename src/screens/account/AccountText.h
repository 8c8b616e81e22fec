#pragma once

#include <QString>

namespace AccountText {

// A fixed text handed to a component that looks it up itself. Write it as
// key(QT_TRANSLATE_NOOP("AppLocalizer", "…")) so that the translation tables list it.
inline QString key(const char* text) {
    return QString::fromUtf8(text);
}

} // namespace AccountText
