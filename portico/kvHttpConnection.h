// One accepted browser connection: collects one request at a time without blocking and writes
// each answer in one piece.
#pragma once

#include "kvRequestFramer.h"
#include "kvServiceSettings.h"

#include <QByteArray>
#include <QObject>
#include <QTimer>

class QTcpSocket;

/// Frames requests as the received bytes show them (kvRequestFramer): the header block ends at
/// the first CR LF CR LF; a POST body is complete once its braces balance. Requests sent one
/// after another without waiting are answered one at a time, in order. Every wait for more
/// bytes is a timer step; a request that stops growing is taken as it is after the allowed
/// number of empty steps.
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

private:
    enum class State
    {
        Idle,        ///< between requests
        Collecting,  ///< part of a request has arrived
        Answering    ///< a request was handed on; its answer is awaited
    };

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
};
