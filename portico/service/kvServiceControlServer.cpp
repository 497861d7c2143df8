// The running service's end of the control socket: "-terminate", "-pause", "-resume" and
// "-command" from another invocation of the program arrive here.
#include "kvServiceControlServer.h"

#include "kvServiceUnit.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <unistd.h>

namespace
{
// Longest request line read; a client that sends more than this without a newline is dropped.
constexpr int kRequestLimit = 256;
constexpr int kRequestTimeoutMs = 5000;
} // namespace

kvServiceControlServer::kvServiceControlServer(const QString& serviceName, Handler handler, QObject* parent)
    : QObject(parent)
    , m_path(socketPath(serviceName))
    , m_handler(std::move(handler))
{
}

// The override comes first, then /run for root or XDG_RUNTIME_DIR for other users, then the
// temporary folder. The file is named after the systemd name, so "My Service" gives
// my-service.control.
QString kvServiceControlServer::socketPath(const QString& serviceName)
{
    QString folder = qEnvironmentVariable("PORTICO_RUNTIME_DIR");
    if (folder.isEmpty())
        folder = ::geteuid() == 0 ? QStringLiteral("/run") : qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return QDir(folder).filePath(kvServiceUnit::systemName(serviceName) + QStringLiteral(".control"));
}

bool kvServiceControlServer::listen(QString* reason)
{
    // An existing file is only in the way when nothing answers on it; one that answers means a
    // live instance, which must not be cut off.
    if (QFile::exists(m_path))
    {
        QLocalSocket probe;
        probe.connectToServer(m_path);
        // The wait of zero only checks and never blocks startup.
        if (probe.state() == QLocalSocket::ConnectedState || probe.waitForConnected(0))
        {
            *reason = QStringLiteral("Another instance holds the control socket %1").arg(m_path);
            return false;
        }
        QLocalServer::removeServer(m_path);  // left behind by an instance that did not stop cleanly
    }
    m_server = new QLocalServer(this);
    // Restricts the socket file to the owning user.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &kvServiceControlServer::onNewConnection);
    if (!m_server->listen(m_path))
    {
        *reason = QStringLiteral("Cannot create the control socket %1: %2").arg(m_path, m_server->errorString());
        return false;
    }
    return true;
}

void kvServiceControlServer::onNewConnection()
{
    // Drains every pending connection, since one newConnection signal may stand for several.
    while (QLocalSocket* socket = m_server->nextPendingConnection())
        serve(socket);
}

void kvServiceControlServer::serve(QLocalSocket* socket)
{
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    // A client that never finishes its line is dropped after a while.
    QTimer::singleShot(kRequestTimeoutMs, socket, [socket] { socket->abort(); });
    // Waits for a whole line. The handler runs once per connection, then the reply is flushed and
    // the connection closed; the disconnected signal then deletes the socket, and its timeout
    // timer with it.
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
        if (!socket->canReadLine())
        {
            if (socket->bytesAvailable() > kRequestLimit)
                socket->abort();
            return;
        }
        const QByteArray request = socket->readLine(kRequestLimit).trimmed();
        socket->write(m_handler(request) + '\n');
        socket->flush();
        socket->disconnectFromServer();
    });
}
