#pragma once

#include "SampleHttpReply.h"
#include "SampleRecords.h"

#include <QString>

class QHttpServerRequest;
struct SampleData;

// Avatar pictures: the upload of the signed-in account's picture (a multipart form with an
// "avatar" file of at most 2 MiB) and the pictures served under /uploads/avatars/.
class SampleAvatars {
public:
    explicit SampleAvatars(SampleData& data)
        : m_data(data) {}

    SampleHttpReply upload(const QHttpServerRequest& request, SampleRecords::Account& me);
    SampleHttpReply picture(const QString& method, const QString& name) const;

private:
    SampleData& m_data;
};
