/*
 * Builds the service's JSON answers by joining text. Each list function makes `count` records from
 * the index i alone, so a test can work out what any record holds; a count of 0 gives an empty
 * array. Ids start at 1, or at 100 for users, while names and codes count from 0. `created`
 * returns one fixed object instead.
 */
#pragma once

// Generated list answers of any length for the shell's tests, written apart from the test classes
// (moc does not read raw string literals).

#include <QByteArray>
#include <QString>

namespace ScaleAnswers {

// Plain digits without the locale's grouping, as JSON needs.
inline QByteArray number(qint64 value) {
    return QByteArray::number(value);
}

// Package i (from 0) is under maintenance when i is a multiple of 3.
inline bool packageInMaintenance(int i) {
    // Index 0 counts as a multiple, so the packages with ids 1, 4 and 7 are under maintenance.
    return i % 3 == 0;
}

inline QByteArray packages(int count) {
    QByteArray json = "[";
    // An estimate that spares reallocations for long lists; the array still grows if the records
    // need more.
    json.reserve(qsizetype(count) * 120);
    for (int i = 0; i < count; ++i) {
        // The comma goes before each record but the first, as JSON allows none after the last.
        if (i > 0)
            json += ',';
        // For i = 3 this gives id 4, the number 3 in name, token and link, and maintenance on.
        json += R"({"id":)" + number(i + 1) + R"(,"name":"Gói )" + number(i) +
                R"(","project_token":"tok-)" + number(i) + R"(","contact_link":"https://p)" +
                number(i) + R"(.example","maintenanceEnabled":)" +
                (packageInMaintenance(i) ? "true" : "false") +
                R"(,"guestModeEnabled":false,"totalKeys":1,"deviceCount":1})";
    }
    return json + "]";
}

inline QByteArray keys(int count) {
    QByteArray json = "[";
    json.reserve(qsizetype(count) * 200);
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            json += ',';
        // Every fourth key is locked, from the first on: i = 4 gives id 5, code K-4, locked.
        json += R"({"id":)" + number(i + 1) + R"(,"code":"K-)" + number(i) +
                R"(","packageID":1,"packageName":"Alpha","type":"static","maxDevices":1,)"
                R"("activeDevices":0,"isLocked":)" +
                (i % 4 == 0 ? "true" : "false") + R"(,"expiresAt":"2030-01-01T00:00:00Z"})";
    }
    return json + "]";
}

inline QByteArray devices(int count) {
    QByteArray json = "[";
    json.reserve(qsizetype(count) * 200);
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            json += ',';
        // `keyCode` matches the code that `keys` gives at the same index. Devices with an even i
        // are locked.
        json += R"({"id":)" + number(i + 1) + R"(,"uuid":"U-)" + number(i) +
                R"(","deviceName":"Máy )" + number(i) + R"(","packageName":"Alpha","keyCode":"K-)" +
                number(i) + R"(","isLocked":)" + (i % 2 == 0 ? "true" : "false") +
                R"(,"activatedAt":"2025-01-01T00:00:00Z"})";
    }
    return json + "]";
}

inline QByteArray users(int count) {
    QByteArray json = "[";
    json.reserve(qsizetype(count) * 160);
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            json += ',';
        // Ids from 100 keep these users apart from the id 9 that `created` hands out.
        json += R"({"id":)" + number(i + 100) + R"(,"username":"user)" + number(i) +
                R"(","role":"user","email":"u)" + number(i) +
                R"(@example.com","max_packages":1,"max_keys":5,"used_keys":1})";
    }
    return json + "]";
}

// The service's answer to the creation of a package, a key or a user.
inline QByteArray created(const QString& resource) {
    // The new package's id 3 is unused only while the list holds at most two packages, and the
    // key's id 11 while it holds at most ten keys.
    if (resource == QLatin1String("packages"))
        return R"({"id":3,"name":"Once"})";
    if (resource == QLatin1String("keys"))
        return R"({"id":11,"code":"K-11","packageID":1,"packageName":"Alpha","type":"dynamic",)"
               R"("maxDevices":3,"activeDevices":0,"isLocked":false})";
    // Any other resource name gets the user answer.
    return R"({"id":9,"username":"Once","role":"user"})";
}

} // namespace ScaleAnswers
