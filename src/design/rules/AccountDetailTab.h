/*
 * Wraps an enum so that it converts to and from a text form and can serve as a hash key.
 */
#pragma once

#include <QList>
#include <QString>
#include <optional>

// The two faces of the account screen.
class AccountDetailTab {
public:
    enum Value { account, security };

    constexpr AccountDetailTab(Value value = account)
        : m_value(value) {}
    // The implicit conversion lets tabs be compared with == and used in a switch.
    constexpr operator Value() const { return m_value; }

    // The match is exact and case-sensitive: "Security" or an empty string gives nullopt, not the
    // default tab.
    static std::optional<AccountDetailTab> fromRawValue(const QString& raw) {
        if (raw == u"account")
            return AccountDetailTab(account);
        if (raw == u"security")
            return AccountDetailTab(security);
        return std::nullopt;
    }
    QString rawValue() const {
        return m_value == security ? QStringLiteral("security") : QStringLiteral("account");
    }
    QString id() const { return rawValue(); }
    static QList<AccountDetailTab> allCases() { return {account, security}; }

private:
    Value m_value;
};

inline size_t qHash(AccountDetailTab tab, size_t seed = 0) {
    return qHash(tab.rawValue(), seed);
}
