#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

class QDateTimeEdit;

// The one way the screens show a date as text: the date alone, with the month abbreviated and
// no weekday, in the system's locale and time zone. The language preference does not change it
// (the shell makes that language the default locale, so this asks QLocale::system()).
namespace DateDisplay {
QString abbreviated(const QDateTime& instant);
// The same for a given locale; the date is still taken in the local time zone.
QString abbreviated(const QDateTime& instant, const QLocale& locale);
// The locale's long date format with the weekday dropped and the month abbreviated.
QString abbreviatedFormat(const QLocale& locale);

// A date with its time, as the expiry editors show it: the abbreviated date, then the locale's
// hours and minutes (no seconds).
QString dateTimeFormat(const QLocale& locale);
// Shows an editor's date and time in that format, in the system's locale.
void setDateTimeFormat(QDateTimeEdit* editor);
} // namespace DateDisplay
