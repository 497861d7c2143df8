// The command link to the host's script server: one long-lived TCP connection that carries one
// browser command at a time, in arrival order, and reads back the answer whose braces balance.
#pragma once

#include "kvServiceSettings.h"

#include <QObject>
#include <QTcpSocket>
#include <QTimer>

#include <deque>
#include <functional>

/// Sends commands unchanged and reads each answer without blocking: every wait is a timer with
/// the bounds of kvServiceLimits, and a wait that expires counts as a closed connection.
class kvTcpClient : public QObject
{
    Q_OBJECT

public:
    /// One command waiting for the link, with what to do at each outcome.
    struct Command
    {
        QByteArray body;
        std::function<void()> sending;                    ///< just before the bytes are written
        std::function<void(const QByteArray&)> answered;  ///< the answer, byte for byte (may be empty)
        std::function<void()> unreachable;                ///< the script server could not be reached
    };

    /// Takes host, port and limits from the process-wide settings and starts connecting.
    explicit kvTcpClient(QObject* parent);
    ~kvTcpClient() override;

    /// Starts connecting when the socket is unconnected; true unless it is still unconnected.
    bool ensureConnected();
    /// Queues a command; commands reach the script server one at a time, in submission order.
    void submit(Command command);
    /// Commands submitted and not yet answered (the one in flight included).
    int pendingCount() const { return int(m_queue.size()); }
    QAbstractSocket::SocketState state() const { return m_socket.state(); }

private slots:
    void onConnected();
    void onReadyRead();
    void onDisconnected();
    void onSocketError();
    void onWaitExpired();
    void onBytesWritten();
    void onWriteStalled();

private:
    enum class Phase
    {
        Idle,        ///< nothing in flight
        Connecting,  ///< the front command waits for the connection
        Answering    ///< the front command was written; its answer is being read
    };

    void startNext();
    void sendFront();
    void finishAnswer();
    void failConnect();
    void dropConnection();

    QTcpSocket m_socket;
    QString m_host;
    quint16 m_port = 0;
    kvServiceLimits m_limits;
    std::deque<Command> m_queue;
    Phase m_phase = Phase::Idle;
    QByteArray m_answer;
    bool m_answerStarted = false;
    int m_emptyReads = 0;
    QTimer m_waitTimer;
    QTimer m_writeTimer;
};
