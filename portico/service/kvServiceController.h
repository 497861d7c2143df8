// The controlling end of the service: "-terminate", "-pause", "-resume", "-command" and the
// running check of "-version" reach a running instance through its control socket.
#pragma once

#include <QByteArray>
#include <QString>

/// Sends one request line to the running instance and waits a bounded time for its reply.
class kvServiceController
{
public:
    explicit kvServiceController(const QString& serviceName);

    /// Whether an instance answers on the control socket.
    bool isRunning() const;
    bool terminate() const;
    bool pause() const;
    bool resume() const;
    bool sendCommand(int code) const;
    /// Sends a request and returns the reply line, or nothing when no instance answered.
    QByteArray request(const QByteArray& line) const;

private:
    QString m_serviceName;
};
