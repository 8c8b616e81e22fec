/*
 * Runs the sample service: owns the data and the endpoint objects, listens on the loopback
 * addresses and routes each request. The app route, avatar pictures and the login are answered
 * without a bearer token; the other admin resources are reached only after authentication. List
 * answers are cached per resource and account, and the cache is emptied by every request that is
 * not a GET and by scaling. Code that changes the data by another way has to empty it as well.
 */
#include "SampleService.h"

#include "SampleAvatars.h"
#include "SampleDashboard.h"
#include "SampleData.h"
#include "SampleDevices.h"
#include "SampleHttpReply.h"
#include "SampleHttpServer.h"
#include "SampleKeys.h"
#include "SampleMe.h"
#include "SamplePackages.h"
#include "SampleRequest.h"
#include "SampleScale.h"
#include "SampleSecurity.h"
#include "SampleSignIn.h"
#include "SampleUsers.h"

#include <QHash>
#include <QHostAddress>
#include <QHttpServerRequest>
#include <QTcpServer>
#include <QUrlQuery>
#include <algorithm>

using namespace SampleRecords;
using Reply = SampleHttpReply;

// The service's data and its endpoints, one object per group of endpoints, over that data.
struct SampleService::Private {
    // The handler keeps the owner and not this object, because the owner's d is still unset while
    // this constructor runs. It must therefore not be called before the SampleService constructor
    // has set d.
    explicit Private(SampleService* owner)
        : server([owner](const QHttpServerRequest& request) { return owner->handle(request); }) {}

    SampleHttpServer server;
    // Members are built in the order of their declaration, so data has to stand above the objects
    // that are given a reference to it, signIn above security, and avatars above myAccount.
    SampleData data;
    SampleSignIn signIn{data};
    SampleSecurity security{data, signIn};
    SampleDashboard dashboard{data};
    SamplePackages packages{data};
    SampleKeys keys{data};
    SampleDevices devices{data};
    SampleUsers users{data};
    SampleAvatars avatars{data};
    SampleMe myAccount{data, avatars};
    // The list answers as last sent, per list and account, until anything changes: a large
    // account's lists are built once, not at every refresh.
    QHash<QString, SampleHttpReply> listAnswers;

    Reply listOrRecord(const QString& method, const QStringList& segments,
                       const QHttpServerRequest& request, const QString& token, Account& me);
};

SampleService::SampleService(QObject* parent)
    : QObject(parent)
    , d(std::make_unique<Private>(this)) {
    d->data.seed();
}

SampleService::~SampleService() = default;

bool SampleService::listen(quint16 port) {
    // Gives the port actually bound, or 0 on failure. A server that failed is deleted at once,
    // since as a child of d->server it would otherwise live as long as that does.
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
    d->data.port = bound;
    // Also on the IPv6 loopback when the system has one, for an origin of [::1] or localhost.
    listenOn(QHostAddress::LocalHostIPv6, bound);
    return true;
}

void SampleService::scaleTo(int count) {
    SampleScale::scaleTo(d->data, count);
    // This change does not pass through handle(), so the cached lists have to be dropped here.
    d->listAnswers.clear();
}

quint16 SampleService::port() const {
    return d->data.port;
}

QUrl SampleService::origin() const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(d->data.port));
}

QUrl SampleService::adminBaseUrl() const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1/api/admin").arg(d->data.port));
}

QUrl SampleService::appRouteUrl() const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1/api/app/index.php").arg(d->data.port));
}

QStringList SampleService::sampleUsernames() const {
    QStringList names;
    for (const SampleAccount& account : d->data.sampleAccounts)
        names.append(account.username);
    return names;
}

// Searches the published sample accounts, not the stored ones. Letter case matters, and an unknown
// name gives a null string.
QString SampleService::passwordFor(const QString& username) const {
    for (const SampleAccount& account : d->data.sampleAccounts) {
        if (account.username == username)
            return account.password;
    }
    return QString();
}

QString SampleService::accountsSummary() const {
    QString text;
    for (const SampleAccount& sample : d->data.sampleAccounts) {
        // The role is read from the live account, which may have been deleted since the start; the
        // published name and password are still listed then.
        const Account* account = d->data.accountNamed(sample.username);
        text += QStringLiteral("  %1  password %2  (role %3; %4)\n")
                    .arg(sample.username.leftJustified(8), sample.password,
                         account ? account->role : QStringLiteral("deleted"), sample.note);
    }
    return text;
}

QString SampleService::lastCodeFor(const QString& emailOrUser) const {
    // Lookup is by lower-case text, so the entries of lastCodes have to be stored under lower-case
    // names and addresses.
    return d->data.lastCodes.value(emailOrUser.toLower());
}

void SampleService::setTokenLifetime(int seconds) {
    // A negative lifetime counts as 0.
    d->data.tokenLifetime = std::max(0, seconds);
}

int SampleService::tokenLifetime() const {
    return d->data.tokenLifetime;
}

void SampleService::setChallengeLifetime(int seconds) {
    d->data.challengeLifetime = std::max(0, seconds);
}

void SampleService::expireTokens() {
    // Challenges are kept apart from sessions, so codes still waiting to be entered are not
    // affected.
    d->data.sessions.clear();
}

SampleHttpReply SampleService::handle(const QHttpServerRequest& request) {
    const QString method = SampleRequest::methodName(request.method());
    // The path stays encoded until it has been split; decoding it here would turn %2F into a
    // separator.
    const QString path = request.url().path(QUrl::FullyEncoded);
    // Happens before routing and whatever the outcome, so even a refused POST costs the cached
    // lists. The next GET of a list builds it again.
    if (method != QLatin1String("GET"))
        d->listAnswers.clear();

    if (path == QLatin1String("/api/app/index.php")) {
        if (method != QLatin1String("POST"))
            return Reply::methodNotAllowed();
        return d->signIn.appRoute(
            request.query().queryItemValue(QStringLiteral("route"), QUrl::FullyDecoded),
            request.body());
    }
    static const QString avatarPrefix = QStringLiteral("/uploads/avatars/");
    // Comes before authentication, and picture() receives only the method and the rest of the
    // path, so no token plays a part. That rest is still percent-encoded.
    if (path.startsWith(avatarPrefix))
        return d->avatars.picture(method, path.mid(avatarPrefix.size()));

    static const QString adminPrefix = QStringLiteral("/api/admin/");
    if (!path.startsWith(adminPrefix))
        return Reply::notFound(QStringLiteral("Unknown path."));
    // Segments are decoded one by one, so an encoded "/" stays inside its segment.
    QStringList segments = path.mid(adminPrefix.size()).split(u'/');
    // For example, keys/a%2Fb becomes the two segments "keys" and "a/b".
    for (QString& segment : segments)
        segment = QUrl::fromPercentEncoding(segment.toUtf8());
    // split() gives at least one segment, an empty one when nothing follows the prefix, so first()
    // is valid here.
    const QString resource = segments.first();

    if (resource == QLatin1String("login.php") && segments.size() == 1) {
        if (method != QLatin1String("POST"))
            return Reply::methodNotAllowed();
        return d->signIn.login(request.body());
    }
    static const QStringList resources = {QStringLiteral("security.php"),
                                          QStringLiteral("dashboard"),
                                          QStringLiteral("packages"),
                                          QStringLiteral("keys"),
                                          QStringLiteral("devices"),
                                          QStringLiteral("users"),
                                          QStringLiteral("me")};
    // Unknown resources answer 404 before the token is looked at. A new resource has to be added
    // to the list above and also get a branch below or in listOrRecord().
    if (!resources.contains(resource))
        return Reply::notFound(QStringLiteral("Unknown path."));

    QString token;
    Reply failure;
    // On failure the pointer is null and the reply to send is in failure. Running this before the
    // cache lookup means that a cached list is not served without a successful authentication.
    Account* me = d->signIn.authenticate(request, token, failure);
    if (!me)
        return failure;

    if (resource == QLatin1String("security.php")) {
        if (segments.size() != 1)
            return Reply::notFound(QStringLiteral("Unknown path."));
        return d->security.answer(
            method, request.query().queryItemValue(QStringLiteral("route"), QUrl::FullyDecoded),
            request.body(), *me);
    }
    if (resource == QLatin1String("dashboard")) {
        if (segments.size() != 1)
            return Reply::notFound(QStringLiteral("Unknown path."));
        if (method != QLatin1String("GET"))
            return Reply::methodNotAllowed();
        return d->dashboard.answer(*me);
    }
    // Only a bare resource such as "keys" counts as a list; "keys/12" has two segments and is
    // answered anew each time. "me" has one segment as well but is left out of the cache.
    const bool listRequest =
        segments.size() == 1 && method == QLatin1String("GET") && resource != QLatin1String("me");
    // The account id is part of the key because accounts can see different records: account 7
    // reading keys uses "keys/7".
    const QString listKey = resource + u'/' + QString::number(me->id);
    if (listRequest) {
        const auto answered = d->listAnswers.constFind(listKey);
        if (answered != d->listAnswers.cend())
            return *answered;
    }
    SampleHttpReply reply = d->listOrRecord(method, segments, request, token, *me);
    // Other statuses are not stored, so an error is worked out again on the next request.
    if (listRequest && reply.status == 200)
        d->listAnswers.insert(listKey, reply);
    return reply;
}

// Passes the whole path on, the resource name included as the first segment. Whatever matches no
// branch goes to myAccount, which is right only because handle() lets nothing but "me" get that
// far.
SampleHttpReply SampleService::Private::listOrRecord(const QString& method,
                                                     const QStringList& segments,
                                                     const QHttpServerRequest& request,
                                                     const QString& token, Account& me) {
    const QString& resource = segments.first();
    if (resource == QLatin1String("packages"))
        return packages.answer(method, segments, request.body(), me);
    if (resource == QLatin1String("keys"))
        return keys.answer(method, segments, request.body(), me);
    if (resource == QLatin1String("devices"))
        return devices.answer(method, segments, me);
    if (resource == QLatin1String("users"))
        return users.answer(method, segments, request.body(), me);
    return myAccount.answer(method, segments, request, token, me);
}
