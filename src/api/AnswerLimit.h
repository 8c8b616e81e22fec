#pragma once

#include <QByteArray>
#include <QObject>
#include <QTimer>

#include <memory>

class BufferWriteAhead;
class QNetworkReply;

// Keeps an answer within bounds while it arrives: of an error answer at most
// APIClient::maxErrorBodyBytes are kept and the transfer stops there; a success answer beyond its
// limit is stopped and refused. A success answer is collected as it arrives into one buffer sized
// from its Content-Length, which leaves room after the end for the reader that scans past it. On
// the GUI thread (`sliced`) a worker writes the buffer's pages ahead of the copy, and at most
// SliceTurn::bytesPerTurn are copied per turn of the event loop for all answers together, so that
// a body of many megabytes never holds the GUI thread for long; on the network thread all that
// has arrived is copied at once. Lives as long as its reply, whose child it is.
//
// A large buffer can come from another thread (`bufferHome`, handed back through `bufferReturn`,
// an object of this thread that outlives it): memory of the main heap, which the console gives
// back to the system once freed, where a thread's own heap may keep it. Reading waits for it.
class AnswerLimit final : public QObject {
public:
    // What a reply holds back for this reader before Qt's network thread stops reading.
    static constexpr qint64 readBufferBytes = 512 * 1024;

    AnswerLimit(QNetworkReply* reply, qint64 maxAnswerBytes, bool sliced,
                QObject* bufferHome = nullptr, QObject* bufferReturn = nullptr);
    ~AnswerLimit() override;

    bool successTooLarge() const { return m_successTooLarge; }
    bool errorBodyCut() const { return m_errorBodyCut; }

    // The kept part of an error answer's body, with what is still waiting in the reply.
    QByteArray errorBody();

    // A success answer's body, with what is still waiting in the reply. That rest is copied at
    // once, also where the worker has not written the pages yet: it is all here, and no more than
    // about the reply's read buffer.
    QByteArray successBody();

private:
    void check();
    void askForBuffer(qint64 capacity);
    void takeBuffer(QByteArray buffer);
    void nextTurn();
    qint64 readSuccessBody(qint64 limit);
    void stopWriteAhead();
    bool readErrorBody();
    void stop(bool& reason);

    static constexpr qint64 homeBufferMinimumBytes = 1024 * 1024;

    QNetworkReply* m_reply;
    qint64 m_maxAnswerBytes;
    bool m_sliced;
    QObject* m_bufferHome;
    QObject* m_bufferReturn;
    // Cleared when this goes: a buffer that arrives later is let go of.
    std::shared_ptr<AnswerLimit*> m_self = std::make_shared<AnswerLimit*>(this);
    bool m_bufferAsked = false;
    QByteArray m_errorBody;
    QByteArray m_successBody;
    std::shared_ptr<BufferWriteAhead> m_writeAhead;
    QTimer m_nextTurn;
    bool m_reserved = false;
    bool m_waitingForPages = false;
    bool m_successTooLarge = false;
    bool m_errorBodyCut = false;
};
