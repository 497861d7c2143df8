// One accepted browser connection: collects one request at a time without blocking and writes
// each answer in one piece.
#pragma once

#include "kvRequestFramer.h"
#include "kvServiceSettings.h"

#include <QByteArray>
#include <QObject>
#include <QTimer>

#include <chrono>

class QTcpSocket;

/// Frames requests as the received bytes show them (kvRequestFramer): the header block ends at
/// the first CR LF CR LF; a POST body is complete once its braces balance. Requests sent one
/// after another without waiting are answered one at a time, in order. Every wait for more
/// bytes is a timer step; a request that stops growing is taken as it is after the allowed
/// number of empty steps. A connection that stays idle for the idle time is closed.
class kvHttpConnection : public QObject
{
    Q_OBJECT

public:
    /// Takes over a connected socket descriptor. `paused` is the server's pause state: while
    /// it is set, no new request is started.
    kvHttpConnection(qintptr descriptor, const kvServiceLimits& limits, const bool& paused, QObject* parent);

    /// Whether the descriptor became a usable socket.
    bool isValid() const;
    /// Writes a complete answer; the connection then takes its next request.
    void respond(const QByteArray& message);
    /// Leaves a request unanswered; the connection stays open and takes its next request.
    void dropRequest();
    /// Writes a last answer and closes the connection once it has gone out.
    void respondAndClose(const QByteArray& message);
    /// No request in progress: nothing is being collected, answered, held back or written.
    bool isIdle() const;
    /// When the connection last became idle.
    std::chrono::steady_clock::time_point idleSince() const { return m_idleSince; }
    /// Closes an open connection at once; closed() is emitted before this returns.
    void close();

public slots:
    /// Reads what has arrived and hands on a request once it is complete.
    void readClient();

signals:
    /// A whole request, as received; the connection waits for respond().
    void requestReceived(kvHttpConnection* connection, const QByteArray& request);
    /// The request grew beyond the size limit; the connection waits for respondAndClose().
    void requestTooLarge(kvHttpConnection* connection);
    /// The peer went away (or the connection was given up); it can be deleted.
    void closed(kvHttpConnection* connection);

private slots:
    void onStepExpired();
    void onBytesWritten();
    void onWriteStalled();
    void onIdleExpired();

private:
    enum class State
    {
        Idle,        ///< between requests
        Collecting,  ///< part of a request has arrived
        Answering    ///< a request was handed on; its answer is awaited
    };

    void becomeIdle();
    void dispatch();
    bool hasUnreadBytes() const;
    void writeAnswer(const QByteArray& message);
    void finishSending();
    void discardInput();

    QTcpSocket* m_socket = nullptr;
    const kvServiceLimits& m_limits;
    const bool& m_paused;
    State m_state = State::Idle;
    bool m_closing = false;
    kvRequestFramer m_request;
    int m_emptyReads = 0;
    QTimer m_stepTimer;
    QTimer m_writeTimer;
    QTimer m_lingerTimer;  // bounds a closing connection's wait for the client to close
    QTimer m_idleTimer;
    std::chrono::steady_clock::time_point m_idleSince;
};
