// The running service's end of the control socket: "-terminate", "-pause", "-resume" and
// "-command" from another invocation of the program arrive here.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

class QLocalServer;
class QLocalSocket;

/// A local socket named after the service, open to the service's own user only. Each
/// connection carries one request line and gets one reply line.
class kvServiceControlServer : public QObject
{
    Q_OBJECT

public:
    using Handler = std::function<QByteArray(const QByteArray& request)>;

    kvServiceControlServer(const QString& serviceName, Handler handler, QObject* parent = nullptr);

    /// Path of the control socket: in PORTICO_RUNTIME_DIR when set, else /run for root and
    /// XDG_RUNTIME_DIR (or the temporary folder) for other users.
    static QString socketPath(const QString& serviceName);
    /// Starts listening; false (with a reason) when another instance holds the socket or it
    /// cannot be created.
    bool listen(QString* reason);

private slots:
    void onNewConnection();

private:
    void serve(QLocalSocket* socket);

    QString m_path;
    Handler m_handler;
    QLocalServer* m_server = nullptr;
};
