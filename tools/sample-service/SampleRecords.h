#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QtGlobal>

// The records the sample service keeps in memory, as plain values.
namespace SampleRecords {

struct Account {
    qint64 id = 0;
    QString username;
    QByteArray salt;
    QByteArray hash;
    QString role;
    qint64 maxPackages = 0;
    qint64 maxKeys = 0;
    QString email;
    bool emailVerified = false;
    bool twoFactor = false;
    QString fullName;
    QString avatarName;
    QDateTime createdAt;
    QDateTime lastLoginAt;

    bool isAdmin() const { return role == QLatin1String("admin"); }
    // A new salt and the salted hash of the password; the password itself is not kept.
    void setPassword(const QString& password);
    bool checkPassword(const QString& password) const;
};

struct Package {
    qint64 id = 0;
    qint64 ownerId = 0;
    QString name;
    QString projectToken;
    QString contactLink;
    bool maintenance = false;
    bool guestMode = false;
};

struct Key {
    qint64 id = 0;
    qint64 packageId = 0;
    QString code;
    bool dynamic = false;
    qint64 maxDevices = 1;
    qint64 days = 0; // dynamic keys: the days that run from the first activation
    bool locked = false;
    QDateTime expiresAt;
};

struct Device {
    qint64 id = 0;
    qint64 keyId = 0;
    QString uuid;
    QString name;
    bool locked = false;
    QDateTime activatedAt;
};

enum class ChallengeKind { SignIn, EmailVerification, EnableTwoStep, DisableTwoStep };

// An e-mail code waiting to be entered.
struct Challenge {
    ChallengeKind kind = ChallengeKind::SignIn;
    qint64 accountId = 0;
    QString code;
    QDateTime expiresAt;
    int failures = 0;
    int resends = 0;
};

struct Session {
    qint64 accountId = 0;
    QDateTime expiresAt;
};

struct Picture {
    QByteArray data;
    QByteArray mimeType;
};

// A sample account as published when the service starts: its password and what it shows.
struct SampleAccount {
    QString username;
    QString password;
    QString note;
};

} // namespace SampleRecords
