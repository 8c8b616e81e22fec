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

// The writer's state, shared between the object and a drain that may outlive it.
struct SessionPersistence::Queue {
    // The next save to write (password emptied), replaced by any newer one.
    std::optional<SessionState> pending;
    // The save being written now.
    std::optional<SessionState> writing;
    // What the preferences and the token store hold, as far as this process knows: the last
    // save written whole, or what start-up found. Unknown after a refused token write, so the
    // next save tries again.
    std::optional<SessionState> stored;
    // Delete the token store's item unless a saved session points to it by then.
    bool purgeOrphan = false;
    // The deletion waits for the start to finish (see restore()).
    bool purgeScheduled = false;
    bool running = false;
};

namespace {

SessionState storedForm(SessionState session) {
    session.password.clear();
    return session;
}

// Whether the preferences still hold what a save of `record` writes there (another program, or
// the user, may have changed them). Reading them costs no disk access.
bool preferencesHold(const SessionState& record) {
    QSettings settings;
    return settings.value(QString::fromLatin1(SessionPersistence::recordKey)).toByteArray() ==
               SessionPersistence::encodeRecord(record) &&
           settings.value(QString::fromLatin1(SessionPersistence::keychainFlagKey)).toBool() ==
               !record.bearerToken.isEmpty();
}

// Whether the preferences hold a session whose token is in the token store.
bool savedSessionUsesTokenStore() {
    QSettings settings;
    return settings.value(QString::fromLatin1(SessionPersistence::keychainFlagKey)).toBool() &&
           SessionPersistence::decodeRecord(
               settings.value(QString::fromLatin1(SessionPersistence::recordKey)).toByteArray());
}

} // namespace

SessionPersistence::SessionPersistence(std::shared_ptr<TokenStore> tokens, QObject* parent)
    : QObject(parent)
    , m_tokens(std::move(tokens))
    , m_queue(std::make_shared<Queue>()) {}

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
    bool tokenPending = false;
    const std::optional<SessionState> record = restoreRecord(&tokenPending);
    if (!record || !tokenPending)
        return record;
    return withStoredToken(*record, m_tokens->readNow());
}

std::optional<SessionState> SessionPersistence::restoreRecord(bool* tokenPending) {
    *tokenPending = false;
    QSettings settings;
    const QVariant stored = settings.value(QString::fromLatin1(recordKey));
    std::optional<SessionState> session;
    if (stored.isValid())
        session = decodeRecord(stored.toByteArray());
    if (!session) {
        // No saved session: a token in the store belongs to nobody.
        schedulePurge();
        return std::nullopt;
    }
    session->password.clear();
    m_recordAsWritten = stored.toByteArray() == encodeRecord(*session);
    if (settings.value(QString::fromLatin1(keychainFlagKey)).toBool()) {
        session->bearerToken.clear();
        *tokenPending = true;
    } else if (session->bearerToken.isEmpty()) {
        // Signed out, or the run that signed in ended before the flag was written: a token in
        // the store is an orphan either way.
        if (m_recordAsWritten)
            m_queue->stored = *session;
        schedulePurge();
    }
    return session;
}

QCoro::Task<SessionState> SessionPersistence::restoreToken(SessionState record) {
    const QPointer<SessionPersistence> self(this);
    const std::shared_ptr<TokenStore> tokens = m_tokens;
    const std::optional<QString> token = co_await tokens->read();
    if (!self)
        co_return record;
    co_return self->withStoredToken(std::move(record), token);
}

SessionState SessionPersistence::withStoredToken(SessionState record,
                                                 const std::optional<QString>& token) {
    record.bearerToken = token.value_or(QString());
    // Everything is where a save would put it: writing it back would change nothing.
    if (!record.bearerToken.isEmpty() && m_recordAsWritten)
        m_queue->stored = record;
    return record;
}

void SessionPersistence::save(const SessionState& session) {
    const SessionState record = storedForm(session);
    Queue& queue = *m_queue;
    // The state that storage reaches once the saves asked for so far are written.
    const std::optional<SessionState>& latest =
        queue.pending ? queue.pending : (queue.running ? queue.writing : queue.stored);
    if (latest == record && (queue.pending || queue.running || preferencesHold(record)))
        return;
    if (record.bearerToken.isEmpty()) {
        // Without a token the flag ends up false whatever the keychain answers; storing it now
        // means a quit before the deletion finishes cannot bring a signed-out session back.
        QSettings().setValue(QString::fromLatin1(keychainFlagKey), false);
    }
    queue.pending = record;
    startDrain();
}

bool SessionPersistence::isSaving() const {
    return m_queue->running || m_queue->purgeScheduled;
}

void SessionPersistence::schedulePurge() {
    m_queue->purgeOrphan = true;
    m_queue->purgeScheduled = true;
    // Reaching the keychain loads its libraries and starts threads; at start-up that would
    // hold up the first window, and the orphan can wait a moment. A save asked for meanwhile
    // takes care of it first.
    QTimer::singleShot(orphanCheckDelay, this, [this] {
        m_queue->purgeScheduled = false;
        if (m_queue->running)
            return;
        if (m_queue->purgeOrphan)
            startDrain();
        else
            Q_EMIT saved();
    });
}

QCoro::Task<> SessionPersistence::waitUntilSaved() {
    if (isSaving())
        co_await qCoro(this, &SessionPersistence::saved);
}

bool SessionPersistence::finishSaving(std::chrono::milliseconds limit) {
    if (!isSaving())
        return true;
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(this, &SessionPersistence::saved, &loop, &QEventLoop::quit);
    deadline.start(limit);
    // Nothing the user does counts any more while the last saves are written.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return !isSaving();
}

void SessionPersistence::startDrain() {
    if (!m_queue->running)
        drain(m_queue, m_tokens, QPointer<SessionPersistence>(this));
}

QCoro::Task<> SessionPersistence::drain(std::shared_ptr<Queue> queue,
                                        std::shared_ptr<TokenStore> tokens,
                                        QPointer<SessionPersistence> owner) {
    queue->running = true;
    // Checked again now: another store of this process may have saved a session meanwhile.
    if (std::exchange(queue->purgeOrphan, false) && !queue->pending &&
        !savedSessionUsesTokenStore()) {
        // Deleting nothing counts as success; a failure leaves an item nobody reads.
        co_await tokens->write(QString());
    }
    while (queue->pending) {
        queue->writing = std::exchange(queue->pending, std::nullopt);
        queue->stored.reset();
        const SessionState session = *queue->writing;
        const bool written = co_await tokens->write(session.bearerToken);
        // A newer save is waiting: the preferences are its to write.
        if (queue->pending)
            continue;
        // Written even when the owner has gone meanwhile: a token without its record would be
        // left behind in the keychain.
        QSettings settings;
        settings.setValue(QString::fromLatin1(keychainFlagKey),
                          written && !session.bearerToken.isEmpty());
        settings.setValue(QString::fromLatin1(recordKey), encodeRecord(session));
        if (written)
            queue->stored = session;
    }
    queue->writing.reset();
    queue->running = false;
    if (owner)
        Q_EMIT owner->saved();
}
