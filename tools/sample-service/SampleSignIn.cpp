/*
 * Carries a user from a password or an e-mailed code to a session, and turns the token of a later
 * request back into its account. login and appRoute parse the body and either answer at once or
 * call issueChallenge, which stores a code under a random id. The client sends id and code back,
 * and takeChallenge uses that entry up. A completed sign-in ends in signedIn, which stores the
 * session that authenticate later looks up by token. The methods share the accounts, challenges
 * and sessions in m_data and keep no state of their own.
 */
#include "SampleSignIn.h"

#include "SampleData.h"
#include "SamplePayload.h"
#include "SampleRequest.h"
#include "SampleText.h"

#include <QHttpServerRequest>
#include <QJsonObject>
#include <cstdio>

using namespace SampleRecords;
using Reply = SampleHttpReply;
using SampleText::nowUtc;

namespace {

// The fifth wrong code removes the challenge: failures 1 to 4 are answered with 400, the fifth
// with 429.
constexpr int maxCodeFailures = 5;
// Counts along a chain of resent codes. The first code carries 0 and the fifth resend carries 5,
// so a sixth request is refused.
constexpr int maxResends = 5;

} // namespace

Reply SampleSignIn::login(const QByteArray& body) {
    std::optional<SamplePayload> payload = SamplePayload::from(body);
    if (!payload)
        return Reply::notAJsonObject();

    // A challengeId selects the second step of a sign-in; username and password are then not read,
    // because the password was checked before the code was issued.
    if (payload->has(QStringLiteral("challengeId"))) {
        const std::optional<QString> challengeId = payload->text(QStringLiteral("challengeId"));
        const std::optional<QString> code = payload->text(QStringLiteral("code"));
        if (payload->bad() || !challengeId || !code)
            return Reply::invalidInput(QStringLiteral("challengeId and code are required."));
        Reply failure;
        const std::optional<Challenge> challenge =
            takeChallenge(*challengeId, *code, {ChallengeKind::SignIn}, failure);
        if (!challenge)
            return failure;
        // The challenge holds just the account's id, and the account may have been deleted since
        // the code was issued, so it is looked up again. The challenge is already used up at this
        // point.
        const auto account = m_data.accounts.find(challenge->accountId);
        if (account == m_data.accounts.end())
            return Reply::invalidCredentials();
        return signedIn(account->second);
    }

    const std::optional<QString> username = payload->text(QStringLiteral("username"));
    const std::optional<QString> password = payload->text(QStringLiteral("password"));
    payload->text(QStringLiteral("language"));
    if (payload->bad() || !username || !password)
        return Reply::invalidInput(QStringLiteral("username and password are required."));
    Account* account = m_data.accountNamed(*username);
    // An unknown name and a wrong password get the same answer, so the reply does not tell which
    // names exist. The null test has to come first, as checkPassword needs an account.
    if (!account || !account->checkPassword(*password))
        return Reply::invalidCredentials();
    // An unverified address goes before two-step sign-in. An account with both gets an
    // EmailVerification challenge, which the code branch above does not accept: the user completes
    // verify-email, then signs in again and gets the SignIn code. Accounts without an address skip
    // this step.
    if (!account->email.isEmpty() && !account->emailVerified)
        return issueChallenge(*account, ChallengeKind::EmailVerification);
    if (account->twoFactor)
        return issueChallenge(*account, ChallengeKind::SignIn);
    return signedIn(*account);
}

// The body is parsed before the route is known, but a failed parse is reported inside the
// branches, so an unknown route is answered with "not found" whatever the body holds.
Reply SampleSignIn::appRoute(const QString& route, const QByteArray& body) {
    std::optional<SamplePayload> payload = SamplePayload::from(body);
    if (route == QLatin1String("register")) {
        if (!payload)
            return Reply::notAJsonObject();
        const std::optional<QString> username = payload->text(QStringLiteral("username"));
        const std::optional<QString> email = payload->text(QStringLiteral("email"));
        const std::optional<QString> password = payload->text(QStringLiteral("password"));
        payload->text(QStringLiteral("language"));
        if (payload->bad() || !username || !email || !password)
            return Reply::invalidInput(
                QStringLiteral("username, email and password are required."));
        if (!SampleText::acceptableUsername(*username))
            return Reply::invalidInput(QStringLiteral(
                "A user name has 3 to 32 letters, digits, dots, hyphens or underscores."));
        if (!SampleText::acceptableEmail(*email))
            return Reply::invalidInput(QStringLiteral("The e-mail address is not valid."));
        if (!SampleText::acceptablePassword(*password))
            return Reply::invalidInput(QStringLiteral("A password has 12 to 72 bytes."));
        if (m_data.nameTaken(*username, *email, 0))
            return Reply::error(409, QStringLiteral("account_exists"),
                                QStringLiteral("The user name or e-mail address is taken."));
        // The account is stored before its address is proven; emailVerified = false is what makes
        // login ask for a code until verify-email succeeds. The last two arguments are the limits,
        // here 3 packages and 20 keys.
        Account& account =
            m_data.addAccount(*username, QStringLiteral("user"), *email, QString(), 3, 20);
        account.emailVerified = false;
        account.setPassword(*password);
        return issueChallenge(account, ChallengeKind::EmailVerification);
    }
    if (route == QLatin1String("verify-email")) {
        if (!payload)
            return Reply::notAJsonObject();
        const std::optional<QString> challengeId = payload->text(QStringLiteral("challengeId"));
        const std::optional<QString> code = payload->text(QStringLiteral("code"));
        if (payload->bad() || !challengeId || !code)
            return Reply::invalidInput(QStringLiteral("challengeId and code are required."));
        Reply failure;
        const std::optional<Challenge> challenge =
            takeChallenge(*challengeId, *code, {ChallengeKind::EmailVerification}, failure);
        if (!challenge)
            return failure;
        const auto account = m_data.accounts.find(challenge->accountId);
        // Verifying opens no session; the user signs in through login afterwards.
        if (account != m_data.accounts.end())
            account->second.emailVerified = true;
        return Reply::message(200, QStringLiteral("The e-mail address is verified."));
    }
    if (route == QLatin1String("resend-verification")) {
        if (!payload)
            return Reply::notAJsonObject();
        const std::optional<QString> challengeId = payload->text(QStringLiteral("challengeId"));
        if (payload->bad() || !challengeId)
            return Reply::invalidInput(QStringLiteral("challengeId is required."));
        const auto it = m_data.challenges.find(*challengeId);
        // Expiry is not tested here, so a verification challenge that has run out but is still
        // stored can be exchanged for a new one. The account test also guards the at() below,
        // which would throw for a missing id.
        if (it == m_data.challenges.end() || it->kind != ChallengeKind::EmailVerification ||
            m_data.accounts.find(it->accountId) == m_data.accounts.end())
            return Reply::challengeExpired();
        // Copied because erase invalidates the iterator. Erasing before the limit is tested means
        // the old code stops working in either case, and a refused resend ends the chain: the user
        // has to start again from login.
        const Challenge old = *it;
        m_data.challenges.erase(it);
        if (old.resends >= maxResends)
            return Reply::error(429, QStringLiteral("rate_limited"),
                                QStringLiteral("Too many codes were sent."));
        // The count moves on to the new challenge; without the + 1 each new id would start afresh
        // and the limit would not be reached.
        return issueChallenge(m_data.accounts.at(old.accountId), ChallengeKind::EmailVerification,
                              old.resends + 1);
    }
    return Reply::notFound(QStringLiteral("Unknown route."));
}

// The result points into m_data.accounts: the caller does not own it and must not use it after
// that account is erased. On nullptr, failure holds the complete answer; token may have been
// filled in even then.
Account* SampleSignIn::authenticate(const QHttpServerRequest& request, QString& token,
                                    Reply& failure) {
    const QByteArray field = SampleRequest::headerValue(request, "Authorization");
    // "Bearer " is 7 characters long and is matched in any letter case: "bearer abc" yields the
    // token "abc". The size test turns away a scheme with nothing after it.
    if (field.left(7).compare("Bearer ", Qt::CaseInsensitive) != 0 || field.size() <= 7) {
        failure =
            Reply::error(401, QStringLiteral("unauthorized"), QStringLiteral("Sign in first."));
        failure.headers.append(qMakePair(QByteArrayLiteral("WWW-Authenticate"),
                                         QByteArrayLiteral("Bearer realm=\"pelmar\"")));
        return nullptr;
    }
    token = QString::fromLatin1(field.mid(7));
    const auto it = m_data.sessions.find(token);
    // A session ends at the very second of expiresAt, so one made with a lifetime of 0 is expired
    // from the start. Unknown token, expired session and deleted account share one answer, and a
    // session found unusable is removed on the way.
    if (it == m_data.sessions.end() || it->expiresAt <= nowUtc() ||
        m_data.accounts.find(it->accountId) == m_data.accounts.end()) {
        if (it != m_data.sessions.end())
            m_data.sessions.erase(it);
        failure = Reply::error(401, QStringLiteral("token_expired"),
                               QStringLiteral("The session has expired."));
        failure.headers.append(
            qMakePair(QByteArrayLiteral("WWW-Authenticate"),
                      QByteArrayLiteral("Bearer realm=\"pelmar\", error=\"invalid_token\"")));
        return nullptr;
    }
    return &m_data.accounts.at(it->accountId);
}

// Earlier challenges of the account stay valid, so several can be pending at once. The reply
// carries the id but not the code, which travels by the "mail" alone.
Reply SampleSignIn::issueChallenge(const Account& account, ChallengeKind kind, int resends) {
    const QString id = SampleText::randomHex(16);
    const QString code = SampleText::randomText(u"0123456789", 6);
    m_data.challenges.insert(id, Challenge{kind, account.id, code,
                                           nowUtc().addSecs(m_data.challengeLifetime), 0, resends});
    // Keeps the newest code under the lower-case user name and, if there is one, the lower-case
    // address; lookups have to use lower case too.
    m_data.lastCodes.insert(account.username.toLower(), code);
    if (!account.email.isEmpty())
        m_data.lastCodes.insert(account.email.toLower(), code);

    // Indexed by the numeric value of ChallengeKind, so the order must match the enumeration and a
    // new kind needs its own entry here.
    static const char* purposes[] = {"sign-in", "e-mail verification",
                                     "turning two-step verification on",
                                     "turning two-step verification off"};
    std::fprintf(stderr, "pelmar-sample-service: e-mail to %s <%s>: code %s (%s)\n",
                 qUtf8Printable(account.username), qUtf8Printable(account.email),
                 qUtf8Printable(code), purposes[int(kind)]);
    std::fflush(stderr);

    return Reply::json(
        200, QJsonObject{
                 {QStringLiteral("challengeId"), id},
                 {QStringLiteral("expiresIn"), m_data.challengeLifetime},
                 {QStringLiteral("emailHint"), SampleText::emailHint(account.email)},
                 {QStringLiteral("twoFactorRequired"), kind == ChallengeKind::SignIn},
                 {QStringLiteral("verificationRequired"), kind == ChallengeKind::EmailVerification},
             });
}

std::optional<Challenge> SampleSignIn::takeChallenge(const QString& id, const QString& code,
                                                     QList<ChallengeKind> kinds, Reply& failure) {
    auto it = m_data.challenges.find(id);
    // A missing, unsuitable or expired challenge gives the same answer. One of the wrong kind is
    // left in place unless it has expired, so sending a verification id to login does not destroy
    // it.
    if (it == m_data.challenges.end() || !kinds.contains(it->kind) || it->expiresAt <= nowUtc()) {
        if (it != m_data.challenges.end() && it->expiresAt <= nowUtc())
            m_data.challenges.erase(it);
        failure = Reply::challengeExpired();
        return std::nullopt;
    }
    if (it->code != code) {
        // The iterator refers to the stored entry, so the count lasts from one request to the
        // next.
        if (++it->failures >= maxCodeFailures) {
            m_data.challenges.erase(it);
            failure = Reply::error(429, QStringLiteral("rate_limited"),
                                   QStringLiteral("Too many wrong codes."));
        } else {
            failure = Reply::error(400, QStringLiteral("invalid_code"),
                                   QStringLiteral("The code is not correct."));
        }
        return std::nullopt;
    }
    // Copied out before the erase, which makes a code good for one use.
    const Challenge challenge = *it;
    m_data.challenges.erase(it);
    return challenge;
}

// Stores the session under a new token of 64 hex digits (32 random bytes). Existing sessions of
// the account are kept, so it can be signed in at several places.
Reply SampleSignIn::signedIn(Account& account) {
    const QString token = SampleText::randomHex(32);
    m_data.sessions.insert(token, Session{account.id, nowUtc().addSecs(m_data.tokenLifetime)});
    account.lastLoginAt = nowUtc();
    return Reply::json(200, QJsonObject{
                                {QStringLiteral("token"), token},
                                {QStringLiteral("tokenType"), QStringLiteral("Bearer")},
                                {QStringLiteral("expiresIn"), m_data.tokenLifetime},
                                {QStringLiteral("username"), account.username},
                                {QStringLiteral("role"), account.role},
                            });
}
