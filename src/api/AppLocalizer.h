#pragma once

#include "AppLanguage.h"

#include <QString>

class QTranslator;

// Looks a fixed text up in the table of a language. The literal itself is the key and the
// fallback, so a text without an entry shows as written.
//
// Write literals as AppLocalizer::localized("…", language) so that `update_translations` finds
// them; a literal kept in a table is marked with QT_TRANSLATE_NOOP("AppLocalizer", "…").
namespace AppLocalizer {

inline constexpr char context[] = "AppLocalizer";

// The table of a language (system resolves to vi or en); nullptr when the application has no
// table for it, in which case texts come back unchanged.
const QTranslator* localizedBundle(AppLanguage language);

QString localized(const char* text, AppLanguage language = AppLanguage::current());
QString localized(const QString& text, AppLanguage language = AppLanguage::current());

// A text about a count: the table's plural form for `count` (numerus entries; Vietnamese has one
// form, English two), with "%n" replaced by the count written as NumberDisplay writes numbers.
// Mark the literal with QT_TRANSLATE_N_NOOP("AppLocalizer", "%n …") so that the tables list it
// with its plural forms; without an entry the literal itself is used.
QString localizedCount(const char* text, qint64 count,
                       AppLanguage language = AppLanguage::current());

// Tests point the lookup at another folder of .qm files; an empty path restores the built-in one.
void setResourceRootForTesting(const QString& path);

} // namespace AppLocalizer
