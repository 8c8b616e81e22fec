#pragma once

#include <QJsonObject>
#include <QJsonValue>

// The answer of a call whose body the caller ignores. Decoding reads nothing, so it succeeds on
// any value; written out it is an empty object.
struct EmptyResponse {
    static EmptyResponse fromJson(const QJsonValue&) { return {}; }
    QJsonObject toJson() const { return {}; }
};
