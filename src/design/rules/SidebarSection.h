#pragma once

#include "AppLanguage.h"

#include <QList>
#include <QString>
#include <optional>

// The sections of the signed-in workspace, in sidebar order.
class SidebarSection {
public:
    enum Value { dashboard, packages, keys, devices, users, account, security, settings };

    constexpr SidebarSection(Value value = dashboard)
        : m_value(value) {}
    constexpr operator Value() const { return m_value; }

    // Exact, case-sensitive match of a case name.
    static std::optional<SidebarSection> fromRawValue(const QString& raw);
    QString rawValue() const;
    QString id() const { return rawValue(); }
    static QList<SidebarSection> allCases();

    // The title looked up in the table of `language`, and the key it is looked up by.
    QString title(AppLanguage language) const;
    QString titleKey() const;
    // Name of the symbol drawn in front of the title.
    QString symbol() const;

    // The workspace group of the sidebar: the data sections, plus the user list for the role
    // "admin" exactly.
    static QList<SidebarSection> availableSections(const QString& role);
    // The account group, always shown.
    static QList<SidebarSection> accountSections() { return {account, security, settings}; }
    // Every row of the sidebar for `role`, top to bottom.
    static QList<SidebarSection> sidebarOrder(const QString& role) {
        return availableSections(role) + accountSections();
    }

private:
    Value m_value;
};

inline size_t qHash(SidebarSection section, size_t seed = 0) {
    return qHash(section.rawValue(), seed);
}
