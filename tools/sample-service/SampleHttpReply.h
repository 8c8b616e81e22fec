#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>

// One answer of the sample service: status, extra header fields and body.
struct SampleHttpReply {
    int status = 200;
    QByteArray contentType;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;

    static SampleHttpReply json(int status, const QJsonDocument& document) {
        return {status,
                QByteArrayLiteral("application/json; charset=utf-8"),
                document.toJson(QJsonDocument::Compact),
                {}};
    }
    static SampleHttpReply json(int status, const QJsonObject& object) {
        return json(status, QJsonDocument(object));
    }
    // The service's error body: a message for people and a code for programs.
    static SampleHttpReply error(int status, const QString& code, const QString& message) {
        return json(status, QJsonObject{{QStringLiteral("message"), message},
                                        {QStringLiteral("code"), code}});
    }
    // A body with a message alone, as the service confirms a change.
    static SampleHttpReply message(int status, const QString& text) {
        return json(status, QJsonObject{{QStringLiteral("message"), text}});
    }

    // The errors most endpoints answer.
    static SampleHttpReply invalidInput(const QString& message) {
        return error(400, QStringLiteral("invalid_input"), message);
    }
    static SampleHttpReply notFound(const QString& message) {
        return error(404, QStringLiteral("not_found"), message);
    }
    static SampleHttpReply methodNotAllowed() {
        return error(405, QStringLiteral("method_not_allowed"),
                     QStringLiteral("Method not allowed."));
    }
    static SampleHttpReply invalidCredentials() {
        return error(401, QStringLiteral("invalid_credentials"),
                     QStringLiteral("Invalid credentials"));
    }
    static SampleHttpReply challengeExpired() {
        return error(400, QStringLiteral("challenge_expired"),
                     QStringLiteral("The code has expired. Please start again."));
    }
    static SampleHttpReply notAJsonObject() {
        return invalidInput(QStringLiteral("The body must be a JSON object."));
    }
};
