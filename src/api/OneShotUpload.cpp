/*
 * Hands out a byte array front to back, once.
 */
#include "OneShotUpload.h"

#include <cstring>

OneShotUpload::OneShotUpload(QByteArray data, QObject* parent)
    : QIODevice(parent)
    , m_data(std::move(data)) {
    open(QIODevice::ReadOnly);
}

qint64 OneShotUpload::bytesAvailable() const {
    // The base class adds bytes it has buffered from readData() but not yet delivered, so atEnd()
    // stays false until those are taken too.
    return m_data.size() - m_position + QIODevice::bytesAvailable();
}

bool OneShotUpload::atEnd() const {
    return bytesAvailable() == 0;
}

qint64 OneShotUpload::readData(char* data, qint64 maxSize) {
    const qint64 count = std::min(maxSize, qint64(m_data.size()) - m_position);
    if (count <= 0)
        return 0;
    std::memcpy(data, m_data.constData() + m_position, size_t(count));
    m_position += count;
    return count;
}
