// The authentication link: at service start portico answers the script server's challenge with
// a digest that proves it is the host's own bridge; the connection then stays open.
#include "kvAuthClient.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QHostAddress>

// The settings are copied here, so later changes to them do not reach this client. errorOccurred
// is queued, so onConnectionLost runs only after the call that reported the error has returned.
kvAuthClient::kvAuthClient(QObject* parent)
    : QObject(parent)
{
    const kvServiceSettings& settings = *kvServiceSettings::instance();
    m_authText = settings.authText;
    m_port = static_cast<quint16>(settings.authPort);
    m_limits = settings.limits;

    m_waitTimer.setSingleShot(true);
    connect(&m_socket, &QTcpSocket::readyRead, this, &kvAuthClient::onReadyRead);
    connect(&m_socket, &QTcpSocket::disconnected, this, &kvAuthClient::onConnectionLost);
    connect(&m_socket, &QTcpSocket::errorOccurred, this, &kvAuthClient::onConnectionLost, Qt::QueuedConnection);
    connect(&m_socket, &QTcpSocket::bytesWritten, this, &kvAuthClient::onBytesWritten);
    connect(&m_waitTimer, &QTimer::timeout, this, &kvAuthClient::onWaitExpired);
}

kvAuthClient::~kvAuthClient()
{
    // Signals are blocked first, so the disconnect caused by abort does not run onConnectionLost
    // during destruction.
    m_socket.blockSignals(true);
    m_socket.abort();
}

void kvAuthClient::authenticate()
{
    // Only the first call starts an exchange. The timer bounds the connection and the challenge
    // together.
    if (m_step != Step::Idle)
        return;
    connectToAuthServer();
    m_step = Step::Challenge;
    m_waitTimer.start(m_limits.authTimeoutMs);
}

void kvAuthClient::connectToAuthServer()
{
    m_socket.connectToHost(QHostAddress(QHostAddress::LocalHost), m_port, QIODevice::ReadWrite);
}

QByteArray kvAuthClient::computeAnswer(const QString& authText, const QByteArray& challenge)
{
    // For example, text "k" and challenge byte 0x41 hash the bytes of "kA". A byte 0xE9 becomes
    // the two UTF-8 bytes C3 A9.
    const QString text = authText + QString::fromLatin1(challenge);
    return QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5);
}

QByteArray kvAuthClient::computeAnswer() const
{
    return computeAnswer(m_authText, m_buffer);
}

void kvAuthClient::readData()
{
    // The buffer is replaced, not appended to: only the bytes available at this call are kept.
    m_buffer = m_socket.readAll();
}

void kvAuthClient::onReadyRead()
{
    if (m_step == Step::Challenge)
    {
        m_waitTimer.stop();
        readData();
        sendAnswer(computeAnswer());
    }
    else if (m_step == Step::Verdict)
    {
        readData();
        finish();
    }
}

void kvAuthClient::onConnectionLost()
{
    // A socket that is not fully unconnected is ignored. In the Challenge step, the bytes that
    // arrived are answered, and sendAnswer ends the exchange if the socket is no longer connected.
    if (m_socket.state() != QAbstractSocket::UnconnectedState)
        return;
    if (m_step == Step::Challenge)
    {
        m_waitTimer.stop();
        readData();
        sendAnswer(computeAnswer());
    }
    else if (m_step == Step::Answer || m_step == Step::Verdict)
    {
        finish();
    }
}

void kvAuthClient::onWaitExpired()
{
    // Signals are blocked while the connection drops, so onConnectionLost does not also handle it.
    dropConnection();
    if (m_step == Step::Challenge)
    {
        readData();
        sendAnswer(computeAnswer());
    }
    else
    {
        finish();
    }
}

void kvAuthClient::sendAnswer(const QByteArray& answer)
{
    if (m_socket.state() != QAbstractSocket::ConnectedState || !m_socket.isValid())
    {
        qDebug("couldn't connect");
        finish();  // the verdict read would return at once on a failed connection
        return;
    }
    m_step = Step::Answer;
    m_socket.write(answer);
    m_socket.flush();
    // While bytes remain queued, each write step is bounded. onBytesWritten continues the
    // exchange, and each restart of the single-shot timer replaces the previous wait.
    if (m_socket.bytesToWrite() > 0)
        m_waitTimer.start(m_limits.writeStepMs);
    else
        awaitVerdict();
}

void kvAuthClient::onBytesWritten()
{
    if (m_step != Step::Answer)
        return;
    if (m_socket.bytesToWrite() > 0)
        m_waitTimer.start(m_limits.writeStepMs);
    else
        awaitVerdict();
}

void kvAuthClient::awaitVerdict()
{
    m_step = Step::Verdict;
    if (m_socket.bytesAvailable() > 0)
    {
        // The verdict came while the answer was still being written.
        readData();
        finish();
        return;
    }
    m_waitTimer.start(m_limits.authTimeoutMs);
}

void kvAuthClient::dropConnection()
{
    m_socket.blockSignals(true);
    m_socket.abort();
    m_socket.blockSignals(false);
}

void kvAuthClient::finish()
{
    m_waitTimer.stop();
    // The timer is stopped on every call, but finished is emitted at most once.
    if (m_step == Step::Done)
        return;
    m_step = Step::Done;
    emit finished();
}
