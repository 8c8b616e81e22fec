#pragma once

#include "SampleHttpReply.h"
#include "SampleRecords.h"

#include <QByteArray>
#include <QString>

struct SampleData;
class SampleSignIn;

// security.php: the signed-in account's e-mail state, and turning two-step verification on or
// off with the password and then a code sent by e-mail.
class SampleSecurity {
public:
    SampleSecurity(SampleData& data, SampleSignIn& signIn)
        : m_data(data)
        , m_signIn(signIn) {}

    // GET, or POST with route "setup", "disable" or "confirm".
    SampleHttpReply answer(const QString& method, const QString& route, const QByteArray& body,
                           SampleRecords::Account& me);

private:
    SampleData& m_data;
    SampleSignIn& m_signIn;
};
