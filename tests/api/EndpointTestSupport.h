#pragma once

#include "APIClient.h"
#include "ClientTestSupport.h"
#include "TestService.h"

#include <QJsonDocument>
#include <QList>
#include <QMetaType>
#include <QPair>
#include <QTest>

#include <functional>

// One client operation with its arguments bound, run with a given client and session; its
// result, if any, is dropped.
using EndpointCall = std::function<QCoro::Task<void>(const APIClient&, SessionState)>;
Q_DECLARE_METATYPE(EndpointCall)

template <typename T> QCoro::Task<void> discardResult(QCoro::Task<T> task) {
    co_await std::move(task);
}

inline SessionState signedInSession(const QString& token = QStringLiteral("tok-ABC.123")) {
    SessionState session;
    session.username = QStringLiteral("admin");
    session.password = QStringLiteral("not sent");
    session.bearerToken = token;
    session.role = QStringLiteral("admin");
    return session;
}

inline APIClient clientFor(const TestService& service,
                           const QString& basePath = QStringLiteral("/api/admin")) {
    return APIClient(service.url(basePath), service.url(QStringLiteral("/api/app/index.php")));
}

inline std::optional<APIError> runCall(const EndpointCall& call, const APIClient& client,
                                       SessionState session) {
    return errorOf(outcomeOf(call(client, std::move(session))));
}

// Checks the request exactly as the service received it: method, target with query, the
// headers the client controls, and the JSON body compared as parsed JSON (an empty `jsonBody`
// means no body and no Content-Type at all).
inline void verifyRequest(const TestService::Request& request, const QByteArray& method,
                          const QByteArray& target, const QByteArray& jsonBody,
                          const QByteArray& token = "tok-ABC.123") {
    QCOMPARE(request.method, method);
    QCOMPARE(request.target, target);
    QCOMPARE(request.header("Accept"), QByteArray("application/json"));
    QCOMPARE(request.header("Authorization"), "Bearer " + token);
    if (jsonBody.isEmpty()) {
        QVERIFY(!request.hasHeader("Content-Type"));
        QVERIFY(request.body.isEmpty());
    } else {
        QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
        QJsonParseError error;
        const QJsonDocument sent = QJsonDocument::fromJson(request.body, &error);
        QVERIFY2(error.error == QJsonParseError::NoError, request.body.constData());
        QCOMPARE(sent, QJsonDocument::fromJson(jsonBody));
    }
}
