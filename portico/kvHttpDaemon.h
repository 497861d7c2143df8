// The HTTP server of portico: accepts browser connections on 127.0.0.1, serves static files,
// answers CORS preflights and forwards commands to the script server through the command link.
#pragma once

#include "kvServiceSettings.h"

#include <QTcpServer>

class kvHttpConnection;
class kvHttpRequest;
class kvTcpClient;

/// Everything runs on the application thread without blocking: while a command waits for the
/// script server, other connections are still read and answered, and commands reach the script
/// server one at a time in arrival order. At the connection limit a new connection replaces the
/// longest-idle one, and is closed at once only when none is idle.
class kvHttpDaemon : public QTcpServer
{
    Q_OBJECT

public:
    /// Reads its directories, trusted sites, dump file and limits from the process-wide settings.
    explicit kvHttpDaemon(QObject* parent);
    ~kvHttpDaemon() override;

    /// While paused, new connections are closed at once and no new request is read.
    void setPaused(bool paused);
    bool isPaused() const { return m_paused; }
    /// The command link to the script server, created on first use and kept.
    kvTcpClient* link();
    /// Browser connections currently open.
    int connectionCount() const { return m_connectionCount; }

protected:
    void incomingConnection(qintptr descriptor) override;

private slots:
    void handleRequest(kvHttpConnection* connection, const QByteArray& bytes);
    void refuseTooLarge(kvHttpConnection* connection);
    void discardClient(kvHttpConnection* connection);

private:
    /// Closes the connection that has been idle the longest; false when none is idle.
    bool closeLongestIdle();
    void processGet(kvHttpConnection* connection, const kvHttpRequest& request);
    void processPost(kvHttpConnection* connection, const kvHttpRequest& request);
    void forwardCommand(kvHttpConnection* connection, const QByteArray& body, bool keepAlive);
    void writeClient(kvHttpConnection* connection, const QByteArray& data, bool keepAlive, bool allowPostFlag = false,
                     const QString* allowHeaders = nullptr);
    void writeClientError(kvHttpConnection* connection, bool keepAlive, const QString& errType, const QString& errStr);

    kvServiceSettings& m_settings;
    kvServiceLimits m_limits;
    bool m_paused = false;
    kvTcpClient* m_link = nullptr;
    int m_connectionCount = 0;
};
