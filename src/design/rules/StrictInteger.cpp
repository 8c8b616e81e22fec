/*
 * Parses typed text in one pass over its digits, refusing overflow before it can happen.
 */
#include "StrictInteger.h"

#include <QString>

namespace StrictInteger {

std::optional<qint64> parse(QStringView text, qint64 minimum, qint64 maximum) {
    const QStringView trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    qsizetype i = 0;
    bool negative = false;
    if (trimmed[0] == u'+' || trimmed[0] == u'-') {
        negative = trimmed[0] == u'-';
        i = 1;
    }
    if (i == trimmed.size())
        return std::nullopt;
    // Accumulated as a negative number, whose range is one larger, so the minimum parses too.
    constexpr qint64 lowest = std::numeric_limits<qint64>::min();
    qint64 value = 0;
    for (; i < trimmed.size(); ++i) {
        const char16_t c = trimmed[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const int digit = int(c - u'0');
        // Tests the step before taking it. With value at -922337203685477580, a digit 8 passes and
        // reaches the minimum exactly, while a 9 is refused.
        if (value < (lowest + digit) / 10)
            return std::nullopt;
        value = value * 10 - digit;
    }
    if (!negative) {
        // The minimum has no positive counterpart, so "9223372036854775808" without a minus must
        // stop before the negation, which would overflow.
        if (value == lowest)
            return std::nullopt;
        value = -value;
    }
    if (value < minimum || value > maximum)
        return std::nullopt;
    return value;
}

} // namespace StrictInteger
