#pragma once

#include "SessionState.h"
#include "TokenStore.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QObject>
#include <chrono>
#include <memory>
#include <optional>

// Keeps the session across launches: user name and role as a small JSON record in the
// preferences, the bearer token in the token store, and a flag saying whether the token went
// there. The password is never stored, and the token never reaches the preferences.
class SessionPersistence : public QObject {
    Q_OBJECT

public:
    static constexpr char recordKey[] = "Pelmar.session";
    static constexpr char keychainFlagKey[] = "Pelmar.session.keychain";

    explicit SessionPersistence(std::shared_ptr<TokenStore> tokens, QObject* parent = nullptr);

    // The saved session with an empty password, or nothing when no readable record is stored.
    // The token comes from the token store when the flag says it is there, else from the record
    // (older records kept it there). Blocks on the token store: call it only at start-up.
    std::optional<SessionState> restore();

    // Saves the session in the background: token first, then the flag, then the record. Saves
    // run one at a time in the order asked; one still waiting is replaced by a newer one.
    void save(const SessionState& session);

    bool isSaving() const { return m_running; }
    // Resumes once every save asked for so far has been written.
    QCoro::Task<> waitUntilSaved();
    // For quitting: runs the event loop until every save asked for so far has been written, or
    // for `limit` at most, so a token store that never answers cannot hold the quit. True when
    // everything was written.
    bool finishSaving(std::chrono::milliseconds limit);

    // The stored form: the session with empty "password" and "bearerToken".
    static QByteArray encodeRecord(const SessionState& session);
    // All four members must be present and strings.
    static std::optional<SessionState> decodeRecord(const QByteArray& bytes);

Q_SIGNALS:
    // The last save asked for has been written.
    void saved();

private:
    QCoro::Task<> drain(std::shared_ptr<TokenStore> tokens);

    std::shared_ptr<TokenStore> m_tokens;
    std::optional<SessionState> m_pending;
    bool m_running = false;
};
