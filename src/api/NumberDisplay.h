#pragma once

#include "AppLanguage.h"

#include <QLocale>
#include <QString>

// The one way the console writes a count or an amount: in the interface language, digits
// grouped by thousands ("100.000" in Vietnamese, "100,000" in English). The language is read
// when the number is written, so a view that writes its numbers again on a language change
// follows the switch.
namespace NumberDisplay {

// The locale numbers are written in for a language (system resolves to vi or en).
QLocale locale(AppLanguage language);

QString format(qint64 value, AppLanguage language = AppLanguage::current());

} // namespace NumberDisplay
