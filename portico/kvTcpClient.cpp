// The command link to the host's script server: one long-lived TCP connection that carries one
// browser command at a time, in arrival order, and reads back the answer whose braces balance.
#include "kvTcpClient.h"

#include "kvHttpRequest.h"

#include <utility>

kvTcpClient::kvTcpClient(QObject* parent)
    : QObject(parent)
{
    const kvServiceSettings& settings = *kvServiceSettings::instance();
    m_host = settings.scriptServerHost;
    m_port = static_cast<quint16>(settings.scriptServerPort);
    m_limits = settings.limits;

    // Bytes that arrive between answers stay in a bounded buffer until the next command reads them.
    m_socket.setReadBufferSize(m_limits.maxAnswerBytes + 1);
    m_waitTimer.setSingleShot(true);
    m_writeTimer.setSingleShot(true);
    connect(&m_socket, &QTcpSocket::connected, this, &kvTcpClient::onConnected);
    connect(&m_socket, &QTcpSocket::readyRead, this, &kvTcpClient::onReadyRead);
    connect(&m_socket, &QTcpSocket::disconnected, this, &kvTcpClient::onDisconnected);
    // Queued: a new connection attempt must not start from inside the socket's error signal.
    connect(&m_socket, &QTcpSocket::errorOccurred, this, &kvTcpClient::onSocketError, Qt::QueuedConnection);
    connect(&m_socket, &QTcpSocket::bytesWritten, this, &kvTcpClient::onBytesWritten);
    connect(&m_waitTimer, &QTimer::timeout, this, &kvTcpClient::onWaitExpired);
    connect(&m_writeTimer, &QTimer::timeout, this, &kvTcpClient::onWriteStalled);
    ensureConnected();
}

kvTcpClient::~kvTcpClient()
{
    m_socket.blockSignals(true);
    m_socket.abort();
}

bool kvTcpClient::ensureConnected()
{
    if (m_socket.state() == QAbstractSocket::UnconnectedState)
        m_socket.connectToHost(m_host, m_port, QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
    return m_socket.state() != QAbstractSocket::UnconnectedState;
}

void kvTcpClient::submit(Command command)
{
    m_queue.push_back(std::move(command));
    if (m_phase == Phase::Idle)
        startNext();
}

void kvTcpClient::startNext()
{
    if (m_queue.empty())
        return;
    if (m_socket.state() == QAbstractSocket::ConnectedState)
    {
        sendFront();
        return;
    }
    m_phase = Phase::Connecting;
    if (!ensureConnected())
    {
        failConnect();
        return;
    }
    m_waitTimer.start(m_limits.connectTimeoutMs);
}

void kvTcpClient::onConnected()
{
    m_socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    if (m_phase != Phase::Connecting)
        return;
    m_waitTimer.stop();
    sendFront();
}

void kvTcpClient::failConnect()
{
    m_waitTimer.stop();
    m_phase = Phase::Idle;
    Command command = std::move(m_queue.front());
    m_queue.pop_front();
    if (command.unreachable)
        command.unreachable();
    // Each command tries the connection again, so a script server started later is reached.
    if (m_phase == Phase::Idle)
        startNext();
}

void kvTcpClient::sendFront()
{
    m_phase = Phase::Answering;
    m_answer.clear();
    m_answerStarted = false;
    m_emptyReads = 0;
    Command& command = m_queue.front();
    if (command.sending)
        command.sending();
    m_socket.write(command.body);
    m_socket.flush();
    if (m_socket.bytesToWrite() > 0)
        m_writeTimer.start(m_limits.writeStepMs);
    m_waitTimer.start(m_limits.answerTimeoutMs);
}

void kvTcpClient::onReadyRead()
{
    if (m_phase != Phase::Answering)
        return;  // a late or extra answer opens the next reply
    const QByteArray chunk = m_socket.readAll();
    if (chunk.isEmpty())
        return;
    m_answer += chunk;
    m_answerStarted = true;
    if (m_answer.size() > m_limits.maxAnswerBytes)
    {
        // An answer beyond the limit is dropped like a closed connection; memory stays bounded.
        m_answer.clear();
        dropConnection();
        finishAnswer();
        return;
    }
    if (kvHttpRequest::isBalanced(m_answer))
    {
        finishAnswer();
        return;
    }
    m_waitTimer.start(m_limits.answerStepMs);
}

void kvTcpClient::onWaitExpired()
{
    if (m_phase == Phase::Connecting)
    {
        dropConnection();
        failConnect();
        return;
    }
    if (m_phase != Phase::Answering)
        return;
    if (!m_answerStarted)
    {
        // The first wait is bounded; late bytes must not become the next command's answer.
        dropConnection();
        finishAnswer();
        return;
    }
    if (++m_emptyReads >= m_limits.emptyReads)
    {
        finishAnswer();
        return;
    }
    m_waitTimer.start(m_limits.answerStepMs);
}

void kvTcpClient::onDisconnected()
{
    if (m_phase != Phase::Answering)
        return;
    m_answer += m_socket.readAll();
    finishAnswer();
}

void kvTcpClient::onSocketError()
{
    if (m_socket.state() != QAbstractSocket::UnconnectedState)
        return;
    if (m_phase == Phase::Connecting)
        failConnect();
    else if (m_phase == Phase::Answering)
        onDisconnected();
}

void kvTcpClient::onBytesWritten()
{
    if (m_socket.bytesToWrite() > 0)
        m_writeTimer.start(m_limits.writeStepMs);
    else
        m_writeTimer.stop();
}

void kvTcpClient::onWriteStalled()
{
    if (m_phase != Phase::Answering)
        return;
    dropConnection();
    finishAnswer();
}

void kvTcpClient::dropConnection()
{
    // Signals are held back so that the abort does not finish the command a second time.
    m_writeTimer.stop();
    m_socket.blockSignals(true);
    m_socket.abort();
    m_socket.blockSignals(false);
}

void kvTcpClient::finishAnswer()
{
    m_waitTimer.stop();
    m_writeTimer.stop();
    m_phase = Phase::Idle;
    Command command = std::move(m_queue.front());
    m_queue.pop_front();
    const QByteArray answer = std::exchange(m_answer, QByteArray());
    if (command.answered)
        command.answered(answer);
    if (m_phase == Phase::Idle)
        startNext();
}
