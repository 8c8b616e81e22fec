#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

// The one way the screens show a date as text: the date alone, with the month abbreviated and
// no weekday, in the system's locale and time zone. The language preference does not change it
// (the shell makes that language the default locale, so this asks QLocale::system()).
namespace DateDisplay {
QString abbreviated(const QDateTime& instant);
// The same for a given locale; the date is still taken in the local time zone.
QString abbreviated(const QDateTime& instant, const QLocale& locale);
// The locale's long date format with the weekday dropped and the month abbreviated.
QString abbreviatedFormat(const QLocale& locale);
} // namespace DateDisplay
