#pragma once

// Large list answers for the store's tests, written apart from the test classes (moc does not
// read raw string literals).

#include <QByteArray>

namespace {

// A list answer large enough that reading it takes a while.
QByteArray largeDevices(int count) {
    QByteArray json = "[";
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            json += ',';
        json += R"({"id":)" + QByteArray::number(i + 1) + R"(,"uuid":"U-)" + QByteArray::number(i) +
                R"(","deviceName":"Máy )" + QByteArray::number(i) +
                R"(","packageName":"Alpha","keyCode":"K-)" + QByteArray::number(i) +
                R"(","isLocked":false,"activatedAt":"2025-01-01T00:00:00Z"})";
    }
    return json + "]";
}

QByteArray largeKeys(int count) {
    QByteArray json = "[";
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            json += ',';
        json += R"({"id":)" + QByteArray::number(i + 1) + R"(,"code":"K-)" + QByteArray::number(i) +
                R"(","packageID":1,"packageName":"Alpha","type":"static","maxDevices":1,)"
                R"("activeDevices":0,"isLocked":false,"expiresAt":"2030-01-01T00:00:00Z"})";
    }
    return json + "]";
}

} // namespace
