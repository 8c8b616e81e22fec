#include "SampleService.h"

#include "SampleHttpReply.h"
#include "SampleHttpServer.h"
#include "SampleMultipart.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QHash>
#include <QHostAddress>
#include <QHttpServerRequest>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTcpServer>
#include <QUrlQuery>
#include <QUuid>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>

namespace {

using Reply = SampleHttpReply;

constexpr qint64 maxPictureBytes = 2 * 1024 * 1024;
constexpr int maxCodeFailures = 5;
constexpr int maxResends = 5;

QDateTime nowUtc() {
    QDateTime now = QDateTime::currentDateTimeUtc();
    now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
    return now;
}

QString isoText(const QDateTime& time) {
    return time.toUTC().toString(Qt::ISODate);
}

QString randomText(QStringView alphabet, int length) {
    QString text;
    for (int i = 0; i < length; ++i)
        text.append(alphabet[QRandomGenerator::system()->bounded(int(alphabet.size()))]);
    return text;
}

QString randomHex(int bytes) {
    QByteArray data(bytes, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(data.data()), bytes / 4);
    return QString::fromLatin1(data.toHex());
}

QByteArray passwordHash(const QByteArray& salt, const QString& password) {
    return QCryptographicHash::hash(salt + password.toUtf8(), QCryptographicHash::Sha256);
}

bool sameText(const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

bool acceptablePassword(const QString& password) {
    const qsizetype bytes = password.toUtf8().size();
    return bytes >= 12 && bytes <= 72;
}

bool acceptableUsername(const QString& username) {
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_.-]{3,32}$"));
    return pattern.match(username).hasMatch();
}

bool acceptableEmail(const QString& email) {
    static const QRegularExpression pattern(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
    return email.size() <= 254 && pattern.match(email).hasMatch();
}

QString emailHint(const QString& email) {
    const qsizetype at = email.indexOf(u'@');
    if (at <= 0)
        return QString();
    return email.left(1) + QStringLiteral("***") + email.mid(at);
}

Reply invalidInput(const QString& message) {
    return Reply::error(400, QStringLiteral("invalid_input"), message);
}

Reply notFound(const QString& message) {
    return Reply::error(404, QStringLiteral("not_found"), message);
}

Reply message(int status, const QString& text) {
    return Reply::json(status, QJsonObject{{QStringLiteral("message"), text}});
}

// Typed reading of a JSON request body. A member that is absent or null reads as no value; a
// member of the wrong JSON type marks the whole payload as bad.
class Payload {
public:
    static std::optional<Payload> from(const QByteArray& body) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(body, &error);
        if (error.error != QJsonParseError::NoError || !document.isObject())
            return std::nullopt;
        return Payload(document.object());
    }

    bool bad() const { return m_bad; }
    bool has(const QString& key) const {
        return m_object.contains(key) && !m_object.value(key).isNull();
    }

    std::optional<QString> text(const QString& key) {
        if (!has(key))
            return std::nullopt;
        const QJsonValue value = m_object.value(key);
        if (!value.isString())
            return fail<QString>();
        return value.toString();
    }
    std::optional<qint64> integer(const QString& key) {
        if (!has(key))
            return std::nullopt;
        const QJsonValue value = m_object.value(key);
        const double number = value.toDouble();
        if (!value.isDouble() || std::trunc(number) != number || std::fabs(number) > 1e15)
            return fail<qint64>();
        return qint64(number);
    }
    std::optional<bool> boolean(const QString& key) {
        if (!has(key))
            return std::nullopt;
        const QJsonValue value = m_object.value(key);
        if (!value.isBool())
            return fail<bool>();
        return value.toBool();
    }
    std::optional<QDateTime> date(const QString& key) {
        const std::optional<QString> value = text(key);
        if (!value)
            return std::nullopt;
        QDateTime time = QDateTime::fromString(*value, Qt::ISODate);
        if (!time.isValid())
            return fail<QDateTime>();
        time = time.toUTC();
        time.setTime(QTime(time.time().hour(), time.time().minute(), time.time().second()));
        return time;
    }

private:
    explicit Payload(QJsonObject object)
        : m_object(std::move(object)) {}
    template <typename T> std::optional<T> fail() {
        m_bad = true;
        return std::nullopt;
    }

    QJsonObject m_object;
    bool m_bad = false;
};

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
    void setPassword(const QString& password) {
        salt = randomHex(16).toLatin1();
        hash = passwordHash(salt, password);
    }
    bool checkPassword(const QString& password) const {
        return passwordHash(salt, password) == hash;
    }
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

struct SampleAccount {
    QString username;
    QString password;
    QString note;
};

// The picture's type from its first bytes; the file name and the part's own type are not trusted.
std::optional<std::pair<QByteArray, QString>> pictureType(const QByteArray& data) {
    if (data.startsWith("\x89PNG\r\n\x1a\n"))
        return std::pair{QByteArrayLiteral("image/png"), QStringLiteral("png")};
    if (data.startsWith("\xff\xd8\xff"))
        return std::pair{QByteArrayLiteral("image/jpeg"), QStringLiteral("jpg")};
    if (data.startsWith("GIF87a") || data.startsWith("GIF89a"))
        return std::pair{QByteArrayLiteral("image/gif"), QStringLiteral("gif")};
    if (data.size() >= 12 && data.startsWith("RIFF") && data.mid(8, 4) == "WEBP")
        return std::pair{QByteArrayLiteral("image/webp"), QStringLiteral("webp")};
    return std::nullopt;
}

QString methodName(QHttpServerRequest::Method method) {
    switch (method) {
    case QHttpServerRequest::Method::Get:
        return QStringLiteral("GET");
    case QHttpServerRequest::Method::Post:
        return QStringLiteral("POST");
    case QHttpServerRequest::Method::Patch:
        return QStringLiteral("PATCH");
    case QHttpServerRequest::Method::Delete:
        return QStringLiteral("DELETE");
    case QHttpServerRequest::Method::Put:
        return QStringLiteral("PUT");
    default:
        return QStringLiteral("OTHER");
    }
}

QByteArray headerValue(const QHttpServerRequest& request, const QByteArray& name) {
    for (const auto& [key, value] : request.headers()) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return QByteArray();
}

std::optional<qint64> idSegment(const QString& segment) {
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,15}$"));
    if (!digits.match(segment).hasMatch())
        return std::nullopt;
    return segment.toLongLong();
}

} // namespace

// What the list answers count per record (devices of a key, keys of a package, what an account
// owns), counted in one pass over the data so that a list of 100,000 records costs no more than
// a few passes.
struct Tally {
    QHash<qint64, qint64> activeDevicesOfKey;
    QHash<qint64, qint64> keysOfPackage;
    QHash<qint64, qint64> devicesOfPackage;
    QHash<qint64, qint64> packagesOfOwner;
    QHash<qint64, qint64> keysOfOwner;
    QHash<qint64, qint64> devicesOfOwner;
};

struct SampleService::Private {
    explicit Private(SampleService* owner)
        : server([owner](const QHttpServerRequest& request) { return owner->handle(request); }) {}

    SampleHttpServer server;
    quint16 port = 0;
    int tokenLifetime = 8 * 3600;
    int challengeLifetime = 600;
    qint64 nextId = 100;

    std::map<qint64, Account> accounts;
    std::map<qint64, Package> packages;
    std::map<qint64, Key> keys;
    std::map<qint64, Device> devices;
    QHash<QString, Session> sessions;
    QHash<QString, Challenge> challenges;
    QHash<QString, Picture> pictures;
    QHash<QString, QString> lastCodes;
    QList<SampleAccount> sampleAccounts;
    // The list answers as last sent, per list and account, until anything changes: a large
    // account's lists are built once, not at every refresh.
    QHash<QString, SampleHttpReply> listAnswers;

    // --- the data --------------------------------------------------------------------------

    void seed();
    void scaleTo(int count);
    Account& addAccount(const QString& username, const QString& role, const QString& email,
                        const QString& fullName, qint64 maxPackages, qint64 maxKeys);

    Account* accountNamed(const QString& nameOrEmail) {
        for (auto& [id, account] : accounts) {
            if (sameText(account.username, nameOrEmail) ||
                (!account.email.isEmpty() && sameText(account.email, nameOrEmail)))
                return &account;
        }
        return nullptr;
    }
    bool nameTaken(const QString& username, const QString& email, qint64 exceptId) const {
        for (const auto& [id, account] : accounts) {
            if (id == exceptId)
                continue;
            if ((!username.isEmpty() && sameText(account.username, username)) ||
                (!email.isEmpty() && sameText(account.email, email)))
                return true;
        }
        return false;
    }
    qint64 ownerOfKey(const Key& key) const {
        const auto package = packages.find(key.packageId);
        return package == packages.end() ? 0 : package->second.ownerId;
    }
    qint64 ownerOfDevice(const Device& device) const {
        const auto key = keys.find(device.keyId);
        return key == keys.end() ? 0 : ownerOfKey(key->second);
    }
    bool sees(const Account& me, qint64 ownerId) const { return me.isAdmin() || me.id == ownerId; }

    qint64 usedPackages(qint64 accountId) const {
        return std::count_if(packages.begin(), packages.end(),
                             [&](const auto& entry) { return entry.second.ownerId == accountId; });
    }
    qint64 usedKeys(qint64 accountId) const {
        return std::count_if(keys.begin(), keys.end(), [&](const auto& entry) {
            return ownerOfKey(entry.second) == accountId;
        });
    }

    void removeDevicesOfKey(qint64 keyId) {
        std::erase_if(devices, [&](const auto& entry) { return entry.second.keyId == keyId; });
    }
    void removeKey(qint64 keyId) {
        removeDevicesOfKey(keyId);
        keys.erase(keyId);
    }
    void removePackage(qint64 packageId) {
        QList<qint64> keyIds;
        for (const auto& [id, key] : keys) {
            if (key.packageId == packageId)
                keyIds.append(id);
        }
        for (const qint64 keyId : keyIds)
            removeKey(keyId);
        packages.erase(packageId);
    }
    void endSessionsOf(qint64 accountId, const QString& keepToken = QString()) {
        for (auto it = sessions.begin(); it != sessions.end();) {
            if (it->accountId == accountId && it.key() != keepToken)
                it = sessions.erase(it);
            else
                ++it;
        }
    }

    QString newKeyCode() const {
        static constexpr QStringView alphabet = u"ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
        while (true) {
            const QString code =
                QStringLiteral("PLM-%1-%2-%3")
                    .arg(randomText(alphabet, 4), randomText(alphabet, 4), randomText(alphabet, 4));
            const bool taken = std::any_of(keys.begin(), keys.end(), [&](const auto& entry) {
                return entry.second.code == code;
            });
            if (!taken)
                return code;
        }
    }

    // --- JSON of the answers -------------------------------------------------------------------

    QString avatarUrl(const Account& account) const {
        if (account.avatarName.isEmpty())
            return QString();
        return QStringLiteral("http://127.0.0.1:%1/uploads/avatars/%2")
            .arg(port)
            .arg(account.avatarName);
    }

    Tally tally() const {
        Tally tally;
        for (const auto& [id, package] : packages)
            ++tally.packagesOfOwner[package.ownerId];
        for (const auto& [id, key] : keys) {
            ++tally.keysOfPackage[key.packageId];
            ++tally.keysOfOwner[ownerOfKey(key)];
        }
        for (const auto& [id, device] : devices) {
            const auto key = keys.find(device.keyId);
            if (key == keys.end())
                continue;
            if (!device.locked)
                ++tally.activeDevicesOfKey[device.keyId];
            ++tally.devicesOfPackage[key->second.packageId];
            ++tally.devicesOfOwner[ownerOfKey(key->second)];
        }
        return tally;
    }

    QJsonObject userJson(const Account& account) const { return userJson(account, tally()); }
    QJsonObject userJson(const Account& account, const Tally& tally) const {
        return QJsonObject{
            {QStringLiteral("id"), account.id},
            {QStringLiteral("username"), account.username},
            {QStringLiteral("role"), account.role},
            {QStringLiteral("max_packages"), account.maxPackages},
            {QStringLiteral("max_keys"), account.maxKeys},
            {QStringLiteral("used_packages"), tally.packagesOfOwner.value(account.id)},
            {QStringLiteral("used_keys"), tally.keysOfOwner.value(account.id)},
            {QStringLiteral("used_devices"), tally.devicesOfOwner.value(account.id)},
            {QStringLiteral("email"), account.email},
            {QStringLiteral("full_name"), account.fullName},
            {QStringLiteral("avatar_url"), avatarUrl(account)},
            {QStringLiteral("created_at"), isoText(account.createdAt)},
            {QStringLiteral("last_login_at"),
             account.lastLoginAt.isValid() ? isoText(account.lastLoginAt) : QString()},
        };
    }

    QJsonObject packageJson(const Package& package) const { return packageJson(package, tally()); }
    QJsonObject packageJson(const Package& package, const Tally& tally) const {
        const qint64 keyCount = tally.keysOfPackage.value(package.id);
        const qint64 deviceCount = tally.devicesOfPackage.value(package.id);
        return QJsonObject{
            {QStringLiteral("id"), package.id},
            {QStringLiteral("name"), package.name},
            {QStringLiteral("projectToken"), package.projectToken},
            {QStringLiteral("contactLink"), package.contactLink},
            {QStringLiteral("maintenanceEnabled"), package.maintenance},
            {QStringLiteral("guestModeEnabled"), package.guestMode},
            {QStringLiteral("totalKeys"), keyCount},
            {QStringLiteral("deviceCount"), deviceCount},
        };
    }

    QJsonObject keyJson(const Key& key) const { return keyJson(key, tally()); }
    QJsonObject keyJson(const Key& key, const Tally& tally) const {
        const qint64 active = tally.activeDevicesOfKey.value(key.id);
        return QJsonObject{
            {QStringLiteral("id"), key.id},
            {QStringLiteral("code"), key.code},
            {QStringLiteral("packageID"), key.packageId},
            {QStringLiteral("packageName"), packages.at(key.packageId).name},
            {QStringLiteral("type"),
             key.dynamic ? QStringLiteral("dynamic") : QStringLiteral("static")},
            {QStringLiteral("maxDevices"), key.maxDevices},
            {QStringLiteral("activeDevices"), active},
            {QStringLiteral("isLocked"), key.locked},
            {QStringLiteral("expiresAt"),
             key.expiresAt.isValid() ? QJsonValue(isoText(key.expiresAt)) : QJsonValue()},
        };
    }

    QJsonObject deviceJson(const Device& device) const {
        const Key& key = keys.at(device.keyId);
        return QJsonObject{
            {QStringLiteral("id"), device.id},
            {QStringLiteral("uuid"), device.uuid},
            {QStringLiteral("deviceName"), device.name},
            {QStringLiteral("packageName"), packages.at(key.packageId).name},
            {QStringLiteral("keyCode"), key.code},
            {QStringLiteral("isLocked"), device.locked},
            {QStringLiteral("activatedAt"), isoText(device.activatedAt)},
        };
    }

    QJsonObject securityJson(const Account& account) const {
        return QJsonObject{
            {QStringLiteral("email"), account.email},
            {QStringLiteral("emailVerified"), account.emailVerified},
            {QStringLiteral("twoFactorEnabled"), account.twoFactor},
        };
    }

    // --- sessions and e-mail codes ---------------------------------------------------------------

    Reply signedIn(Account& account) {
        const QString token = randomHex(32);
        sessions.insert(token, Session{account.id, nowUtc().addSecs(tokenLifetime)});
        account.lastLoginAt = nowUtc();
        return Reply::json(200, QJsonObject{
                                    {QStringLiteral("token"), token},
                                    {QStringLiteral("tokenType"), QStringLiteral("Bearer")},
                                    {QStringLiteral("expiresIn"), tokenLifetime},
                                    {QStringLiteral("username"), account.username},
                                    {QStringLiteral("role"), account.role},
                                });
    }

    // Issues a new code for the account and "mails" it: the code goes to standard error.
    Reply issueChallenge(const Account& account, ChallengeKind kind, int resends = 0) {
        const QString id = randomHex(16);
        const QString code = randomText(u"0123456789", 6);
        challenges.insert(
            id, Challenge{kind, account.id, code, nowUtc().addSecs(challengeLifetime), 0, resends});
        lastCodes.insert(account.username.toLower(), code);
        if (!account.email.isEmpty())
            lastCodes.insert(account.email.toLower(), code);

        static const char* purposes[] = {"sign-in", "e-mail verification",
                                         "turning two-step verification on",
                                         "turning two-step verification off"};
        std::fprintf(stderr, "pelmar-sample-service: e-mail to %s <%s>: code %s (%s)\n",
                     qUtf8Printable(account.username), qUtf8Printable(account.email),
                     qUtf8Printable(code), purposes[int(kind)]);
        std::fflush(stderr);

        return Reply::json(
            200,
            QJsonObject{
                {QStringLiteral("challengeId"), id},
                {QStringLiteral("expiresIn"), challengeLifetime},
                {QStringLiteral("emailHint"), emailHint(account.email)},
                {QStringLiteral("twoFactorRequired"), kind == ChallengeKind::SignIn},
                {QStringLiteral("verificationRequired"), kind == ChallengeKind::EmailVerification},
            });
    }

    // Checks a code against a pending challenge of one of the given kinds. On success the
    // challenge is used up and returned; otherwise `failure` holds the answer.
    std::optional<Challenge> takeChallenge(const QString& id, const QString& code,
                                           QList<ChallengeKind> kinds, Reply& failure) {
        auto it = challenges.find(id);
        if (it == challenges.end() || !kinds.contains(it->kind) || it->expiresAt <= nowUtc()) {
            if (it != challenges.end() && it->expiresAt <= nowUtc())
                challenges.erase(it);
            failure = Reply::error(400, QStringLiteral("challenge_expired"),
                                   QStringLiteral("The code has expired. Please start again."));
            return std::nullopt;
        }
        if (it->code != code) {
            if (++it->failures >= maxCodeFailures) {
                challenges.erase(it);
                failure = Reply::error(429, QStringLiteral("rate_limited"),
                                       QStringLiteral("Too many wrong codes."));
            } else {
                failure = Reply::error(400, QStringLiteral("invalid_code"),
                                       QStringLiteral("The code is not correct."));
            }
            return std::nullopt;
        }
        const Challenge challenge = *it;
        challenges.erase(it);
        return challenge;
    }

    // The signed-in account of a request, or the 401 answer.
    Account* authenticate(const QHttpServerRequest& request, QString& token, Reply& failure) {
        const QByteArray field = headerValue(request, "Authorization");
        if (field.left(7).compare("Bearer ", Qt::CaseInsensitive) != 0 || field.size() <= 7) {
            failure =
                Reply::error(401, QStringLiteral("unauthorized"), QStringLiteral("Sign in first."));
            failure.headers.append(qMakePair(QByteArrayLiteral("WWW-Authenticate"),
                                             QByteArrayLiteral("Bearer realm=\"pelmar\"")));
            return nullptr;
        }
        token = QString::fromLatin1(field.mid(7));
        const auto it = sessions.find(token);
        if (it == sessions.end() || it->expiresAt <= nowUtc() ||
            accounts.find(it->accountId) == accounts.end()) {
            if (it != sessions.end())
                sessions.erase(it);
            failure = Reply::error(401, QStringLiteral("token_expired"),
                                   QStringLiteral("The session has expired."));
            failure.headers.append(
                qMakePair(QByteArrayLiteral("WWW-Authenticate"),
                          QByteArrayLiteral("Bearer realm=\"pelmar\", error=\"invalid_token\"")));
            return nullptr;
        }
        return &accounts.at(it->accountId);
    }

    // --- the endpoints
    // -----------------------------------------------------------------------------

    Reply login(const QByteArray& body);
    Reply security(const QString& method, const QString& route, const QByteArray& body,
                   Account& me);
    Reply appRoute(const QString& route, const QByteArray& body);
    Reply dashboard(const Account& me) const;
    Reply packagesEndpoint(const QString& method, const QStringList& path, const QByteArray& body,
                           Account& me);
    Reply keysEndpoint(const QString& method, const QStringList& path, const QByteArray& body,
                       Account& me);
    Reply devicesEndpoint(const QString& method, const QStringList& path, Account& me);
    Reply usersEndpoint(const QString& method, const QStringList& path, const QByteArray& body,
                        Account& me);
    Reply meEndpoint(const QString& method, const QStringList& path,
                     const QHttpServerRequest& request, const QString& token, Account& me);
    Reply uploadAvatar(const QHttpServerRequest& request, Account& me);
    Reply listOrRecord(const QString& method, const QStringList& segments,
                       const QHttpServerRequest& request, const QString& token, Account& me);
    Reply avatarPicture(const QString& method, const QString& name) const;
};

// --- sample data -------------------------------------------------------------------------------

Account& SampleService::Private::addAccount(const QString& username, const QString& role,
                                            const QString& email, const QString& fullName,
                                            qint64 maxPackages, qint64 maxKeys) {
    Account account;
    account.id = nextId++;
    account.username = username;
    account.role = role;
    account.email = email;
    account.emailVerified = !email.isEmpty();
    account.fullName = fullName;
    account.maxPackages = maxPackages;
    account.maxKeys = maxKeys;
    account.createdAt = nowUtc();
    return accounts[account.id] = account;
}

void SampleService::Private::seed() {
    const QDateTime now = nowUtc();
    nextId = 1;
    const auto sample = [&](const QString& username, const QString& role, const QString& email,
                            const QString& fullName, qint64 maxPackages, qint64 maxKeys,
                            const QString& note) -> Account& {
        const QString password =
            randomText(u"abcdefghjkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789", 5) +
            QLatin1Char('-') + randomText(u"abcdefghjkmnpqrstuvwxyz23456789", 5) +
            QLatin1Char('-') + randomText(u"ABCDEFGHJKLMNPQRSTUVWXYZ23456789", 5);
        Account& account = addAccount(username, role, email, fullName, maxPackages, maxKeys);
        account.setPassword(password);
        account.createdAt = now.addDays(-120 + account.id * 7);
        sampleAccounts.append({username, password, note});
        return account;
    };
    Account& admin = sample(QStringLiteral("admin"), QStringLiteral("admin"),
                            QStringLiteral("admin@pelmar.test"), QStringLiteral("Pelmar Admin"), 0,
                            0, QStringLiteral("administrator, no quotas"));
    admin.lastLoginAt = now.addDays(-1);
    Account& user = sample(QStringLiteral("user"), QStringLiteral("user"),
                           QStringLiteral("user@pelmar.test"), QStringLiteral("Nguyễn Thu Linh"), 5,
                           40, QStringLiteral("ordinary user, sees only its own packages"));
    Account& secure = sample(QStringLiteral("secure"), QStringLiteral("admin"),
                             QStringLiteral("secure@pelmar.test"), QStringLiteral("Trần Minh Khoa"),
                             0, 0, QStringLiteral("administrator with two-step verification on"));
    secure.twoFactor = true;
    Account& quota = sample(QStringLiteral("quota"), QStringLiteral("user"),
                            QStringLiteral("quota@pelmar.test"), QStringLiteral("Lê Hoàng Anh"), 2,
                            3, QStringLiteral("user with quotas nearly used up"));

    const auto addPackage = [&](qint64 ownerId, const QString& name, const QString& contact,
                                bool maintenance, bool guest) {
        const qint64 id = nextId++;
        packages[id] = Package{id, ownerId, name, randomHex(16), contact, maintenance, guest};
        return id;
    };
    const auto addKey = [&](qint64 packageId, const QString& code, bool dynamic, qint64 maxDevices,
                            qint64 days, bool locked, const QDateTime& expiresAt) {
        const qint64 id = nextId++;
        keys[id] = Key{id, packageId, code, dynamic, maxDevices, days, locked, expiresAt};
        return id;
    };
    const auto addDevice = [&](qint64 keyId, const QString& uuid, const QString& name, bool locked,
                               const QDateTime& activatedAt) {
        const qint64 id = nextId++;
        devices[id] = Device{id, keyId, uuid, name, locked, activatedAt};
    };

    nextId = 1;
    const qint64 reader = addPackage(admin.id, QStringLiteral("Pelmar Reader"),
                                     QStringLiteral("https://t.me/pelmar_reader"), false, true);
    const qint64 vpn = addPackage(admin.id, QStringLiteral("Night Shift VPN"),
                                  QStringLiteral("https://pelmar.test/support"), true, false);
    const qint64 photo =
        addPackage(user.id, QStringLiteral("Photo Tools"), QString(), false, false);
    const qint64 lab = addPackage(quota.id, QStringLiteral("Quota Lab"), QString(), false, false);

    nextId = 1;
    const qint64 readerActive =
        addKey(reader, QStringLiteral("PLM-READ-A1B2-C3D4"), false, 3, 0, false, now.addDays(90));
    const qint64 readerExpired =
        addKey(reader, QStringLiteral("PLM-READ-E5F6-G7H8"), false, 1, 0, false, now.addDays(-5));
    const qint64 readerDynamic =
        addKey(reader, QStringLiteral("PLM-READ-J9K2-L3M4"), true, 2, 30, false, now.addDays(20));
    const qint64 vpnLocked =
        addKey(vpn, QStringLiteral("PLM-VPN2-N5P6-Q7R8"), false, 2, 0, true, now.addDays(30));
    addKey(vpn, QStringLiteral("PLM-VPN2-S9T2-U3V4"), true, 1, 7, false, QDateTime());
    const qint64 photoKey =
        addKey(photo, QStringLiteral("PLM-PHOT-W5X6-Y7Z8"), false, 5, 0, false, now.addDays(365));
    addKey(photo, QStringLiteral("PLM-PHOT-A2B3-C4D5"), true, 1, 90, false, QDateTime());
    addKey(lab, QStringLiteral("PLM-QLAB-E6F7-G8H9"), false, 1, 0, false, now.addDays(60));
    const qint64 labDynamic =
        addKey(lab, QStringLiteral("PLM-QLAB-J2K3-L4M5"), true, 1, 14, false, now.addDays(12));

    nextId = 1;
    addDevice(readerActive, QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF"),
              QStringLiteral("MacBook Pro của An"), false, now.addDays(-20));
    addDevice(readerActive, QStringLiteral("0E984725-C51C-4BF4-9960-E1C80E27ABA0"),
              QStringLiteral("iPhone 15"), false, now.addDays(-3));
    addDevice(readerExpired, QStringLiteral("3B241101-E2BB-4255-8CAF-4136C566A962"),
              QStringLiteral("Surface Go"), false, now.addDays(-40));
    addDevice(readerDynamic, QStringLiteral("9C5B94B1-35AD-49BB-B118-8E8FC24ABF80"),
              QStringLiteral("Pixel 8"), false, now.addDays(-10));
    addDevice(vpnLocked, QStringLiteral("A8098C1A-F86E-11DA-BD1A-00112444BE1E"),
              QStringLiteral("ThinkPad X1"), true, now.addDays(-15));
    addDevice(photoKey, QStringLiteral("E902893A-9D22-3C7E-A7B8-D6E313B71D9F"),
              QStringLiteral("iPad Air"), false, now.addDays(-1));
    addDevice(labDynamic, QStringLiteral("16FD2706-8BAF-433B-82EB-8C7FADA847DA"),
              QStringLiteral("Galaxy S24"), false, now.addDays(-2));

    nextId = 1000; // ids of new records stay clear of the sample ones
}

// A large account: generated packages, keys, devices and accounts up to the given totals, with
// names in Vietnamese and English, unique key codes, dates over several years, and a share of
// locked and expired keys. Deterministic, so that every run serves the same data.
void SampleService::Private::scaleTo(int count) {
    const qint64 wantedKeys = std::max<qint64>(count, 0);
    const qint64 wantedDevices = wantedKeys;
    const qint64 wantedPackages = wantedKeys / 10;
    const qint64 wantedAccounts = wantedKeys / 10;
    QRandomGenerator random(20240611);
    const QDateTime now = nowUtc();
    const auto pick = [&](const auto& list) { return list[random.bounded(int(std::size(list)))]; };

    static const char* const familyNames[] = {
        "Nguyễn", "Trần", "Lê", "Phạm",  "Hoàng",   "Huỳnh", "Phan",   "Vũ",    "Võ",
        "Đặng",   "Bùi",  "Đỗ", "Smith", "Johnson", "Brown", "Taylor", "Walker"};
    static const char* const givenNames[] = {"Minh Anh",  "Thu Trang", "Quốc Bảo", "Ngọc Lan",
                                             "Hoàng Nam", "Thảo Vy",   "Đức Huy",  "Mai Linh",
                                             "Emily",     "James",     "Olivia",   "Daniel",
                                             "Sophie",    "Liam",      "Grace",    "Noah"};
    static const char* const productNames[] = {
        "Pelmar Reader",   "Night Shift VPN", "Photo Tools", "Máy chấm công",  "Kiosk Lite",
        "Sổ tay bán hàng", "Studio Mobile",   "Quản lý kho", "Cloud Backup",   "Lịch học",
        "POS Café",        "Điểm danh",       "Mail Guard",  "Trợ lý kế toán", "Field Notes"};
    static const char* const deviceModels[] = {
        "MacBook Pro", "MacBook Air", "iMac",     "iPhone 15",   "iPhone 13 mini",
        "iPad Air",    "Galaxy S24",  "Pixel 8",  "ThinkPad X1", "Surface Go",
        "Kiosk quầy",  "Máy POS",     "Dell XPS", "Mac mini",    "Xiaomi 14"};
    static const char* const owners[] = {"của An", "của Lan", "văn phòng",  "quầy 2", "kho",
                                         "of Sam", "of Kim",  "front desk", "lab",    "nhà"};

    // Accounts: ordinary users with quotas, one in twenty an administrator.
    QList<qint64> ownerIds;
    for (const auto& [id, account] : accounts)
        ownerIds.append(id);
    for (qint64 n = qint64(accounts.size()); n < wantedAccounts; ++n) {
        const QString family = QString::fromUtf8(pick(familyNames));
        const QString given = QString::fromUtf8(pick(givenNames));
        const QString username = QStringLiteral("user%1").arg(n + 1, 5, 10, QLatin1Char('0'));
        const bool admin = n % 20 == 0;
        Account& account =
            addAccount(username, admin ? QStringLiteral("admin") : QStringLiteral("user"),
                       username + QStringLiteral("@example.vn"), family + u' ' + given,
                       admin ? 0 : 5 + random.bounded(50), admin ? 0 : 100 + random.bounded(2000));
        account.setPassword(randomHex(12));
        account.createdAt = now.addDays(-random.bounded(5 * 365));
        if (random.bounded(4) != 0)
            account.lastLoginAt = now.addSecs(-qint64(random.bounded(90 * 86400)));
        ownerIds.append(account.id);
    }

    QList<qint64> packageIds;
    for (const auto& [id, package] : packages)
        packageIds.append(id);
    for (qint64 n = qint64(packages.size()); n < wantedPackages; ++n) {
        const qint64 id = nextId++;
        const QString name = QString::fromUtf8(pick(productNames)) + u' ' + QString::number(n + 1);
        packages[id] =
            Package{id,
                    ownerIds[random.bounded(int(ownerIds.size()))],
                    name,
                    randomHex(16),
                    random.bounded(3) == 0 ? QString()
                                           : QStringLiteral("https://t.me/pelmar_%1").arg(n + 1),
                    random.bounded(20) == 0,
                    random.bounded(2) == 0};
        packageIds.append(id);
    }

    // Key codes are made unique by their number: an odd multiplier permutes the 60-bit values
    // that the twelve characters of base 32 spell.
    static constexpr char codeAlphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    const auto keyCode = [&](qint64 n) {
        quint64 value = (quint64(n) * 0x9E3779B97F4A7C15ull) & ((quint64(1) << 60) - 1);
        QString code = QStringLiteral("PLM");
        for (int group = 0; group < 3; ++group) {
            code += u'-';
            for (int i = 0; i < 4; ++i) {
                code += QLatin1Char(codeAlphabet[value % 32]);
                value /= 32;
            }
        }
        return code;
    };
    QList<qint64> keyIds;
    for (const auto& [id, key] : keys)
        keyIds.append(id);
    for (qint64 n = qint64(keys.size()); n < wantedKeys; ++n) {
        const qint64 id = nextId++;
        const bool dynamic = random.bounded(3) == 0;
        // Expiry dates from two years ago to three years ahead: about a third have expired.
        const QDateTime expiresAt = now.addDays(random.bounded(5 * 365) - 2 * 365);
        keys[id] = Key{id,
                       packageIds[random.bounded(int(packageIds.size()))],
                       keyCode(n + 1),
                       dynamic,
                       1 + random.bounded(5),
                       dynamic ? 7 + random.bounded(360) : 0,
                       random.bounded(12) == 0,
                       dynamic && random.bounded(4) == 0 ? QDateTime() : expiresAt};
        keyIds.append(id);
    }

    for (qint64 n = qint64(devices.size()); n < wantedDevices; ++n) {
        const qint64 id = nextId++;
        const QString uuid = QUuid::fromRfc4122(QByteArray::fromHex(randomHex(16).toLatin1()))
                                 .toString(QUuid::WithoutBraces)
                                 .toUpper();
        const QString name = QString::fromUtf8(pick(deviceModels)) + u' ' +
                             QString::fromUtf8(pick(owners)) + u' ' +
                             QString::number(random.bounded(1000));
        devices[id] =
            Device{id,
                   keyIds[random.bounded(int(keyIds.size()))],
                   uuid,
                   name,
                   random.bounded(25) == 0,
                   now.addSecs(-qint64(random.bounded(4 * 365)) * 86400 - random.bounded(86400))};
    }
    nextId = std::max<qint64>(nextId, 1000);
}

// --- sign-in, registration and e-mail codes ------------------------------------------------------

Reply SampleService::Private::login(const QByteArray& body) {
    std::optional<Payload> payload = Payload::from(body);
    if (!payload)
        return invalidInput(QStringLiteral("The body must be a JSON object."));

    if (payload->has(QStringLiteral("challengeId"))) {
        const std::optional<QString> challengeId = payload->text(QStringLiteral("challengeId"));
        const std::optional<QString> code = payload->text(QStringLiteral("code"));
        if (payload->bad() || !challengeId || !code)
            return invalidInput(QStringLiteral("challengeId and code are required."));
        Reply failure;
        const std::optional<Challenge> challenge =
            takeChallenge(*challengeId, *code, {ChallengeKind::SignIn}, failure);
        if (!challenge)
            return failure;
        const auto account = accounts.find(challenge->accountId);
        if (account == accounts.end())
            return Reply::error(401, QStringLiteral("invalid_credentials"),
                                QStringLiteral("Invalid credentials"));
        return signedIn(account->second);
    }

    const std::optional<QString> username = payload->text(QStringLiteral("username"));
    const std::optional<QString> password = payload->text(QStringLiteral("password"));
    payload->text(QStringLiteral("language"));
    if (payload->bad() || !username || !password)
        return invalidInput(QStringLiteral("username and password are required."));
    Account* account = accountNamed(*username);
    if (!account || !account->checkPassword(*password))
        return Reply::error(401, QStringLiteral("invalid_credentials"),
                            QStringLiteral("Invalid credentials"));
    if (!account->email.isEmpty() && !account->emailVerified)
        return issueChallenge(*account, ChallengeKind::EmailVerification);
    if (account->twoFactor)
        return issueChallenge(*account, ChallengeKind::SignIn);
    return signedIn(*account);
}

Reply SampleService::Private::appRoute(const QString& route, const QByteArray& body) {
    std::optional<Payload> payload = Payload::from(body);
    if (route == QLatin1String("register")) {
        if (!payload)
            return invalidInput(QStringLiteral("The body must be a JSON object."));
        const std::optional<QString> username = payload->text(QStringLiteral("username"));
        const std::optional<QString> email = payload->text(QStringLiteral("email"));
        const std::optional<QString> password = payload->text(QStringLiteral("password"));
        payload->text(QStringLiteral("language"));
        if (payload->bad() || !username || !email || !password)
            return invalidInput(QStringLiteral("username, email and password are required."));
        if (!acceptableUsername(*username))
            return invalidInput(QStringLiteral(
                "A user name has 3 to 32 letters, digits, dots, hyphens or underscores."));
        if (!acceptableEmail(*email))
            return invalidInput(QStringLiteral("The e-mail address is not valid."));
        if (!acceptablePassword(*password))
            return invalidInput(QStringLiteral("A password has 12 to 72 bytes."));
        if (nameTaken(*username, *email, 0))
            return Reply::error(409, QStringLiteral("account_exists"),
                                QStringLiteral("The user name or e-mail address is taken."));
        Account& account = addAccount(*username, QStringLiteral("user"), *email, QString(), 3, 20);
        account.emailVerified = false;
        account.setPassword(*password);
        return issueChallenge(account, ChallengeKind::EmailVerification);
    }
    if (route == QLatin1String("verify-email")) {
        if (!payload)
            return invalidInput(QStringLiteral("The body must be a JSON object."));
        const std::optional<QString> challengeId = payload->text(QStringLiteral("challengeId"));
        const std::optional<QString> code = payload->text(QStringLiteral("code"));
        if (payload->bad() || !challengeId || !code)
            return invalidInput(QStringLiteral("challengeId and code are required."));
        Reply failure;
        const std::optional<Challenge> challenge =
            takeChallenge(*challengeId, *code, {ChallengeKind::EmailVerification}, failure);
        if (!challenge)
            return failure;
        const auto account = accounts.find(challenge->accountId);
        if (account != accounts.end())
            account->second.emailVerified = true;
        return message(200, QStringLiteral("The e-mail address is verified."));
    }
    if (route == QLatin1String("resend-verification")) {
        if (!payload)
            return invalidInput(QStringLiteral("The body must be a JSON object."));
        const std::optional<QString> challengeId = payload->text(QStringLiteral("challengeId"));
        if (payload->bad() || !challengeId)
            return invalidInput(QStringLiteral("challengeId is required."));
        const auto it = challenges.find(*challengeId);
        if (it == challenges.end() || it->kind != ChallengeKind::EmailVerification ||
            accounts.find(it->accountId) == accounts.end())
            return Reply::error(400, QStringLiteral("challenge_expired"),
                                QStringLiteral("The code has expired. Please start again."));
        const Challenge old = *it;
        challenges.erase(it);
        if (old.resends >= maxResends)
            return Reply::error(429, QStringLiteral("rate_limited"),
                                QStringLiteral("Too many codes were sent."));
        return issueChallenge(accounts.at(old.accountId), ChallengeKind::EmailVerification,
                              old.resends + 1);
    }
    return notFound(QStringLiteral("Unknown route."));
}

Reply SampleService::Private::security(const QString& method, const QString& route,
                                       const QByteArray& body, Account& me) {
    if (method == QLatin1String("GET"))
        return Reply::json(200, securityJson(me));
    if (method != QLatin1String("POST"))
        return Reply::error(405, QStringLiteral("method_not_allowed"),
                            QStringLiteral("Method not allowed."));
    std::optional<Payload> payload = Payload::from(body);
    if (route == QLatin1String("setup") || route == QLatin1String("disable")) {
        const bool enable = route == QLatin1String("setup");
        if (!payload)
            return invalidInput(QStringLiteral("The body must be a JSON object."));
        const std::optional<QString> password = payload->text(QStringLiteral("password"));
        payload->text(QStringLiteral("language"));
        if (payload->bad() || !password)
            return invalidInput(QStringLiteral("password is required."));
        if (!me.checkPassword(*password))
            return Reply::error(401, QStringLiteral("invalid_credentials"),
                                QStringLiteral("Invalid credentials"));
        if (enable && me.twoFactor)
            return Reply::error(409, QStringLiteral("already_enabled"),
                                QStringLiteral("Two-step verification is already on."));
        if (!enable && !me.twoFactor)
            return Reply::error(409, QStringLiteral("already_disabled"),
                                QStringLiteral("Two-step verification is already off."));
        if (enable && (me.email.isEmpty() || !me.emailVerified))
            return Reply::error(400, QStringLiteral("email_verification_required"),
                                QStringLiteral("A verified e-mail address is needed."));
        return issueChallenge(me, enable ? ChallengeKind::EnableTwoStep
                                         : ChallengeKind::DisableTwoStep);
    }
    if (route == QLatin1String("confirm")) {
        if (!payload)
            return invalidInput(QStringLiteral("The body must be a JSON object."));
        const std::optional<QString> challengeId = payload->text(QStringLiteral("challengeId"));
        const std::optional<QString> code = payload->text(QStringLiteral("code"));
        if (payload->bad() || !challengeId || !code)
            return invalidInput(QStringLiteral("challengeId and code are required."));
        // Only the account that asked for the change may confirm it.
        const auto pending = challenges.constFind(*challengeId);
        if (pending != challenges.cend() && pending->accountId != me.id)
            return Reply::error(400, QStringLiteral("challenge_expired"),
                                QStringLiteral("The code has expired. Please start again."));
        Reply failure;
        const std::optional<Challenge> challenge =
            takeChallenge(*challengeId, *code,
                          {ChallengeKind::EnableTwoStep, ChallengeKind::DisableTwoStep}, failure);
        if (!challenge)
            return failure;
        me.twoFactor = challenge->kind == ChallengeKind::EnableTwoStep;
        return Reply::json(200, securityJson(me));
    }
    return notFound(QStringLiteral("Unknown route."));
}

// --- data ----------------------------------------------------------------------------------------

Reply SampleService::Private::dashboard(const Account& me) const {
    qint64 packageCount = 0, keyCount = 0, activeDevices = 0, lockedKeys = 0;
    for (const auto& [id, package] : packages)
        packageCount += sees(me, package.ownerId) ? 1 : 0;
    for (const auto& [id, key] : keys) {
        if (!sees(me, ownerOfKey(key)))
            continue;
        ++keyCount;
        lockedKeys += key.locked ? 1 : 0;
    }
    for (const auto& [id, device] : devices)
        activeDevices += sees(me, ownerOfDevice(device)) && !device.locked ? 1 : 0;
    return Reply::json(200, QJsonObject{{QStringLiteral("packageCount"), packageCount},
                                        {QStringLiteral("keyCount"), keyCount},
                                        {QStringLiteral("activeDeviceCount"), activeDevices},
                                        {QStringLiteral("lockedKeyCount"), lockedKeys}});
}

Reply SampleService::Private::packagesEndpoint(const QString& method, const QStringList& path,
                                               const QByteArray& body, Account& me) {
    if (path.size() == 1 && method == QLatin1String("GET")) {
        const Tally counts = tally();
        QJsonArray list;
        for (const auto& [id, package] : packages) {
            if (sees(me, package.ownerId))
                list.append(packageJson(package, counts));
        }
        return Reply::json(200, QJsonDocument(list));
    }
    if (path.size() == 1 && method == QLatin1String("POST")) {
        std::optional<Payload> payload = Payload::from(body);
        if (!payload)
            return invalidInput(QStringLiteral("The body must be a JSON object."));
        const std::optional<QString> name = payload->text(QStringLiteral("name"));
        const std::optional<QString> contact = payload->text(QStringLiteral("contact_link"));
        const std::optional<bool> maintenance =
            payload->boolean(QStringLiteral("maintenance_enabled"));
        const std::optional<bool> guest = payload->boolean(QStringLiteral("guest_mode_enabled"));
        if (payload->bad() || !name || name->trimmed().isEmpty() || name->trimmed().size() > 100)
            return invalidInput(QStringLiteral("A package needs a name of 1 to 100 characters."));
        if (me.maxPackages > 0 && usedPackages(me.id) >= me.maxPackages)
            return Reply::error(403, QStringLiteral("quota_exceeded"),
                                QStringLiteral("The package quota of this account is used up."));
        const qint64 id = nextId++;
        packages[id] = Package{id,
                               me.id,
                               name->trimmed(),
                               randomHex(16),
                               contact.value_or(QString()).trimmed(),
                               maintenance.value_or(false),
                               guest.value_or(false)};
        return Reply::json(201, packageJson(packages.at(id)));
    }
    if (path.size() != 2)
        return path.size() == 1 ? Reply::error(405, QStringLiteral("method_not_allowed"),
                                               QStringLiteral("Method not allowed."))
                                : notFound(QStringLiteral("Unknown path."));
    if (method != QLatin1String("PATCH") && method != QLatin1String("DELETE"))
        return Reply::error(405, QStringLiteral("method_not_allowed"),
                            QStringLiteral("Method not allowed."));
    const std::optional<qint64> id = idSegment(path[1]);
    const auto found = id ? packages.find(*id) : packages.end();
    if (found == packages.end() || !sees(me, found->second.ownerId))
        return notFound(QStringLiteral("No such package."));
    Package& package = found->second;
    if (method == QLatin1String("DELETE")) {
        removePackage(package.id);
        return message(200, QStringLiteral("The package was deleted."));
    }
    std::optional<Payload> payload = Payload::from(body);
    if (!payload)
        return invalidInput(QStringLiteral("The body must be a JSON object."));
    const std::optional<QString> name = payload->text(QStringLiteral("name"));
    const std::optional<QString> contact = payload->text(QStringLiteral("contact_link"));
    const std::optional<bool> maintenance = payload->boolean(QStringLiteral("maintenance_enabled"));
    const std::optional<bool> guest = payload->boolean(QStringLiteral("guest_mode_enabled"));
    const std::optional<qint64> addDays = payload->integer(QStringLiteral("add_days"));
    if (payload->bad())
        return invalidInput(QStringLiteral("A member has the wrong type."));
    if (name && (name->trimmed().isEmpty() || name->trimmed().size() > 100))
        return invalidInput(QStringLiteral("A package needs a name of 1 to 100 characters."));
    if (addDays && std::abs(*addDays) > 3650)
        return invalidInput(QStringLiteral("add_days lies between -3650 and 3650."));
    if (name)
        package.name = name->trimmed();
    if (contact)
        package.contactLink = contact->trimmed();
    if (maintenance)
        package.maintenance = *maintenance;
    if (guest)
        package.guestMode = *guest;
    if (addDays && *addDays != 0) {
        // Extends (or shortens) every key of the package: a running expiry moves, a dynamic
        // key that is not activated yet gets the days added to its term.
        for (auto& [keyId, key] : keys) {
            if (key.packageId != package.id)
                continue;
            if (key.expiresAt.isValid())
                key.expiresAt = key.expiresAt.addDays(*addDays);
            else if (key.dynamic)
                key.days = std::max<qint64>(1, key.days + *addDays);
        }
    }
    return Reply::json(200, packageJson(package));
}

Reply SampleService::Private::keysEndpoint(const QString& method, const QStringList& path,
                                           const QByteArray& body, Account& me) {
    if (path.size() == 1 && method == QLatin1String("GET")) {
        const Tally counts = tally();
        QJsonArray list;
        for (const auto& [id, key] : keys) {
            if (sees(me, ownerOfKey(key)))
                list.append(keyJson(key, counts));
        }
        return Reply::json(200, QJsonDocument(list));
    }
    if (path.size() == 1 && method == QLatin1String("POST")) {
        std::optional<Payload> payload = Payload::from(body);
        if (!payload)
            return invalidInput(QStringLiteral("The body must be a JSON object."));
        const std::optional<qint64> packageId = payload->integer(QStringLiteral("package_id"));
        const std::optional<QString> type = payload->text(QStringLiteral("type"));
        const std::optional<qint64> maxDevices = payload->integer(QStringLiteral("max_devices"));
        const std::optional<QDateTime> expiry = payload->date(QStringLiteral("static_expiry_date"));
        const std::optional<qint64> days = payload->integer(QStringLiteral("dynamic_days"));
        if (payload->bad() || !packageId || !type || !maxDevices)
            return invalidInput(
                QStringLiteral("package_id, type and max_devices are required with their types."));
        const bool dynamic = *type == QLatin1String("dynamic");
        if (!dynamic && *type != QLatin1String("static"))
            return invalidInput(QStringLiteral("type is \"static\" or \"dynamic\"."));
        if (*maxDevices < 1 || *maxDevices > 1000)
            return invalidInput(QStringLiteral("max_devices lies between 1 and 1000."));
        if (!dynamic && !expiry)
            return invalidInput(QStringLiteral("A static key needs static_expiry_date."));
        if (dynamic && (!days || *days < 1 || *days > 3650))
            return invalidInput(QStringLiteral("A dynamic key needs dynamic_days from 1 to 3650."));
        const auto package = packages.find(*packageId);
        if (package == packages.end() || !sees(me, package->second.ownerId))
            return notFound(QStringLiteral("No such package."));
        // Keys count against the quota of the package's owner.
        const Account& owner = accounts.at(package->second.ownerId);
        if (owner.maxKeys > 0 && usedKeys(owner.id) >= owner.maxKeys)
            return Reply::error(403, QStringLiteral("quota_exceeded"),
                                QStringLiteral("The key quota of this account is used up."));
        const qint64 id = nextId++;
        keys[id] =
            Key{id,          *packageId,          newKeyCode(), dynamic,
                *maxDevices, dynamic ? *days : 0, false,        dynamic ? QDateTime() : *expiry};
        return Reply::json(201, keyJson(keys.at(id)));
    }
    if (path.size() == 1)
        return Reply::error(405, QStringLiteral("method_not_allowed"),
                            QStringLiteral("Method not allowed."));
    if (path.size() != 2 && path.size() != 3)
        return notFound(QStringLiteral("Unknown path."));
    const QString action = path.value(2);
    if (path.size() == 3 && action != QLatin1String("lock") && action != QLatin1String("unlock") &&
        action != QLatin1String("reset-device"))
        return notFound(QStringLiteral("Unknown path."));
    const bool methodFits =
        path.size() == 3 ? method == QLatin1String("POST")
                         : (method == QLatin1String("PATCH") || method == QLatin1String("DELETE"));
    if (!methodFits)
        return Reply::error(405, QStringLiteral("method_not_allowed"),
                            QStringLiteral("Method not allowed."));
    const std::optional<qint64> id = idSegment(path[1]);
    const auto found = id ? keys.find(*id) : keys.end();
    if (found == keys.end() || !sees(me, ownerOfKey(found->second)))
        return notFound(QStringLiteral("No such key."));
    Key& key = found->second;

    if (action == QLatin1String("lock") || action == QLatin1String("unlock")) {
        key.locked = action == QLatin1String("lock");
        return Reply::json(200, keyJson(key));
    }
    if (action == QLatin1String("reset-device")) {
        // Releases the key's activations so that it can be used on another device.
        removeDevicesOfKey(key.id);
        return Reply::json(200, keyJson(key));
    }
    if (method == QLatin1String("DELETE")) {
        removeKey(key.id);
        return message(200, QStringLiteral("The key was deleted."));
    }
    std::optional<Payload> payload = Payload::from(body);
    if (!payload)
        return invalidInput(QStringLiteral("The body must be a JSON object."));
    const std::optional<QDateTime> expiresAt = payload->date(QStringLiteral("expires_at"));
    const std::optional<qint64> maxDevices = payload->integer(QStringLiteral("max_devices"));
    if (payload->bad())
        return invalidInput(QStringLiteral("A member has the wrong type."));
    if (maxDevices && (*maxDevices < 1 || *maxDevices > 1000))
        return invalidInput(QStringLiteral("max_devices lies between 1 and 1000."));
    if (expiresAt)
        key.expiresAt = *expiresAt;
    if (maxDevices)
        key.maxDevices = *maxDevices;
    return Reply::json(200, keyJson(key));
}

Reply SampleService::Private::devicesEndpoint(const QString& method, const QStringList& path,
                                              Account& me) {
    if (path.size() == 1) {
        if (method != QLatin1String("GET"))
            return Reply::error(405, QStringLiteral("method_not_allowed"),
                                QStringLiteral("Method not allowed."));
        QJsonArray list;
        for (const auto& [id, device] : devices) {
            if (sees(me, ownerOfDevice(device)))
                list.append(deviceJson(device));
        }
        return Reply::json(200, QJsonDocument(list));
    }
    if (path.size() == 2) {
        // Deletion addresses a device by its record id.
        if (method != QLatin1String("DELETE"))
            return Reply::error(405, QStringLiteral("method_not_allowed"),
                                QStringLiteral("Method not allowed."));
        const std::optional<qint64> id = idSegment(path[1]);
        const auto found = id ? devices.find(*id) : devices.end();
        if (found == devices.end() || !sees(me, ownerOfDevice(found->second)))
            return notFound(QStringLiteral("No such device."));
        devices.erase(found);
        return message(200, QStringLiteral("The device was deleted."));
    }
    if (path.size() == 3 &&
        (path[2] == QLatin1String("lock") || path[2] == QLatin1String("unlock"))) {
        // Locking addresses a device by its UUID.
        if (method != QLatin1String("POST"))
            return Reply::error(405, QStringLiteral("method_not_allowed"),
                                QStringLiteral("Method not allowed."));
        for (auto& [id, device] : devices) {
            if (device.uuid == path[1] && sees(me, ownerOfDevice(device))) {
                device.locked = path[2] == QLatin1String("lock");
                return Reply::json(200, deviceJson(device));
            }
        }
        return notFound(QStringLiteral("No such device."));
    }
    return notFound(QStringLiteral("Unknown path."));
}

// --- accounts
// --------------------------------------------------------------------------------------

Reply SampleService::Private::usersEndpoint(const QString& method, const QStringList& path,
                                            const QByteArray& body, Account& me) {
    if (path.size() > 2)
        return notFound(QStringLiteral("Unknown path."));
    const bool methodFits =
        path.size() == 1 ? (method == QLatin1String("GET") || method == QLatin1String("POST"))
                         : (method == QLatin1String("PATCH") || method == QLatin1String("DELETE"));
    if (!methodFits)
        return Reply::error(405, QStringLiteral("method_not_allowed"),
                            QStringLiteral("Method not allowed."));
    if (!me.isAdmin())
        return Reply::error(403, QStringLiteral("forbidden"),
                            QStringLiteral("Only administrators manage users."));

    if (path.size() == 1 && method == QLatin1String("GET")) {
        const Tally counts = tally();
        QJsonArray list;
        for (const auto& [id, account] : accounts)
            list.append(userJson(account, counts));
        return Reply::json(200, QJsonDocument(list));
    }
    if (path.size() == 1) {
        std::optional<Payload> payload = Payload::from(body);
        if (!payload)
            return invalidInput(QStringLiteral("The body must be a JSON object."));
        const std::optional<QString> username = payload->text(QStringLiteral("username"));
        const std::optional<QString> password = payload->text(QStringLiteral("password"));
        const std::optional<QString> role = payload->text(QStringLiteral("role"));
        const std::optional<qint64> maxPackages = payload->integer(QStringLiteral("max_packages"));
        const std::optional<qint64> maxKeys = payload->integer(QStringLiteral("max_keys"));
        if (payload->bad() || !username || !password || !role || !maxPackages || !maxKeys)
            return invalidInput(QStringLiteral(
                "username, password, role, max_packages and max_keys are required."));
        if (!acceptableUsername(*username))
            return invalidInput(QStringLiteral(
                "A user name has 3 to 32 letters, digits, dots, hyphens or underscores."));
        if (!acceptablePassword(*password))
            return invalidInput(QStringLiteral("A password has 12 to 72 bytes."));
        if (*role != QLatin1String("admin") && *role != QLatin1String("user"))
            return invalidInput(QStringLiteral("role is \"admin\" or \"user\"."));
        if (nameTaken(*username, QString(), 0))
            return Reply::error(409, QStringLiteral("account_exists"),
                                QStringLiteral("The user name is taken."));
        Account& account =
            addAccount(*username, *role, QString(), QString(), *maxPackages, *maxKeys);
        account.setPassword(*password);
        return Reply::json(201, userJson(account));
    }

    const std::optional<qint64> id = idSegment(path[1]);
    const auto found = id ? accounts.find(*id) : accounts.end();
    if (found == accounts.end())
        return notFound(QStringLiteral("No such user."));
    Account& account = found->second;
    const auto otherAdmins = [&] {
        return std::any_of(accounts.begin(), accounts.end(), [&](const auto& entry) {
            return entry.first != account.id && entry.second.isAdmin();
        });
    };
    if (method == QLatin1String("DELETE")) {
        if (account.id == me.id)
            return Reply::error(409, QStringLiteral("cannot_delete_self"),
                                QStringLiteral("You cannot delete your own account."));
        const qint64 accountId = account.id;
        QList<qint64> owned;
        for (const auto& [packageId, package] : packages) {
            if (package.ownerId == accountId)
                owned.append(packageId);
        }
        for (const qint64 packageId : owned)
            removePackage(packageId);
        endSessionsOf(accountId);
        pictures.remove(account.avatarName);
        accounts.erase(found);
        return message(200, QStringLiteral("The user was deleted."));
    }
    std::optional<Payload> payload = Payload::from(body);
    if (!payload)
        return invalidInput(QStringLiteral("The body must be a JSON object."));
    const std::optional<QString> role = payload->text(QStringLiteral("role"));
    const std::optional<qint64> maxPackages = payload->integer(QStringLiteral("max_packages"));
    const std::optional<qint64> maxKeys = payload->integer(QStringLiteral("max_keys"));
    if (payload->bad())
        return invalidInput(QStringLiteral("A member has the wrong type."));
    if (role && *role != QLatin1String("admin") && *role != QLatin1String("user"))
        return invalidInput(QStringLiteral("role is \"admin\" or \"user\"."));
    if (role && *role == QLatin1String("user") && account.isAdmin() && !otherAdmins())
        return Reply::error(409, QStringLiteral("last_admin"),
                            QStringLiteral("The last administrator cannot lose the role."));
    if (role)
        account.role = *role;
    if (maxPackages)
        account.maxPackages = *maxPackages;
    if (maxKeys)
        account.maxKeys = *maxKeys;
    return Reply::json(200, userJson(account));
}

Reply SampleService::Private::meEndpoint(const QString& method, const QStringList& path,
                                         const QHttpServerRequest& request, const QString& token,
                                         Account& me) {
    if (path.size() == 2 && path[1] == QLatin1String("avatar")) {
        if (method != QLatin1String("POST"))
            return Reply::error(405, QStringLiteral("method_not_allowed"),
                                QStringLiteral("Method not allowed."));
        return uploadAvatar(request, me);
    }
    if (path.size() != 1)
        return notFound(QStringLiteral("Unknown path."));
    if (method == QLatin1String("GET"))
        return Reply::json(200, userJson(me));

    std::optional<Payload> payload =
        method == QLatin1String("PATCH") || method == QLatin1String("POST")
            ? Payload::from(request.body())
            : std::nullopt;
    if (method == QLatin1String("PATCH")) {
        if (!payload)
            return invalidInput(QStringLiteral("The body must be a JSON object."));
        const std::optional<QString> email = payload->text(QStringLiteral("email"));
        const std::optional<QString> fullName = payload->text(QStringLiteral("full_name"));
        if (payload->bad() || !email || !fullName)
            return invalidInput(QStringLiteral("email and full_name are required."));
        const QString newEmail = email->trimmed();
        if (!newEmail.isEmpty() && !acceptableEmail(newEmail))
            return invalidInput(QStringLiteral("The e-mail address is not valid."));
        if (newEmail.isEmpty() && me.twoFactor)
            return invalidInput(QStringLiteral("Two-step verification needs an e-mail address."));
        if (fullName->trimmed().size() > 100)
            return invalidInput(QStringLiteral("A full name has at most 100 characters."));
        if (nameTaken(QString(), newEmail, me.id))
            return Reply::error(409, QStringLiteral("account_exists"),
                                QStringLiteral("The e-mail address is taken."));
        if (!sameText(newEmail, me.email))
            me.emailVerified = false; // a new address is confirmed at the next sign-in
        me.email = newEmail;
        me.fullName = fullName->trimmed();
        return Reply::json(200, userJson(me));
    }
    if (method == QLatin1String("POST")) {
        if (!payload)
            return invalidInput(QStringLiteral("The body must be a JSON object."));
        const std::optional<QString> current = payload->text(QStringLiteral("current_password"));
        const std::optional<QString> next = payload->text(QStringLiteral("new_password"));
        const std::optional<QString> retype = payload->text(QStringLiteral("retype_password"));
        if (payload->bad() || !current || !next || !retype)
            return invalidInput(
                QStringLiteral("current_password, new_password and retype_password are required."));
        if (!me.checkPassword(*current))
            return Reply::error(401, QStringLiteral("invalid_credentials"),
                                QStringLiteral("Invalid credentials"));
        if (*next != *retype)
            return invalidInput(QStringLiteral("The new passwords differ."));
        if (!acceptablePassword(*next))
            return invalidInput(QStringLiteral("A password has 12 to 72 bytes."));
        me.setPassword(*next);
        endSessionsOf(me.id, token); // other sessions of the account end with the old password
        return message(200, QStringLiteral("The password was changed."));
    }
    return Reply::error(405, QStringLiteral("method_not_allowed"),
                        QStringLiteral("Method not allowed."));
}

Reply SampleService::Private::uploadAvatar(const QHttpServerRequest& request, Account& me) {
    if (request.body().size() > maxPictureBytes + 64 * 1024)
        return Reply::error(413, QStringLiteral("file_too_large"),
                            QStringLiteral("The picture is larger than 2 MiB."));
    const std::optional<QList<SampleMultipart::Part>> parts =
        SampleMultipart::parse(headerValue(request, "Content-Type"), request.body());
    if (!parts)
        return invalidInput(QStringLiteral("The body must be a multipart form."));
    const auto avatar = std::find_if(parts->begin(), parts->end(),
                                     [](const auto& part) { return part.name == "avatar"; });
    if (avatar == parts->end())
        return invalidInput(QStringLiteral("The form has no \"avatar\" file."));
    if (avatar->data.size() > maxPictureBytes)
        return Reply::error(413, QStringLiteral("file_too_large"),
                            QStringLiteral("The picture is larger than 2 MiB."));
    const auto type = pictureType(avatar->data);
    if (!type)
        return invalidInput(QStringLiteral("The picture must be a PNG, JPEG, GIF or WebP file."));
    pictures.remove(me.avatarName);
    // A new name for every upload, so that a cached old picture is never taken for the new one.
    me.avatarName = QStringLiteral("%1-%2.%3").arg(me.id).arg(randomHex(8), type->second);
    pictures.insert(me.avatarName, Picture{avatar->data, type->first});
    return Reply::json(200, userJson(me));
}

Reply SampleService::Private::avatarPicture(const QString& method, const QString& name) const {
    if (method != QLatin1String("GET"))
        return Reply::error(405, QStringLiteral("method_not_allowed"),
                            QStringLiteral("Method not allowed."));
    const auto picture = pictures.constFind(name);
    if (picture == pictures.cend())
        return notFound(QStringLiteral("No such picture."));
    Reply reply{200, picture->mimeType, picture->data, {}};
    reply.headers.append(
        qMakePair(QByteArrayLiteral("X-Content-Type-Options"), QByteArrayLiteral("nosniff")));
    return reply;
}

// --- SampleService
// ---------------------------------------------------------------------------------

SampleService::SampleService(QObject* parent)
    : QObject(parent)
    , d(std::make_unique<Private>(this)) {
    d->seed();
}

SampleService::~SampleService() = default;

bool SampleService::listen(quint16 port) {
    const auto listenOn = [this](const QHostAddress& address, quint16 wanted) -> quint16 {
        auto* socketServer = new QTcpServer(&d->server);
        if (!socketServer->listen(address, wanted)) {
            delete socketServer;
            return 0;
        }
        d->server.bind(socketServer);
        return socketServer->serverPort();
    };
    const quint16 bound = listenOn(QHostAddress::LocalHost, port);
    if (bound == 0)
        return false;
    d->port = bound;
    // Also on the IPv6 loopback when the system has one, for an origin of [::1] or localhost.
    listenOn(QHostAddress::LocalHostIPv6, bound);
    return true;
}

void SampleService::scaleTo(int count) {
    d->scaleTo(count);
    d->listAnswers.clear();
}

quint16 SampleService::port() const {
    return d->port;
}

QUrl SampleService::origin() const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(d->port));
}

QUrl SampleService::adminBaseUrl() const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1/api/admin").arg(d->port));
}

QUrl SampleService::appRouteUrl() const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1/api/app/index.php").arg(d->port));
}

QStringList SampleService::sampleUsernames() const {
    QStringList names;
    for (const SampleAccount& account : d->sampleAccounts)
        names.append(account.username);
    return names;
}

QString SampleService::passwordFor(const QString& username) const {
    for (const SampleAccount& account : d->sampleAccounts) {
        if (account.username == username)
            return account.password;
    }
    return QString();
}

QString SampleService::accountsSummary() const {
    QString text;
    for (const SampleAccount& sample : d->sampleAccounts) {
        const Account* account = d->accountNamed(sample.username);
        text += QStringLiteral("  %1  password %2  (role %3; %4)\n")
                    .arg(sample.username.leftJustified(8), sample.password,
                         account ? account->role : QStringLiteral("deleted"), sample.note);
    }
    return text;
}

QString SampleService::lastCodeFor(const QString& emailOrUser) const {
    return d->lastCodes.value(emailOrUser.toLower());
}

void SampleService::setTokenLifetime(int seconds) {
    d->tokenLifetime = std::max(0, seconds);
}

int SampleService::tokenLifetime() const {
    return d->tokenLifetime;
}

void SampleService::setChallengeLifetime(int seconds) {
    d->challengeLifetime = std::max(0, seconds);
}

void SampleService::expireTokens() {
    d->sessions.clear();
}

SampleHttpReply SampleService::handle(const QHttpServerRequest& request) {
    const QString method = methodName(request.method());
    const QString path = request.url().path(QUrl::FullyEncoded);
    if (method != QLatin1String("GET"))
        d->listAnswers.clear();

    if (path == QLatin1String("/api/app/index.php")) {
        if (method != QLatin1String("POST"))
            return Reply::error(405, QStringLiteral("method_not_allowed"),
                                QStringLiteral("Method not allowed."));
        return d->appRoute(
            request.query().queryItemValue(QStringLiteral("route"), QUrl::FullyDecoded),
            request.body());
    }
    static const QString avatarPrefix = QStringLiteral("/uploads/avatars/");
    if (path.startsWith(avatarPrefix))
        return d->avatarPicture(method, path.mid(avatarPrefix.size()));

    static const QString adminPrefix = QStringLiteral("/api/admin/");
    if (!path.startsWith(adminPrefix))
        return notFound(QStringLiteral("Unknown path."));
    // Segments are decoded one by one, so an encoded "/" stays inside its segment.
    QStringList segments = path.mid(adminPrefix.size()).split(u'/');
    for (QString& segment : segments)
        segment = QUrl::fromPercentEncoding(segment.toUtf8());
    const QString resource = segments.first();

    if (resource == QLatin1String("login.php") && segments.size() == 1) {
        if (method != QLatin1String("POST"))
            return Reply::error(405, QStringLiteral("method_not_allowed"),
                                QStringLiteral("Method not allowed."));
        return d->login(request.body());
    }
    static const QStringList resources = {QStringLiteral("security.php"),
                                          QStringLiteral("dashboard"),
                                          QStringLiteral("packages"),
                                          QStringLiteral("keys"),
                                          QStringLiteral("devices"),
                                          QStringLiteral("users"),
                                          QStringLiteral("me")};
    if (!resources.contains(resource))
        return notFound(QStringLiteral("Unknown path."));

    QString token;
    Reply failure;
    Account* me = d->authenticate(request, token, failure);
    if (!me)
        return failure;

    if (resource == QLatin1String("security.php")) {
        if (segments.size() != 1)
            return notFound(QStringLiteral("Unknown path."));
        return d->security(
            method, request.query().queryItemValue(QStringLiteral("route"), QUrl::FullyDecoded),
            request.body(), *me);
    }
    if (resource == QLatin1String("dashboard")) {
        if (segments.size() != 1)
            return notFound(QStringLiteral("Unknown path."));
        if (method != QLatin1String("GET"))
            return Reply::error(405, QStringLiteral("method_not_allowed"),
                                QStringLiteral("Method not allowed."));
        return d->dashboard(*me);
    }
    const bool listRequest =
        segments.size() == 1 && method == QLatin1String("GET") && resource != QLatin1String("me");
    const QString listKey = resource + u'/' + QString::number(me->id);
    if (listRequest) {
        const auto answered = d->listAnswers.constFind(listKey);
        if (answered != d->listAnswers.cend())
            return *answered;
    }
    SampleHttpReply reply = d->listOrRecord(method, segments, request, token, *me);
    if (listRequest && reply.status == 200)
        d->listAnswers.insert(listKey, reply);
    return reply;
}

SampleHttpReply SampleService::Private::listOrRecord(const QString& method,
                                                     const QStringList& segments,
                                                     const QHttpServerRequest& request,
                                                     const QString& token, Account& me) {
    const QString& resource = segments.first();
    if (resource == QLatin1String("packages"))
        return packagesEndpoint(method, segments, request.body(), me);
    if (resource == QLatin1String("keys"))
        return keysEndpoint(method, segments, request.body(), me);
    if (resource == QLatin1String("devices"))
        return devicesEndpoint(method, segments, me);
    if (resource == QLatin1String("users"))
        return usersEndpoint(method, segments, request.body(), me);
    return meEndpoint(method, segments, request, token, me);
}
