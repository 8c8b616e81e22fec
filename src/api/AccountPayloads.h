#pragma once

#include <QJsonObject>
#include <QString>

// Bodies of the sign-in, registration, e-mail code and two-step verification requests. Every
// member is always written, an empty text as an empty JSON string; the client passes the values
// on exactly as it was given them.

struct LoginPayload {
    QString username;
    QString password;
    QString language; // "vi" or "en"

    QJsonObject toJson() const {
        return {{QStringLiteral("username"), username},
                {QStringLiteral("password"), password},
                {QStringLiteral("language"), language}};
    }
};

struct RegisterPayload {
    QString username;
    QString email;
    QString password;
    QString language; // "vi" or "en"

    QJsonObject toJson() const {
        return {{QStringLiteral("username"), username},
                {QStringLiteral("email"), email},
                {QStringLiteral("password"), password},
                {QStringLiteral("language"), language}};
    }
};

struct CodePayload {
    QString challengeId;
    QString code;

    QJsonObject toJson() const {
        return {{QStringLiteral("challengeId"), challengeId}, {QStringLiteral("code"), code}};
    }
};

struct ChallengePayload {
    QString challengeId;

    QJsonObject toJson() const { return {{QStringLiteral("challengeId"), challengeId}}; }
};

struct SecurityPayload {
    QString password;
    QString language; // "vi" or "en"

    QJsonObject toJson() const {
        return {{QStringLiteral("password"), password}, {QStringLiteral("language"), language}};
    }
};
