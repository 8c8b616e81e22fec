#pragma once

#include <QHashFunctions>
#include <QString>

// The client's own failures, each with a text for the user.
class APIClientError {
public:
    enum Case {
        invalidBaseURL,  // the request URL cannot be formed
        missingToken,    // an authorised call without a usable bearer token
        invalidResponse, // not an HTTP answer, or a success body that does not decode
    };

    constexpr APIClientError(Case value)
        : m_value(value) {}
    constexpr operator Case() const { return m_value; }

    // Looked up in the current language each time it is read, not when the error is raised.
    QString errorDescription() const;

private:
    Case m_value;
};

inline size_t qHash(APIClientError error, size_t seed = 0) {
    return qHash(static_cast<int>(APIClientError::Case(error)), seed);
}
