// The reads that fill the console's data: one authorised GET each, without body or query.

#include "APIClient.h"

QCoro::Task<DashboardSummary> APIClient::fetchDashboard(SessionState session) const {
    return request<DashboardSummary>(std::move(session), QStringLiteral("dashboard"), "GET", true);
}

QCoro::Task<QList<AdminPackage>> APIClient::fetchPackages(SessionState session) const {
    return request<QList<AdminPackage>>(std::move(session), QStringLiteral("packages"), "GET",
                                        true);
}

QCoro::Task<QList<LicenseKey>> APIClient::fetchKeys(SessionState session) const {
    return request<QList<LicenseKey>>(std::move(session), QStringLiteral("keys"), "GET", true);
}

QCoro::Task<QList<DeviceRecord>> APIClient::fetchDevices(SessionState session) const {
    return request<QList<DeviceRecord>>(std::move(session), QStringLiteral("devices"), "GET", true);
}

QCoro::Task<QList<AdminUser>> APIClient::fetchUsers(SessionState session) const {
    return request<QList<AdminUser>>(std::move(session), QStringLiteral("users"), "GET", true);
}

QCoro::Task<AdminUser> APIClient::fetchMe(SessionState session) const {
    return request<AdminUser>(std::move(session), QStringLiteral("me"), "GET", true);
}
