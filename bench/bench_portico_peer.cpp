// Stand-in script server for the portico benchmarks: echoes each command, both as the raw
// brace-framed exchange portico speaks and as HTTP for a reverse proxy (nginx) in front of it.
//   bench_portico_peer PORT   listens on 127.0.0.1:PORT (0: any), prints "port N", runs until killed
#include <QCoreApplication>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <cstdio>

namespace
{
// Length of the first complete command: up to the brace that balances the first "{".
int rawCommandLength(const QByteArray& bytes)
{
    int depth = 0;
    for (int i = 0; i < bytes.size(); ++i)
    {
        if (bytes[i] == '{')
            ++depth;
        else if (bytes[i] == '}' && --depth == 0)
            return i + 1;
    }
    return 0;
}

// Length of the first complete HTTP request (header block plus Content-Length body).
int httpRequestLength(const QByteArray& bytes)
{
    const int headEnd = bytes.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return 0;
    const QByteArray head = bytes.left(headEnd).toLower();
    int length = 0;
    const int at = head.indexOf("content-length:");
    if (at >= 0)
        length = head.mid(at + 15, head.indexOf('\r', at) - at - 15).trimmed().toInt();
    const int total = headEnd + 4 + length;
    return bytes.size() >= total ? total : 0;
}

void serve(QTcpSocket* peer, QByteArray& pending)
{
    QByteArray out;
    for (;;)
    {
        const bool http = pending.startsWith("POST ") || pending.startsWith("GET ");
        const int length = http ? httpRequestLength(pending) : rawCommandLength(pending);
        if (length == 0)
            break;
        if (http)
        {
            const int bodyStart = pending.indexOf("\r\n\r\n") + 4;
            const QByteArray body = pending.mid(bodyStart, length - bodyStart);
            out += "HTTP/1.1 200 OK\r\nContent-Type: text/json\r\nContent-Length: " + QByteArray::number(body.size())
                + "\r\n\r\n" + body;
        }
        else
        {
            out += pending.left(length);
        }
        pending.remove(0, length);
    }
    if (!out.isEmpty())
        peer->write(out);
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc != 2)
    {
        std::fputs("usage: bench_portico_peer PORT (a stand-in script server for bench/portico_wrk.sh)\n", stderr);
        return 0;
    }
    QTcpServer server;
    if (!server.listen(QHostAddress(QHostAddress::LocalHost), quint16(QByteArray(argv[1]).toUInt())))
        return 1;
    QObject::connect(&server, &QTcpServer::newConnection, [&server] {
        while (QTcpSocket* peer = server.nextPendingConnection())
        {
            peer->setSocketOption(QAbstractSocket::LowDelayOption, 1);
            auto* pending = new QByteArray;
            QObject::connect(peer, &QTcpSocket::readyRead, peer, [peer, pending] {
                *pending += peer->readAll();
                serve(peer, *pending);
            });
            QObject::connect(peer, &QTcpSocket::disconnected, peer, [peer, pending] {
                delete pending;
                peer->deleteLater();
            });
        }
    });
    std::printf("port %u\n", unsigned(server.serverPort()));
    std::fflush(stdout);
    return application.exec();
}
