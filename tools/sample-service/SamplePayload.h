#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <optional>

// Typed reading of a JSON request body. A member that is absent or null reads as no value; a
// member of the wrong JSON type marks the whole payload as bad.
class SamplePayload {
public:
    // Nothing when the body is not a JSON object.
    static std::optional<SamplePayload> from(const QByteArray& body);

    bool bad() const { return m_bad; }
    bool has(const QString& key) const;

    std::optional<QString> text(const QString& key);
    std::optional<qint64> integer(const QString& key); // whole numbers up to 10^15
    std::optional<bool> boolean(const QString& key);
    // An ISO 8601 date and time, read as UTC to the whole second.
    std::optional<QDateTime> date(const QString& key);

private:
    explicit SamplePayload(QJsonObject object)
        : m_object(std::move(object)) {}
    template <typename T> std::optional<T> fail() {
        m_bad = true;
        return std::nullopt;
    }

    QJsonObject m_object;
    bool m_bad = false;
};
