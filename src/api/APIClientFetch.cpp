// The reads that fill the console's data: one authorised GET each, without body or query.

#include "APIClient.h"

#include <QHashFunctions>
#include <QThreadPool>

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

QCoro::Task<ListAnswer<AdminPackage>> APIClient::fetchPackagesAnswer(SessionState session) const {
    return requestListAnswer<AdminPackage>(std::move(session), QStringLiteral("packages"));
}

QCoro::Task<ListAnswer<LicenseKey>> APIClient::fetchKeysAnswer(SessionState session) const {
    return requestListAnswer<LicenseKey>(std::move(session), QStringLiteral("keys"));
}

QCoro::Task<ListAnswer<DeviceRecord>> APIClient::fetchDevicesAnswer(SessionState session) const {
    return requestListAnswer<DeviceRecord>(std::move(session), QStringLiteral("devices"));
}

QCoro::Task<ListAnswer<AdminUser>> APIClient::fetchUsersAnswer(SessionState session) const {
    return requestListAnswer<AdminUser>(std::move(session), QStringLiteral("users"));
}

QByteArray APIClient::answerDigest(const QByteArray& bytes) {
    // The length and two hashes of the bytes under unrelated seeds: 128 bits that a refresh
    // compares with those of the list shown. Not meant to resist a forger, only to tell two
    // answers of the service apart.
    const auto length = quint64(bytes.size());
    const quint64 words[3] = {
        length,
        quint64(qHashBits(bytes.constData(), size_t(bytes.size()), size_t(0x9e3779b97f4a7c15ULL))),
        quint64(qHashBits(bytes.constData(), size_t(bytes.size()), size_t(0xc2b2ae3d27d4eb4fULL)))};
    return QByteArray(reinterpret_cast<const char*>(words), sizeof words);
}

QThreadPool* APIClient::decodingPool() {
    static QThreadPool pool;
    static const bool configured = [] {
        pool.setMaxThreadCount(1);
        return true;
    }();
    Q_UNUSED(configured);
    return &pool;
}

void APIClient::releaseOnWorker(QByteArray bytes) {
    // Small answers go at once; a large one is given back to the system off the GUI thread.
    if (bytes.size() < 64 * 1024)
        return;
    QThreadPool::globalInstance()->start([bytes = std::move(bytes)]() mutable { bytes = {}; });
}
