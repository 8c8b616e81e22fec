#pragma once

#include <QString>
#include <stdexcept>

// A JSON value that does not have the shape a record expects. Carries where decoding stopped
// (the member path, such as "[3].expiresAt") and what was wrong; never the decoded text itself,
// which may hold tokens or personal data.
class DecodingError : public std::runtime_error {
public:
    enum class Kind {
        typeMismatch,  // present with the wrong JSON type
        keyNotFound,   // required member absent
        valueNotFound, // required member null
        dataCorrupted, // right type, unusable content (bad date, unknown enumeration text, ...)
    };

    DecodingError(Kind kind, QString codingPath, QString description)
        : std::runtime_error(message(codingPath, description).toStdString())
        , m_kind(kind)
        , m_codingPath(std::move(codingPath))
        , m_description(std::move(description)) {}

    Kind kind() const { return m_kind; }
    const QString& codingPath() const { return m_codingPath; }
    const QString& description() const { return m_description; }

    // The same error seen from one level further out: "[3]" + ".expiresAt" -> "[3].expiresAt".
    DecodingError nestedIn(const QString& outerSegment) const {
        QString path = outerSegment;
        if (!m_codingPath.isEmpty() && !m_codingPath.startsWith(u'['))
            path += u'.';
        path += m_codingPath;
        return DecodingError(m_kind, path, m_description);
    }

private:
    static QString message(const QString& codingPath, const QString& description) {
        return codingPath.isEmpty() ? description : codingPath + QStringLiteral(": ") + description;
    }

    Kind m_kind;
    QString m_codingPath;
    QString m_description;
};
