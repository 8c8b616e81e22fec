#pragma once

#include "SessionState.h"
#include "TokenStore.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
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
    static constexpr std::chrono::milliseconds orphanCheckDelay{1000};

    explicit SessionPersistence(std::shared_ptr<TokenStore> tokens, QObject* parent = nullptr);

    // The saved session with an empty password, or nothing when no readable record is stored.
    // The token comes from the token store when the flag says it is there, else from the record
    // (older records kept it there). Blocks on the token store: call it only at start-up.
    //
    // A token that no saved session points to (left by a run that ended between writing the
    // token and the record) is deleted from the token store in the background, orphanCheckDelay
    // later.
    std::optional<SessionState> restore();

    // restore() in two steps, so that the start need not wait for the token store. The first
    // reads the preferences only: the saved session with an empty token, and whether its token
    // is to be read from the token store (`tokenPending`). The second reads that token: the
    // session as restore() would have given it.
    std::optional<SessionState> restoreRecord(bool* tokenPending);
    QCoro::Task<SessionState> restoreToken(SessionState record);

    // Saves the session in the background: token first, then the flag, then the record. Saves
    // run one at a time in the order asked; one still waiting is replaced by a newer one. A save
    // of what is already stored (or on its way there) does nothing. A save under way finishes
    // even when this object goes away before the token store has answered.
    void save(const SessionState& session);

    // Also while the check for an orphaned token waits for its turn.
    bool isSaving() const;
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
    struct Queue;

    void schedulePurge();
    // The end of restoring a session whose token the token store was asked for.
    SessionState withStoredToken(SessionState record, const std::optional<QString>& token);
    // Starts the writer unless it runs already.
    void startDrain();
    // Outlives this object while a save is under way: everything it needs is its own.
    static QCoro::Task<> drain(std::shared_ptr<Queue> queue, std::shared_ptr<TokenStore> tokens,
                               QPointer<SessionPersistence> owner);

    std::shared_ptr<TokenStore> m_tokens;
    std::shared_ptr<Queue> m_queue;
    // Whether the preferences held the restored record exactly as a save writes it.
    bool m_recordAsWritten = false;
};
