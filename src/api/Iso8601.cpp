#include "Iso8601.h"

namespace {

// Reads `count` ASCII digits at `pos`; -1 if any of them is not a digit. `Unit` is char16_t for
// UTF-16 or unsigned char for Latin-1: the same code unit values, read alike.
template <typename Unit> int digits(const Unit* text, qsizetype pos, int count) {
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const unsigned c = text[pos + i];
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + int(c - '0');
    }
    return value;
}

bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

// Days from 1970-01-01 to the given proleptic Gregorian date (H. Hinnant's days_from_civil).
qint64 daysFromCivil(qint64 y, unsigned m, unsigned d) {
    y -= m <= 2;
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<qint64>(doe) - 719468;
}

// The year as the ISO form counts it: QDate has no year 0, and its year -1 (1 BC) is 0000.
int isoYear(const QDate& date) {
    return date.year() < 0 ? date.year() + 1 : date.year();
}

template <typename Unit> std::optional<QDateTime> parseUnits(const Unit* text, qsizetype size) {
    // yyyy-MM-ddTHH:mm:ss is 19 characters, then "Z" (20) or "+hh:mm" (25).
    if (size != 20 && size != 25)
        return std::nullopt;
    if (text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':')
        return std::nullopt;
    const int year = digits(text, 0, 4);
    const int month = digits(text, 5, 2);
    const int day = digits(text, 8, 2);
    const int hour = digits(text, 11, 2);
    const int minute = digits(text, 14, 2);
    const int second = digits(text, 17, 2);
    if (year < 0 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) ||
        hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return std::nullopt;

    int offsetSeconds = 0;
    if (size == 20) {
        if (text[19] != 'Z')
            return std::nullopt;
    } else {
        const unsigned sign = text[19];
        if ((sign != '+' && sign != '-') || text[22] != ':')
            return std::nullopt;
        const int offsetHours = digits(text, 20, 2);
        const int offsetMinutes = digits(text, 23, 2);
        if (offsetHours < 0 || offsetHours > 23 || offsetMinutes < 0 || offsetMinutes > 59)
            return std::nullopt;
        offsetSeconds = (offsetHours * 60 + offsetMinutes) * 60 * (sign == '-' ? -1 : 1);
    }

    const qint64 secondsSinceEpoch = daysFromCivil(year, month, day) * 86400 + hour * 3600 +
                                     minute * 60 + second - offsetSeconds;
    return QDateTime::fromMSecsSinceEpoch(secondsSinceEpoch * 1000, Qt::UTC);
}

} // namespace

namespace Iso8601 {

std::optional<QDateTime> parse(QStringView text) {
    return parseUnits(text.utf16(), text.size());
}

std::optional<QDateTime> parse(QLatin1StringView text) {
    return parseUnits(reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

bool canFormat(const QDateTime& dateTime) {
    if (!dateTime.isValid())
        return false;
    const int year = isoYear(dateTime.toUTC().date());
    return year >= 0 && year <= 9999;
}

QString format(const QDateTime& dateTime) {
    // "-001-…" or "10000-…" would not read back, here or at the service.
    if (!canFormat(dateTime))
        return {};
    const QDateTime utc = dateTime.toUTC();
    const QDate date = utc.date();
    const QTime time = utc.time();
    const int year = isoYear(date);
    return QString::asprintf("%04d-%02d-%02dT%02d:%02d:%02dZ", year, date.month(), date.day(),
                             time.hour(), time.minute(), time.second());
}

} // namespace Iso8601
