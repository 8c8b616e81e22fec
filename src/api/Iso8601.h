#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

// Dates as the service writes them: the internet date-time form with a zone designator and
// whole seconds, such as "2025-01-31T08:00:00Z" or "2025-01-31T15:00:00+07:00".
// Qt::ISODate is deliberately not used: it also takes fractional seconds, a missing zone,
// dates without a time and other forms the service never sends.
namespace Iso8601 {

// The instant in UTC, or no value when the text is not exactly of the form above (fractional
// seconds, a missing or malformed zone, lower-case "t" or "z", a space separator, out-of-range
// fields such as month 13, 30 February or second 60 are all refused).
std::optional<QDateTime> parse(QStringView text);
// The same read of Latin-1 text, such as the ASCII of a JSON body: no byte above 0x7f is part of
// the form, so a text reads here exactly as it reads widened to UTF-16.
std::optional<QDateTime> parse(QLatin1StringView text);
inline std::optional<QDateTime> parse(const QString& text) {
    return parse(QStringView(text));
}

// "yyyy-MM-ddTHH:mm:ssZ" in UTC; milliseconds are dropped. The form has four year digits, so it
// holds the instants from 0000-01-01T00:00:00Z (1 BC) to 9999-12-31T23:59:59Z; an earlier or later
// date, like an invalid one, gives the empty text (canFormat() is false for it).
QString format(const QDateTime& dateTime);
bool canFormat(const QDateTime& dateTime);

} // namespace Iso8601
