/*
 * Builds errors through one constructor or factory per kind, each filling the members its kind
 * uses and leaving the rest at their defaults. The technical text is composed at that moment, so
 * what() merely returns stored bytes and can be noexcept. The accessors then choose by m_kind.
 */
#include "APIError.h"

APIError::APIError(Kind kind)
    : m_kind(kind) {}

APIError::APIError(APIClientError clientError)
    : m_kind(Kind::client)
    , m_clientError(clientError) {
    // Indexed by the enum value, so the order must match APIClientError::Case: missingToken is 1.
    static constexpr const char* names[] = {"invalidBaseURL", "missingToken", "invalidResponse"};
    m_what = QByteArray("APIClientError.") + names[APIClientError::Case(clientError)];
}

APIError APIError::http(int status, QString message, std::optional<QString> apiErrorCode) {
    APIError error(Kind::http);
    error.m_status = status;
    error.m_message = std::move(message);
    error.m_apiErrorCode = std::move(apiErrorCode);
    error.m_what = QByteArray(httpDomain) + " error " + QByteArray::number(status);
    // Status 401 with the code "invalid_code" reads "APIClient error 401 (invalid_code)".
    if (error.m_apiErrorCode)
        error.m_what += " (" + error.m_apiErrorCode->toUtf8() + ')';
    return error;
}

APIError APIError::network(QNetworkReply::NetworkError networkError, QString detail) {
    APIError error(Kind::network);
    error.m_networkError = networkError;
    error.m_message = std::move(detail);
    // Reads m_message because detail has already been moved from.
    error.m_what =
        "network error " + QByteArray::number(int(networkError)) + ": " + error.m_message.toUtf8();
    return error;
}

APIError APIError::unconfirmedWrite(QNetworkReply::NetworkError networkError, QString detail) {
    // The kind stays network, so isURLLoadingError() also holds for such an error.
    APIError error = network(networkError, std::move(detail));
    error.m_unconfirmedWrite = true;
    error.m_what += " (write unconfirmed)";
    return error;
}

APIError APIError::encoding(QString detail) {
    APIError error(Kind::encoding);
    error.m_message = std::move(detail);
    error.m_what = "encoding error: " + error.m_message.toUtf8();
    return error;
}

APIError APIError::decoding(QString detail) {
    APIError error(Kind::decoding);
    error.m_message = std::move(detail);
    error.m_what = "decoding error: " + error.m_message.toUtf8();
    return error;
}

std::optional<APIClientError> APIError::clientError() const {
    // m_clientError has a default value in errors of other kinds, so the kind must be checked
    // first.
    if (m_kind == Kind::client)
        return m_clientError;
    return std::nullopt;
}

QString APIError::domain() const {
    return m_kind == Kind::http ? QString::fromLatin1(httpDomain) : QString();
}

int APIError::code() const {
    switch (m_kind) {
    case Kind::http:
        return m_status;
    case Kind::network:
        return int(m_networkError);
    case Kind::client:
    case Kind::encoding:
    case Kind::decoding:
        break;
    }
    return 0;
}

QString APIError::errorDescription() const {
    // Client texts follow the current language; the others were fixed when built.
    if (m_kind == Kind::client)
        return m_clientError.errorDescription();
    return m_message;
}
