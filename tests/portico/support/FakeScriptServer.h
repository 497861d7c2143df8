// A stand-in for the host's script server on 127.0.0.1: records every command and answers it
// the way a test asks (echo, fixed, slow, split, unbalanced, silent, disconnecting).
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QTcpServer>

#include <functional>

class QTcpSocket;

namespace porticotest
{
/// Commands are cut from the received bytes where their braces balance; bytes without any
/// brace count as one command per read.
class FakeScriptServer : public QObject
{
    Q_OBJECT

public:
    /// Answers one command on the connection it came from.
    using Responder = std::function<void(FakeScriptServer& server, QTcpSocket* peer, const QByteArray& command)>;

    explicit FakeScriptServer(QObject* parent = nullptr);
    ~FakeScriptServer() override;

    bool listen(quint16 port = 0);
    quint16 port() const { return m_server.serverPort(); }
    void setResponder(Responder responder) { m_responder = std::move(responder); }
    /// Closes every open connection (the listener stays).
    void dropConnections();
    /// Stops listening and closes every connection.
    void stop();

    /// Writes bytes to a peer after a delay (0: at once).
    void send(QTcpSocket* peer, const QByteArray& bytes, int delayMs = 0);

    static Responder echo();
    static Responder answer(const QByteArray& bytes);
    static Responder slow(const QByteArray& bytes, int delayMs);
    static Responder split(const QList<QByteArray>& pieces, int gapMs);
    static Responder silent();
    static Responder disconnecting();

    const QList<QByteArray>& commands() const { return m_commands; }
    const QByteArray& received() const { return m_received; }
    int acceptedCount() const { return m_accepted; }
    int openCount() const;

signals:
    void commandReceived(const QByteArray& command);

private:
    void onNewConnection();
    void onReadyRead(QTcpSocket* peer);

    QTcpServer m_server;
    Responder m_responder;
    QList<QByteArray> m_commands;
    QByteArray m_received;
    int m_accepted = 0;
};
} // namespace porticotest
