#pragma once

#include <QStringView>

#include <limits>
#include <optional>

// The one rule for integers typed into a text field: blanks and line ends around the text are
// ignored; what is left must be an optional single "+" or "-" followed by one or more ASCII
// digits and nothing else, with a value inside [minimum, maximum]. Anything else (a lone sign,
// an inner blank, a decimal point, a group separator, non-ASCII digits, an out-of-range value)
// gives no value.
namespace StrictInteger {
std::optional<qint64> parse(QStringView text, qint64 minimum = std::numeric_limits<qint64>::min(),
                            qint64 maximum = std::numeric_limits<qint64>::max());
} // namespace StrictInteger
