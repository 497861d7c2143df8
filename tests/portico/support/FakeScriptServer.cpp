// A stand-in for the host's script server on 127.0.0.1: records every command and answers it
// the way a test asks (echo, fixed, slow, split, unbalanced, silent, disconnecting).
#include "FakeScriptServer.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

namespace porticotest
{
namespace
{
const char* kBufferProperty = "pendingBytes";

// Length of the first balanced command in the bytes, 0 when none is complete yet.
int completeCommandLength(const QByteArray& bytes)
{
    // Bytes with no brace at all form one command of their full length. Empty bytes give 0, which
    // ends the caller's loop once the buffer is drained.
    if (!bytes.contains('{') && !bytes.contains('}'))
        return bytes.size();
    int depth = 0;
    bool opened = false;
    for (int i = 0; i < bytes.size(); ++i)
    {
        if (bytes[i] == '{')
        {
            ++depth;
            opened = true;
        }
        else if (bytes[i] == '}')
        {
            --depth;
        }
        // The cut comes where depth first returns to zero after an opening brace, and any text
        // before that brace belongs to the command. For example, "ab{c{d}}{e}" gives 8, and "{a"
        // gives 0 until more bytes arrive.
        if (opened && depth == 0)
            return i + 1;
    }
    return 0;
}
} // namespace

FakeScriptServer::FakeScriptServer(QObject* parent)
    : QObject(parent)
    , m_responder(echo())
{
    connect(&m_server, &QTcpServer::newConnection, this, &FakeScriptServer::onNewConnection);
}

FakeScriptServer::~FakeScriptServer()
{
    // Aborting the sockets here closes them while this object is still whole.
    stop();
}

bool FakeScriptServer::listen(quint16 port)
{
    return m_server.listen(QHostAddress(QHostAddress::LocalHost), port);
}

void FakeScriptServer::onNewConnection()
{
    while (QTcpSocket* peer = m_server.nextPendingConnection())
    {
        ++m_accepted;
        // The sockets become children of this object so that dropConnections and openCount can
        // find them with findChildren.
        peer->setParent(this);
        peer->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        connect(peer, &QTcpSocket::readyRead, this, [this, peer] { onReadyRead(peer); });
        // deleteLater defers the deletion, so a peer aborted inside a responder is still valid for
        // the rest of onReadyRead.
        connect(peer, &QTcpSocket::disconnected, peer, &QObject::deleteLater);
    }
}

void FakeScriptServer::onReadyRead(QTcpSocket* peer)
{
    const QByteArray chunk = peer->readAll();
    m_received += chunk;
    // The partial command is kept per connection in a dynamic property, so bytes split across
    // reads, or across connections, do not mix.
    QByteArray pending = peer->property(kBufferProperty).toByteArray() + chunk;
    while (const int length = completeCommandLength(pending))
    {
        const QByteArray command = pending.left(length);
        pending.remove(0, length);
        m_commands << command;
        emit commandReceived(command);
        if (m_responder)
            m_responder(*this, peer, command);
        // After a responder such as disconnecting() closes the peer, the remaining bytes are
        // neither cut nor stored.
        if (peer->state() != QAbstractSocket::ConnectedState)
            return;
    }
    peer->setProperty(kBufferProperty, pending);
}

void FakeScriptServer::send(QTcpSocket* peer, const QByteArray& bytes, int delayMs)
{
    // The QPointer turns a delayed write to a socket deleted in the meantime into nothing.
    const QPointer<QTcpSocket> target(peer);
    const auto write = [target, bytes] {
        if (target && target->state() == QAbstractSocket::ConnectedState)
        {
            target->write(bytes);
            target->flush();
        }
    };
    // A delay of 0 writes at once, inside the responder, so it goes out before any delayed piece.
    if (delayMs <= 0)
        write();
    else
        QTimer::singleShot(delayMs, this, write);
}

void FakeScriptServer::dropConnections()
{
    for (QTcpSocket* peer : findChildren<QTcpSocket*>())
        peer->abort();
}

void FakeScriptServer::stop()
{
    m_server.close();
    dropConnections();
}

int FakeScriptServer::openCount() const
{
    int open = 0;
    // Sockets that have disconnected but are not yet deleted stay children and are skipped here.
    for (const QTcpSocket* peer : findChildren<QTcpSocket*>())
        open += peer->state() == QAbstractSocket::ConnectedState ? 1 : 0;
    return open;
}

FakeScriptServer::Responder FakeScriptServer::echo()
{
    return [](FakeScriptServer& server, QTcpSocket* peer, const QByteArray& command) { server.send(peer, command); };
}

FakeScriptServer::Responder FakeScriptServer::answer(const QByteArray& bytes)
{
    return [bytes](FakeScriptServer& server, QTcpSocket* peer, const QByteArray&) { server.send(peer, bytes); };
}

FakeScriptServer::Responder FakeScriptServer::slow(const QByteArray& bytes, int delayMs)
{
    return [bytes, delayMs](FakeScriptServer& server, QTcpSocket* peer, const QByteArray&) {
        server.send(peer, bytes, delayMs);
    };
}

FakeScriptServer::Responder FakeScriptServer::split(const QList<QByteArray>& pieces, int gapMs)
{
    return [pieces, gapMs](FakeScriptServer& server, QTcpSocket* peer, const QByteArray&) {
        // The first piece goes out at once and the rest follow gapMs apart, for example at 0, 50
        // and 100 ms with a gap of 50.
        for (int i = 0; i < pieces.size(); ++i)
            server.send(peer, pieces.at(i), i * gapMs);
    };
}

FakeScriptServer::Responder FakeScriptServer::silent()
{
    return [](FakeScriptServer&, QTcpSocket*, const QByteArray&) {};
}

FakeScriptServer::Responder FakeScriptServer::disconnecting()
{
    return [](FakeScriptServer&, QTcpSocket* peer, const QByteArray&) { peer->abort(); };
}
} // namespace porticotest
