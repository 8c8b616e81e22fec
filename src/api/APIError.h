#pragma once

#include "APIClientError.h"

#include <QByteArray>
#include <QNetworkReply>
#include <QString>

#include <exception>
#include <optional>

// Every failure of a call to the service, thrown through co_await. One type with a kind:
//
// - client:   the client's own failure (APIClientError), described in the current language;
// - http:     an answer with a status outside 200…299, in the domain "APIClient" with the status as
//             code, the user-facing message fixed when the error was built, and the service's
//             error code when it is one the console knows ("APIErrorCode");
// - network:  the request could not be completed (no connection, time-out, refused certificate,
//             refused redirect, cancellation), with Qt's network error;
// - encoding: a request body could not be written;
// - decoding: an answer could not be read where the caller wants the reader's own error.
class APIError : public std::exception {
public:
    enum class Kind { client, http, network, encoding, decoding };

    static constexpr char httpDomain[] = "APIClient";
    static constexpr char apiErrorCodeKey[] = "APIErrorCode";

    APIError(APIClientError clientError);
    static APIError http(int status, QString message, std::optional<QString> apiErrorCode = {});
    static APIError network(QNetworkReply::NetworkError error, QString detail);
    // A network error of a write whose connection closed before any answer came: the service
    // may or may not have carried it out.
    static APIError unconfirmedWrite(QNetworkReply::NetworkError error, QString detail);
    static APIError encoding(QString detail);
    static APIError decoding(QString detail);

    Kind kind() const { return m_kind; }
    bool isClientError(APIClientError error) const {
        return m_kind == Kind::client && m_clientError == error;
    }
    std::optional<APIClientError> clientError() const;
    bool isURLLoadingError() const { return m_kind == Kind::network; }
    bool isUnconfirmedWrite() const { return m_unconfirmedWrite; }

    // "APIClient" for an http error, empty otherwise.
    QString domain() const;
    // The HTTP status for an http error, the network error for a network error, else 0.
    int code() const;
    // Present only for an http error whose service code is one the console knows.
    std::optional<QString> apiErrorCode() const { return m_apiErrorCode; }
    QNetworkReply::NetworkError networkError() const { return m_networkError; }

    // The text shown to the user.
    QString errorDescription() const;

    // A technical summary (never a body, token or password).
    const char* what() const noexcept override { return m_what.constData(); }

private:
    explicit APIError(Kind kind);

    Kind m_kind;
    APIClientError m_clientError = APIClientError::invalidResponse;
    int m_status = 0;
    QString m_message;
    std::optional<QString> m_apiErrorCode;
    QNetworkReply::NetworkError m_networkError = QNetworkReply::NoError;
    bool m_unconfirmedWrite = false;
    QByteArray m_what;
};
