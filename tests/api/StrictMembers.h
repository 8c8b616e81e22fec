#pragma once

#include "DecodingError.h"

#include <QJsonObject>
#include <QTest>

// Rows that break one required member of a valid object at a time: absent, null, and a value of
// another JSON type. Columns: member, replacement (undefined = remove), kind.
inline void addStrictMemberRows(const QJsonObject& valid, const QStringList& requiredMembers) {
    using Kind = DecodingError::Kind;
    QTest::addColumn<QString>("member");
    QTest::addColumn<QJsonValue>("replacement");
    QTest::addColumn<DecodingError::Kind>("kind");
    for (const QString& member : requiredMembers) {
        const QByteArray name = member.toUtf8();
        const QJsonValue current = valid.value(member);
        QTest::addRow("%s absent", name.constData())
            << member << QJsonValue(QJsonValue::Undefined) << Kind::keyNotFound;
        QTest::addRow("%s null", name.constData())
            << member << QJsonValue(QJsonValue::Null) << Kind::valueNotFound;
        const QJsonValue wrong = current.isString() ? QJsonValue(1)
                                 : current.isBool() ? QJsonValue(1)
                                                    : QJsonValue(QStringLiteral("1"));
        QTest::addRow("%s of another type", name.constData())
            << member << wrong << Kind::typeMismatch;
        QTest::addRow("%s as an object", name.constData())
            << member << QJsonValue(QJsonObject()) << Kind::typeMismatch;
    }
}

// `valid` with `member` replaced (or removed when `replacement` is undefined).
inline QJsonObject withMember(QJsonObject object, const QString& member,
                              const QJsonValue& replacement) {
    if (replacement.isUndefined())
        object.remove(member);
    else
        object.insert(member, replacement);
    return object;
}

// Decodes and expects a DecodingError of `kind` at `member`.
template <typename Decode>
void expectDecodingError(Decode&& decode, const QString& member, DecodingError::Kind kind) {
    try {
        decode();
    } catch (const DecodingError& error) {
        QCOMPARE(error.codingPath(), member);
        QCOMPARE(error.kind(), kind);
        return;
    }
    QFAIL("decoded without an error");
}
