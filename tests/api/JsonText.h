#pragma once

#include "DecodingError.h"

#include <QJsonDocument>
#include <QJsonValue>
#include <QTest>

// The top-level value of a JSON text written in a test; aborts the test on malformed JSON.
inline QJsonValue jsonValue(const QByteArray& text) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError)
        qFatal("malformed JSON in a test: %s", qPrintable(error.errorString()));
    return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
}

// Runs `decode` and answers the member path of the DecodingError it throws, or "<no error>".
template <typename Decode> QString decodingErrorPath(Decode&& decode) {
    try {
        decode();
    } catch (const DecodingError& error) {
        return error.codingPath();
    }
    return QStringLiteral("<no error>");
}

Q_DECLARE_METATYPE(DecodingError::Kind)
