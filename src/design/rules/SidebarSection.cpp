/*
 * One constant table, indexed by the enum value, ties each sidebar section to its stored name, its
 * title and its symbol. Stored text is turned into a section by scanning that table, and the
 * accessors go the other way by index. The enum, the table rows and allCases() therefore have to
 * keep the same sections, and the first two the same order.
 */
#include "SidebarSection.h"

#include "AppLocalizer.h"

#include <QtGlobal>

namespace {
struct SectionInfo {
    const char* raw;
    const char* title;
    const char* symbol;
};

// Indexed by SidebarSection::Value.
constexpr SectionInfo sectionInfo[] = {
    {"dashboard", QT_TRANSLATE_NOOP("AppLocalizer", "Dashboard"), "square.grid.2x2"},
    {"packages", QT_TRANSLATE_NOOP("AppLocalizer", "Packages"), "shippingbox"},
    {"keys", QT_TRANSLATE_NOOP("AppLocalizer", "Keys"), "key.horizontal"},
    {"devices", QT_TRANSLATE_NOOP("AppLocalizer", "Devices"), "desktopcomputer"},
    {"users", QT_TRANSLATE_NOOP("AppLocalizer", "Users"), "person.2"},
    {"account", QT_TRANSLATE_NOOP("AppLocalizer", "Thông tin tài khoản"), "person.crop.circle"},
    {"security", QT_TRANSLATE_NOOP("AppLocalizer", "Security"), "lock.shield"},
    {"settings", QT_TRANSLATE_NOOP("AppLocalizer", "Settings"), "slider.horizontal.3"},
};
} // namespace

std::optional<SidebarSection> SidebarSection::fromRawValue(const QString& raw) {
    for (SidebarSection section : allCases()) {
        if (raw == QLatin1String(sectionInfo[section].raw))
            return section;
    }
    return std::nullopt;
}

QString SidebarSection::rawValue() const {
    return QString::fromLatin1(sectionInfo[m_value].raw);
}

QList<SidebarSection> SidebarSection::allCases() {
    return {dashboard, packages, keys, devices, users, account, security, settings};
}

// The table's title is itself the lookup key. It is read as UTF-8 because one of the titles has
// letters outside Latin-1.
QString SidebarSection::title(AppLanguage language) const {
    return AppLocalizer::localized(QString::fromUtf8(sectionInfo[m_value].title), language);
}

QString SidebarSection::titleKey() const {
    return QString::fromUtf8(sectionInfo[m_value].title);
}

QString SidebarSection::symbol() const {
    return QString::fromLatin1(sectionInfo[m_value].symbol);
}

// The comparison is exact, so "Admin" gets the same four sections as an empty role.
QList<SidebarSection> SidebarSection::availableSections(const QString& role) {
    QList<SidebarSection> sections{dashboard, packages, keys, devices};
    if (role == u"admin")
        sections.append(users);
    return sections;
}
