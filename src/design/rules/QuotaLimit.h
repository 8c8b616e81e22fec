#pragma once

#include <QString>
#include <optional>

// The one rule for an account's package and key limits: a limit of 0 or less means no limit.
namespace QuotaLimit {

// The limit, or nothing when there is none.
inline std::optional<qint64> of(qint64 max) {
    if (max > 0)
        return max;
    return std::nullopt;
}

// The limit as written after a count: its decimal value, or "∞" when there is none.
inline QString text(qint64 max) {
    if (const std::optional<qint64> limit = of(max))
        return QString::number(*limit);
    return QStringLiteral("∞");
}

} // namespace QuotaLimit
