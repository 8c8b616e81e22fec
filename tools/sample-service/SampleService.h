#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <memory>

class QHttpServerRequest;
struct SampleHttpReply;

// A stand-in for the licence service on the loopback interface: it answers the admin API and the
// app route endpoint from sample data kept in memory, with the service's own checks (sign-in and
// e-mail codes, bearer tokens that expire, roles, quotas, unknown ids, bad payloads).
//
// It sends no e-mail: every code it issues is written to standard error and can be read with
// lastCodeFor(). The passwords of the sample accounts are made anew for every instance.
class SampleService : public QObject {
    Q_OBJECT

public:
    explicit SampleService(QObject* parent = nullptr);
    ~SampleService() override;

    // Adds generated data until the service holds `count` keys, `count` devices, count/10
    // packages and count/10 accounts (the sample records included), for trying the console and
    // measuring it on a large account. The generated accounts' passwords are not published: sign
    // in with a sample administrator to see everything.
    void scaleTo(int count);

    // Listens on 127.0.0.1 (and on ::1 with the same port where it can); port 0 picks a free
    // one. False when the port cannot be bound on 127.0.0.1.
    bool listen(quint16 port = 0);
    quint16 port() const;
    QUrl origin() const;       // http://127.0.0.1:<port>
    QUrl adminBaseUrl() const; // <origin>/api/admin
    QUrl appRouteUrl() const;  // <origin>/api/app/index.php

    // The sample accounts created at construction, in a fixed order, and their passwords.
    QStringList sampleUsernames() const;
    QString passwordFor(const QString& username) const;
    // A few lines naming every sample account, its role, password and what it shows.
    QString accountsSummary() const;

    // The last e-mail code issued for an account, found by user name or e-mail address
    // (either in any letter case); empty when none was issued.
    QString lastCodeFor(const QString& emailOrUser) const;

    // Lifetime of bearer tokens issued from now on; 0 makes every new token expire at once.
    void setTokenLifetime(int seconds);
    int tokenLifetime() const;
    // Lifetime of e-mail code challenges issued from now on; 0 makes them expire at once.
    void setChallengeLifetime(int seconds);
    // Ends every session: each token issued so far answers 401 from now on.
    void expireTokens();

private:
    SampleHttpReply handle(const QHttpServerRequest& request);

    struct Private;
    std::unique_ptr<Private> d;
};
