// The authentication link: at service start portico answers the script server's challenge with
// a digest that proves it is the host's own bridge; the connection then stays open.
#pragma once

#include "kvServiceSettings.h"

#include <QObject>
#include <QTcpSocket>
#include <QTimer>

/// Runs the challenge and answer exchange without blocking. Every wait is bounded; an expired
/// wait counts as a closed connection, and no outcome stops the start-up.
class kvAuthClient : public QObject
{
    Q_OBJECT

public:
    /// Takes the authentication port, text and limits from the process-wide settings.
    explicit kvAuthClient(QObject* parent = nullptr);
    ~kvAuthClient() override;

    /// Connects, reads the challenge, sends the answer and reads the verdict; emits finished().
    void authenticate();
    /// MD5 of the authentication text followed by the challenge bytes (each one Latin-1
    /// character), encoded as UTF-8: 16 raw bytes.
    static QByteArray computeAnswer(const QString& authText, const QByteArray& challenge);
    /// The answer to the challenge in the buffer.
    QByteArray computeAnswer() const;
    /// The bytes most recently read: the challenge, then the verdict.
    const QByteArray& buffer() const { return m_buffer; }
    bool isFinished() const { return m_step == Step::Done; }

signals:
    /// The exchange is over, whatever its outcome.
    void finished();

private slots:
    void onReadyRead();
    void onConnectionLost();
    void onWaitExpired();
    void onBytesWritten();

private:
    enum class Step
    {
        Idle,
        Challenge,  ///< connecting, then waiting for the challenge
        Answer,     ///< the answer is being written
        Verdict,    ///< waiting for the verdict
        Done
    };

    void connectToAuthServer();
    void readData();
    void sendAnswer(const QByteArray& answer);
    void awaitVerdict();
    void finish();
    void dropConnection();

    QTcpSocket m_socket;
    QByteArray m_buffer;
    QString m_authText;
    quint16 m_port = 0;
    kvServiceLimits m_limits;
    Step m_step = Step::Idle;
    QTimer m_waitTimer;
};
