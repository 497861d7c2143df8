// One accepted browser connection: collects one request at a time without blocking and writes
// each answer in one piece.
#include "kvHttpConnection.h"

#include <QTcpSocket>

#include <sys/socket.h>


namespace
{
// What Qt may hold for a connection beyond the request being collected; the rest waits in the
// kernel until the connection is free again.
constexpr qint64 kSocketReadBuffer = 64 * 1024;
} // namespace

kvHttpConnection::kvHttpConnection(qintptr descriptor, const kvServiceLimits& limits, const bool& paused,
                                   QObject* parent)
    : QObject(parent)
    , m_socket(new QTcpSocket(this))
    , m_limits(limits)
    , m_paused(paused)
{
    m_stepTimer.setSingleShot(true);
    m_writeTimer.setSingleShot(true);
    connect(&m_stepTimer, &QTimer::timeout, this, &kvHttpConnection::onStepExpired);
    connect(&m_writeTimer, &QTimer::timeout, this, &kvHttpConnection::onWriteStalled);
    m_lingerTimer.setSingleShot(true);
    connect(&m_lingerTimer, &QTimer::timeout, this, &kvHttpConnection::onWriteStalled);
    m_idleTimer.setSingleShot(true);
    connect(&m_idleTimer, &QTimer::timeout, this, &kvHttpConnection::onIdleExpired);
    if (!m_socket->setSocketDescriptor(descriptor))
        return;
    becomeIdle();
    m_socket->setReadBufferSize(kSocketReadBuffer);
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    connect(m_socket, &QTcpSocket::readyRead, this, &kvHttpConnection::readClient);
    connect(m_socket, &QTcpSocket::bytesWritten, this, &kvHttpConnection::onBytesWritten);
    connect(m_socket, &QTcpSocket::disconnected, this, [this] { emit closed(this); });
}

bool kvHttpConnection::isValid() const
{
    return m_socket->state() == QAbstractSocket::ConnectedState;
}

void kvHttpConnection::readClient()
{
    if (m_closing)
    {
        discardInput();
        return;
    }
    if (m_state == State::Answering)
        return;
    if (m_state == State::Idle && m_paused)
        return;  // the bytes wait in the socket until the service resumes
    if (m_socket->bytesToWrite() > 0)
        return;  // a client that does not read its answers gets no more of them
    const QByteArray chunk = m_socket->read(m_limits.maxRequestBytes + 1 - m_request.size());
    // Between requests, bytes that followed the last one may already hold the next.
    if (chunk.isEmpty() && (m_state == State::Collecting || m_request.isEmpty()))
        return;
    m_state = State::Collecting;
    m_idleTimer.stop();
    const bool complete = m_request.append(chunk);
    if (m_request.size() > m_limits.maxRequestBytes)
    {
        m_stepTimer.stop();
        m_state = State::Answering;
        m_request.clear();
        emit requestTooLarge(this);
        return;
    }
    if (complete)
        dispatch();
    else
        m_stepTimer.start(m_limits.bodyStepMs);
}

void kvHttpConnection::onStepExpired()
{
    if (m_state != State::Collecting)
        return;
    if (++m_emptyReads < m_limits.emptyReads)
    {
        m_stepTimer.start(m_limits.bodyStepMs);
        return;
    }
    if (!m_request.hasHeaderEnd())
    {
        // A header block that never ends is refused by closing the connection.
        m_socket->abort();
        return;
    }
    dispatch();  // a body that never balances goes on as it is
}

void kvHttpConnection::dispatch()
{
    m_stepTimer.stop();
    m_state = State::Answering;
    m_emptyReads = 0;
    emit requestReceived(this, m_request.take());
}

void kvHttpConnection::respond(const QByteArray& message)
{
    becomeIdle();
    writeAnswer(message);
    if (m_socket->bytesToWrite() == 0 && hasUnreadBytes())
        QMetaObject::invokeMethod(this, &kvHttpConnection::readClient, Qt::QueuedConnection);
}

void kvHttpConnection::becomeIdle()
{
    m_state = State::Idle;
    m_idleSince = std::chrono::steady_clock::now();
    m_idleTimer.start(m_limits.idleTimeoutMs);
}

bool kvHttpConnection::isIdle() const
{
    return m_state == State::Idle && !m_closing && m_socket->state() == QAbstractSocket::ConnectedState
        && !hasUnreadBytes() && m_socket->bytesToWrite() == 0;
}

void kvHttpConnection::onIdleExpired()
{
    if (isIdle())
        close();
    else if (m_state == State::Idle)
        m_idleTimer.start(m_limits.idleTimeoutMs);  // held while paused, or an answer still going out
}

void kvHttpConnection::close()
{
    m_socket->abort();
}

bool kvHttpConnection::hasUnreadBytes() const
{
    return !m_request.isEmpty() || m_socket->bytesAvailable() > 0;
}

void kvHttpConnection::dropRequest()
{
    respond(QByteArray());
}

void kvHttpConnection::respondAndClose(const QByteArray& message)
{
    m_closing = true;
    m_idleTimer.stop();
    m_request.clear();
    writeAnswer(message);
    m_lingerTimer.start(m_limits.bodyStepMs * m_limits.emptyReads);
    if (m_socket->bytesToWrite() == 0)
        finishSending();
}

void kvHttpConnection::finishSending()
{
    // Closing with unread request bytes would reset the connection and could destroy the answer
    // before the client reads it: send our end of the stream, then discard until the client
    // closes or the linger bound expires.
    ::shutdown(int(m_socket->socketDescriptor()), SHUT_WR);
}

void kvHttpConnection::discardInput()
{
    m_socket->skip(m_socket->bytesAvailable());
}

void kvHttpConnection::writeAnswer(const QByteArray& message)
{
    m_socket->write(message);
    m_socket->flush();
    if (m_socket->bytesToWrite() > 0)
        m_writeTimer.start(m_limits.writeStepMs);
}

void kvHttpConnection::onBytesWritten()
{
    if (m_socket->bytesToWrite() > 0)
    {
        m_writeTimer.start(m_limits.writeStepMs);
        return;
    }
    m_writeTimer.stop();
    if (m_closing)
    {
        finishSending();
        return;
    }
    if (m_state == State::Idle && hasUnreadBytes())
        readClient();
}

void kvHttpConnection::onWriteStalled()
{
    m_socket->abort();
}
