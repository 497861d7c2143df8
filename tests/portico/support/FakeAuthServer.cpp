// A stand-in for the script server's authentication port: sends a challenge (whole, split or
// not at all), records the answer and sends a verdict.
#include "FakeAuthServer.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

namespace porticotest
{
namespace
{
// Once this many bytes have arrived in total, the answer counts as complete and the verdict goes
// out, only once.
constexpr int kAnswerSize = 16;
} // namespace

// By default the challenge is a single piece, written as soon as a client connects.
FakeAuthServer::FakeAuthServer(QObject* parent)
    : QObject(parent)
    , m_challenge{QByteArrayLiteral("challenge-0123456789")}
{
    connect(&m_server, &QTcpServer::newConnection, this, &FakeAuthServer::onNewConnection);
}

bool FakeAuthServer::listen(quint16 port)
{
    return m_server.listen(QHostAddress(QHostAddress::LocalHost), port);
}

void FakeAuthServer::setChallenge(const QList<QByteArray>& pieces, int gapMs)
{
    m_challenge = pieces;
    m_gapMs = gapMs;
}

bool FakeAuthServer::clientConnected() const
{
    return m_client && m_client->state() == QAbstractSocket::ConnectedState;
}

void FakeAuthServer::onNewConnection()
{
    while (QTcpSocket* peer = m_server.nextPendingConnection())
    {
        ++m_accepted;
        // Reparenting ties the socket's lifetime to this object rather than to the listener.
        peer->setParent(this);
        m_client = peer;
        const QPointer<QTcpSocket> target(peer);
        // Piece i is scheduled at i times the gap, so with a gap of 30 ms three pieces go out at
        // 0, 30 and 60 ms. An empty list schedules nothing. The QPointer skips writes to a socket
        // that is already gone.
        for (int i = 0; i < m_challenge.size(); ++i)
        {
            const QByteArray piece = m_challenge.at(i);
            QTimer::singleShot(i * m_gapMs, this, [target, piece] {
                if (target)
                {
                    target->write(piece);
                    target->flush();
                }
            });
        }
        // Only the read that first crosses the answer size sends the verdict. For example, reads
        // of 10 and then 10 bytes send it after the second read (20 ≥ 16), and later reads send
        // nothing more.
        connect(peer, &QTcpSocket::readyRead, this, [this, peer] {
            const bool hadAnswer = m_received.size() >= kAnswerSize;
            m_received += peer->readAll();
            if (!hadAnswer && m_received.size() >= kAnswerSize)
            {
                peer->write(m_verdict);
                peer->flush();
            }
        });
    }
}
} // namespace porticotest
