// A stand-in for the script server's authentication port: sends a challenge (whole, split or
// not at all), records the answer and sends a verdict.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QTcpServer>

class QTcpSocket;

namespace porticotest
{
class FakeAuthServer : public QObject
{
    Q_OBJECT

public:
    explicit FakeAuthServer(QObject* parent = nullptr);

    bool listen(quint16 port = 0);
    quint16 port() const { return m_server.serverPort(); }
    /// The challenge, sent in pieces `gapMs` apart; an empty list sends nothing (silent).
    void setChallenge(const QList<QByteArray>& pieces, int gapMs = 0);
    void setVerdict(const QByteArray& verdict) { m_verdict = verdict; }

    /// Everything the client wrote.
    const QByteArray& received() const { return m_received; }
    int acceptedCount() const { return m_accepted; }
    /// Whether the client's connection is still open.
    bool clientConnected() const;

private:
    void onNewConnection();

    QTcpServer m_server;
    QList<QByteArray> m_challenge;
    int m_gapMs = 0;
    QByteArray m_verdict = QByteArrayLiteral("OK");
    QByteArray m_received;
    int m_accepted = 0;
    QTcpSocket* m_client = nullptr;
};
} // namespace porticotest
