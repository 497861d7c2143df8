// The controlling end of the service: "-terminate", "-pause", "-resume", "-command" and the
// running check of "-version" reach a running instance through its control socket.
#include "kvServiceController.h"

#include "kvServiceControlServer.h"

#include <QLocalSocket>

namespace
{
// This is a one-shot command-line client, so it may wait; every wait is bounded.
constexpr int kConnectTimeoutMs = 2000;
constexpr int kReplyTimeoutMs = 5000;
const QByteArray kOk = QByteArrayLiteral("ok");
} // namespace

kvServiceController::kvServiceController(const QString& serviceName)
    : m_serviceName(serviceName)
{
}

QByteArray kvServiceController::request(const QByteArray& line) const
{
    QLocalSocket socket;
    socket.connectToServer(kvServiceControlServer::socketPath(m_serviceName));
    if (!socket.waitForConnected(kConnectTimeoutMs))
        return QByteArray();
    socket.write(line + '\n');
    if (!socket.waitForBytesWritten(kConnectTimeoutMs))
        return QByteArray();
    while (!socket.canReadLine())
    {
        if (!socket.waitForReadyRead(kReplyTimeoutMs))
            return QByteArray();
    }
    return socket.readLine().trimmed();
}

bool kvServiceController::isRunning() const
{
    return !request(QByteArrayLiteral("status")).isEmpty();
}

bool kvServiceController::terminate() const
{
    return request(QByteArrayLiteral("terminate")) == kOk;
}

bool kvServiceController::pause() const
{
    return request(QByteArrayLiteral("pause")) == kOk;
}

bool kvServiceController::resume() const
{
    return request(QByteArrayLiteral("resume")) == kOk;
}

bool kvServiceController::sendCommand(int code) const
{
    return request(QByteArrayLiteral("command ") + QByteArray::number(code)) == kOk;
}
