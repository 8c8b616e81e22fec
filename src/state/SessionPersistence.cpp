#include "SessionPersistence.h"

#include <QCoro/QCoroSignal>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSettings>
#include <QTimer>

namespace {

const QString usernameMember = QStringLiteral("username");
const QString passwordMember = QStringLiteral("password");
const QString bearerTokenMember = QStringLiteral("bearerToken");
const QString roleMember = QStringLiteral("role");

} // namespace

SessionPersistence::SessionPersistence(std::shared_ptr<TokenStore> tokens, QObject* parent)
    : QObject(parent)
    , m_tokens(std::move(tokens)) {}

QByteArray SessionPersistence::encodeRecord(const SessionState& session) {
    const QJsonObject record{{usernameMember, session.username},
                             {passwordMember, QString()},
                             {bearerTokenMember, QString()},
                             {roleMember, session.role}};
    return QJsonDocument(record).toJson(QJsonDocument::Compact);
}

std::optional<SessionState> SessionPersistence::decodeRecord(const QByteArray& bytes) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject record = document.object();
    for (const QString& member : {usernameMember, passwordMember, bearerTokenMember, roleMember}) {
        if (!record.value(member).isString())
            return std::nullopt;
    }
    SessionState session;
    session.username = record.value(usernameMember).toString();
    session.password = record.value(passwordMember).toString();
    session.bearerToken = record.value(bearerTokenMember).toString();
    session.role = record.value(roleMember).toString();
    return session;
}

std::optional<SessionState> SessionPersistence::restore() {
    QSettings settings;
    const QVariant stored = settings.value(QString::fromLatin1(recordKey));
    if (!stored.isValid())
        return std::nullopt;
    std::optional<SessionState> session = decodeRecord(stored.toByteArray());
    if (!session)
        return std::nullopt;
    session->password.clear();
    if (settings.value(QString::fromLatin1(keychainFlagKey)).toBool())
        session->bearerToken = m_tokens->readNow().value_or(QString());
    return session;
}

void SessionPersistence::save(const SessionState& session) {
    if (session.bearerToken.isEmpty()) {
        // Without a token the flag ends up false whatever the keychain answers; storing it now
        // means a quit before the deletion finishes cannot bring a signed-out session back.
        QSettings().setValue(QString::fromLatin1(keychainFlagKey), false);
    }
    m_pending = session;
    if (!m_running)
        drain(m_tokens);
}

QCoro::Task<> SessionPersistence::waitUntilSaved() {
    if (m_running)
        co_await qCoro(this, &SessionPersistence::saved);
}

bool SessionPersistence::finishSaving(std::chrono::milliseconds limit) {
    if (!m_running)
        return true;
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(this, &SessionPersistence::saved, &loop, &QEventLoop::quit);
    deadline.start(limit);
    // Nothing the user does counts any more while the last saves are written.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return !m_running;
}

QCoro::Task<> SessionPersistence::drain(std::shared_ptr<TokenStore> tokens) {
    m_running = true;
    QPointer<SessionPersistence> self(this);
    while (m_pending) {
        const SessionState session = *std::exchange(m_pending, std::nullopt);
        const bool written = co_await tokens->write(session.bearerToken);
        if (!self)
            co_return;
        // A newer save is waiting: the preferences are its to write.
        if (m_pending)
            continue;
        QSettings settings;
        settings.setValue(QString::fromLatin1(keychainFlagKey),
                          written && !session.bearerToken.isEmpty());
        settings.setValue(QString::fromLatin1(recordKey), encodeRecord(session));
    }
    m_running = false;
    Q_EMIT saved();
}
