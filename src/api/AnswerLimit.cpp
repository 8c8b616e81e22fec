#include "AnswerLimit.h"

#include "APIClient.h"
#include "BufferWriteAhead.h"
#include "JsonDecode.h"
#include "ReplyStatus.h"
#include "SliceTurn.h"

#include <QNetworkReply>

#include <limits>

AnswerLimit::AnswerLimit(QNetworkReply* reply, qint64 maxAnswerBytes, bool sliced,
                         QObject* bufferHome, QObject* bufferReturn)
    : QObject(reply)
    , m_reply(reply)
    , m_maxAnswerBytes(maxAnswerBytes)
    , m_sliced(sliced)
    , m_bufferHome(bufferHome)
    , m_bufferReturn(bufferReturn) {
    connect(reply, &QNetworkReply::metaDataChanged, this, &AnswerLimit::check);
    connect(reply, &QNetworkReply::readyRead, this, &AnswerLimit::check);
    m_nextTurn.setSingleShot(true);
    m_nextTurn.setInterval(0);
    connect(&m_nextTurn, &QTimer::timeout, this, &AnswerLimit::nextTurn);
}

AnswerLimit::~AnswerLimit() {
    stopWriteAhead();
    *m_self = nullptr;
}

QByteArray AnswerLimit::errorBody() {
    readErrorBody();
    return m_errorBody;
}

QByteArray AnswerLimit::successBody() {
    stopWriteAhead();
    readSuccessBody(std::numeric_limits<qint64>::max());
    return std::move(m_successBody);
}

void AnswerLimit::check() {
    const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid() || m_successTooLarge || m_errorBodyCut)
        return;
    if (!ReplyStatus::isSuccess(status.toInt())) {
        if (readErrorBody())
            stop(m_errorBodyCut);
        return;
    }
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    if ((length.isValid() && length.toLongLong() > m_maxAnswerBytes) ||
        m_successBody.size() + m_reply->bytesAvailable() > m_maxAnswerBytes) {
        stop(m_successTooLarge);
        return;
    }
    if (!m_reserved && length.isValid()) {
        const qint64 capacity = length.toLongLong() + JsonDecode::readAheadBytes;
        if (m_bufferHome && capacity >= homeBufferMinimumBytes) {
            askForBuffer(capacity);
            return;
        }
        m_successBody.reserve(capacity);
        m_reserved = true;
        if (m_sliced)
            m_writeAhead = BufferWriteAhead::start(m_successBody.data(), m_successBody.capacity(),
                                                   this, [this] { nextTurn(); });
    }
    if (!m_sliced) {
        readSuccessBody(std::numeric_limits<qint64>::max());
        return;
    }
    SliceTurn* turn = SliceTurn::instance();
    turn->use(readSuccessBody(turn->room()));
    // The rest waits for a later turn: Qt posts the next chunk as soon as this one is read,
    // and those chunks would otherwise all be copied in one go. When the copy waits for the
    // worker's pages, the worker calls it back instead.
    if (m_reply->isOpen() && m_reply->bytesAvailable() > 0 && !m_waitingForPages &&
        !m_nextTurn.isActive())
        m_nextTurn.start();
}

void AnswerLimit::askForBuffer(qint64 capacity) {
    if (m_bufferAsked)
        return;
    m_bufferAsked = true;
    QMetaObject::invokeMethod(
        m_bufferHome,
        [self = m_self, back = m_bufferReturn, capacity] {
            QByteArray buffer;
            buffer.reserve(capacity);
            QMetaObject::invokeMethod(
                back,
                [self, buffer = std::move(buffer)]() mutable {
                    if (AnswerLimit* limit = *self)
                        limit->takeBuffer(std::move(buffer));
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

void AnswerLimit::takeBuffer(QByteArray buffer) {
    if (m_reserved || !m_successBody.isEmpty())
        return;
    m_successBody = std::move(buffer);
    m_reserved = true;
    check();
}

void AnswerLimit::nextTurn() {
    if (m_reply->isOpen() && m_reply->bytesAvailable() > 0)
        check();
}

// Copies up to `limit` bytes of what waits in the reply to the end of the body, straight
// into the reserved buffer while it has room, as far as the worker has written its pages.
// Answers how many.
qint64 AnswerLimit::readSuccessBody(qint64 limit) {
    m_waitingForPages = false;
    if (!m_reply->isOpen())
        return 0;
    qint64 wanted = std::min(m_reply->bytesAvailable(), limit);
    if (wanted <= 0)
        return 0;
    const qsizetype size = m_successBody.size();
    if (m_reserved && size + wanted <= m_successBody.capacity() - JsonDecode::readAheadBytes) {
        if (m_writeAhead) {
            // QByteArray writes a zero after the end: that byte too.
            const qint64 room = m_writeAhead->written(size + wanted + 1) - size - 1;
            m_waitingForPages = room < wanted;
            wanted = std::min(wanted, room);
            if (wanted <= 0)
                return 0;
        }
        m_successBody.resize(size + wanted);
        const qint64 read = std::max<qint64>(m_reply->read(m_successBody.data() + size, wanted), 0);
        m_successBody.resize(size + read);
        return read;
    }
    // Past the reserved room (more than the announced length): the buffer may move, and the
    // worker must not touch the old one.
    stopWriteAhead();
    const QByteArray chunk = m_reply->read(wanted);
    m_successBody.append(chunk);
    return chunk.size();
}

void AnswerLimit::stopWriteAhead() {
    if (m_writeAhead)
        m_writeAhead->stop();
    m_writeAhead.reset();
    m_waitingForPages = false;
}

// True when the body goes beyond what is kept.
bool AnswerLimit::readErrorBody() {
    if (!m_reply->isOpen())
        return false;
    const qint64 room = APIClient::maxErrorBodyBytes - m_errorBody.size();
    if (room > 0)
        m_errorBody += m_reply->read(room);
    return m_reply->bytesAvailable() > 0 && m_errorBody.size() >= APIClient::maxErrorBodyBytes;
}

void AnswerLimit::stop(bool& reason) {
    reason = true;
    // Finishes the reply at once, and with it the task awaiting it; the reply itself, and
    // this object, are deleted later.
    ReplyStatus::cancel(*m_reply);
}
