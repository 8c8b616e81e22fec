#pragma once

#include <QString>

// The language preference's stored text ("Pelmar.language"; "system" when absent), read once and
// kept with AppLanguage::current(), and read again after AppLanguage::reloadStoredPreference().
namespace StoredLanguage {
QString rawValue();
}
