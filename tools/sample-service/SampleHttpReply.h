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
};
