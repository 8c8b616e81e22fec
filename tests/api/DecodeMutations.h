#pragma once

// Bodies for the differential test of the two ways of reading an answer: real answers of the
// sample service (decode-corpus/) and mutations of their records made here from them.

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QPair>

namespace DecodeMutations {

// A value as compact JSON text.
inline QByteArray valueText(const QJsonValue& value) {
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

// An object as a list of members, written out by hand, so that a name may repeat or carry an
// escape.
struct Record {
    QList<QPair<QByteArray, QByteArray>> members; // the name's text with its quotes, the value

    static Record of(const QJsonObject& object) {
        Record record;
        for (auto it = object.begin(); it != object.end(); ++it)
            record.members.append({valueText(it.key()), valueText(it.value())});
        return record;
    }
    QByteArray text() const {
        QByteArray json = "{";
        for (qsizetype i = 0; i < members.size(); ++i)
            json += (i ? "," : "") + members[i].first + ':' + members[i].second;
        return json + '}';
    }
};

// Numbers at the edges of what reads as an integer, each written several ways.
inline QList<QByteArray> numberTexts() {
    return {"9007199254740991",
            "9007199254740992",
            "9007199254740993",
            "-9007199254740993",
            "9007199254740993.0",
            "9007199254740992.0",
            "9.007199254740993e15",
            "9007199254740993e0",
            "90071992547409930e-1",
            "9223372036854775807",
            "9223372036854775808",
            "-9223372036854775808",
            "-9223372036854775809",
            "9.223372036854775807e18",
            "9223372036854775807.0",
            "18446744073709551616",
            "1e400",
            "-1e400",
            "1e308",
            "1.7976931348623159e308",
            "1e-400",
            "2.4e-324",
            "2.5e-324",
            "4.9e-324",
            "0." + QByteArray(400, '0') + "1",
            "1" + QByteArray(400, '0'),
            "-0",
            "0.0",
            "-0.0e-5",
            "1E2",
            "1.5",
            "3.0",
            "0e400",
            "1e-5",
            "0.1e1"};
}

// Numbers of about `digits` digits whose exponent compensates them, so that each stands for a
// small number: 10^5 with a negative exponent, -10^4 with a positive one, and 10^5 plus a last
// digit far below the point.
inline QList<QByteArray> longNumberTexts(qsizetype digits) {
    const QByteArray zeros(digits, '0');
    return {"1" + zeros + "e-" + QByteArray::number(digits - 5),
            "-0." + zeros + "1e" + QByteArray::number(digits + 5),
            "1" + zeros + "1e-" + QByteArray::number(digits - 4)};
}

// Texts that no strict reader should pass, or that only some readers pass.
inline QList<QByteArray> oddTexts() {
    return {"\"\xff\"",
            "\"a\xc0\xaf\"",
            "\"\xed\xa0\x80\"",
            "\"\xf4\x90\x80\x80\"",
            "\"\xe2\x82\"",
            "\"\\ud800\"",
            "\"\\udc00x\"",
            "\"\\ud83d\\ude00\"",
            "\"a\x01"
            "b\"",
            "\"\\u0001\"",
            "\"\x7f\"",
            "\"\xef\xbf\xbf\"",
            "\"\\q\"",
            "\"\\u00e9\\/\\\"\"",
            "\"\\u12\"",
            "\"t\\u0000\"",
            "\"" + QByteArray(70'000, 'L') + "\"",
            "\"" + QByteArray(70'000, 'M') + "\\n\""};
}

// Values of other kinds for any member.
inline QList<QByteArray> otherValues() {
    return {"null", "true", "false", "\"\"", "\"5\"", "{}", "[1]", "[]"};
}

inline QByteArray nested(int depth, bool objects) {
    if (!objects)
        return QByteArray(depth, '[') + QByteArray(depth, ']');
    QByteArray json;
    json.reserve(depth * 6);
    for (int i = 0; i < depth; ++i)
        json += "{\"a\":";
    return json + '0' + QByteArray(depth, '}');
}

// Members no record reads, some of them malformed or nested deep.
inline QList<QByteArray> unreadMembers() {
    QList<QByteArray> values = {R"({"a":"b":"c"})",
                                R"([1 2])",
                                R"({"a" 1})",
                                R"([1,])",
                                R"({,})",
                                R"({"a":1,})",
                                R"([,1])",
                                R"({"a":1 "b":2})",
                                R"("a":"b")",
                                R"(tru)",
                                R"(nul)",
                                R"(01)",
                                R"(1.)",
                                R"(-)",
                                R"(.5)",
                                R"(+1)",
                                R"(1e)",
                                R"("x)",
                                R"([}])",
                                R"({]})",
                                R"({"a":[1,{"b":[]}],"c":"\u00e9"})",
                                R"(1e-400)",
                                R"(1e400)",
                                R"([1e-400])",
                                R"({"a":2.4e-324})"};
    for (int depth : {998, 999, 1000, 1001, 1022, 1023, 1024, 1025, 1026, 100'000}) {
        values.append(nested(depth, false));
        values.append(nested(depth, true));
    }
    return values;
}

// The record with member `i` given another value.
inline QByteArray withValue(const Record& record, qsizetype i, const QByteArray& replacement) {
    Record copy = record;
    copy.members[i].second = replacement;
    return copy.text();
}

// The mutations of one record's members: each absent, duplicated first (same value) and last
// (another value), with an escaped name, and with each value of another kind.
inline QList<QByteArray> memberMutations(const Record& record) {
    QList<QByteArray> bodies;
    const QList<QByteArray> others = otherValues();
    for (qsizetype i = 0; i < record.members.size(); ++i) {
        const auto& [name, value] = record.members[i];
        Record absent = record;
        absent.members.removeAt(i);
        bodies.append(absent.text());
        Record first = record;
        first.members.prepend(record.members[i]);
        bodies.append(first.text());
        Record last = record;
        last.members.append({name, value.startsWith('"') ? QByteArray("\"other\"") : "7"});
        bodies.append(last.text());
        Record escaped = record;
        escaped.members[i].first =
            "\"\\u00" + QByteArray::number(quint8(name[1]), 16) + name.mid(2);
        bodies.append(escaped.text());
        for (const QByteArray& replacement : others)
            bodies.append(withValue(record, i, replacement));
    }
    return bodies;
}

// The record with each member given each number and each odd text.
inline QList<QByteArray> valueMutations(const Record& record) {
    QList<QByteArray> bodies;
    const QList<QByteArray> values = numberTexts() + oddTexts();
    for (qsizetype i = 0; i < record.members.size(); ++i) {
        for (const QByteArray& replacement : values)
            bodies.append(withValue(record, i, replacement));
    }
    return bodies;
}

// The record with each member no record reads added first and last.
inline QList<QByteArray> unreadMutations(const Record& record) {
    QList<QByteArray> bodies;
    for (const QByteArray& unread : unreadMembers()) {
        Record first = record;
        first.members.prepend({"\"x\"", unread});
        bodies.append(first.text());
        Record last = record;
        last.members.append({"\"x\"", unread});
        bodies.append(last.text());
    }
    return bodies;
}

} // namespace DecodeMutations
