#pragma once

#include <QString>

// Puts a secret on the clipboard marked so that clipboard managers do not keep it
// ("x-kde-passwordManagerHint" = "secret"); never into the X11 primary selection.
namespace SecretClipboard {

void copy(const QString& value);
inline constexpr char passwordManagerHint[] = "x-kde-passwordManagerHint";

} // namespace SecretClipboard
