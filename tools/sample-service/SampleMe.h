#pragma once

#include "SampleHttpReply.h"
#include "SampleRecords.h"

#include <QString>
#include <QStringList>

class QHttpServerRequest;
class SampleAvatars;
struct SampleData;

// me: the signed-in account's own record, its e-mail address and full name, its password (which
// ends its other sessions) and its avatar picture.
class SampleMe {
public:
    SampleMe(SampleData& data, SampleAvatars& avatars)
        : m_data(data)
        , m_avatars(avatars) {}

    // `path` is the path below the admin API, from "me" on; `token` the request's own session,
    // which a change of password keeps.
    SampleHttpReply answer(const QString& method, const QStringList& path,
                           const QHttpServerRequest& request, const QString& token,
                           SampleRecords::Account& me);

private:
    SampleData& m_data;
    SampleAvatars& m_avatars;
};
