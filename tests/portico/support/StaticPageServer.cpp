// A minimal web server on 127.0.0.1 that serves one page for every request: the "other local
// origin" a browser test loads an untrusted page from.
#include "StaticPageServer.h"

#include <QHostAddress>
#include <QTcpSocket>

namespace porticotest
{
// Only connects the handler; no peer is accepted until listen() succeeds.
StaticPageServer::StaticPageServer(const QByteArray& html, QObject* parent)
    : QObject(parent)
    , m_html(html)
{
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        // One newConnection signal can stand for several queued peers, so the loop drains them
        // all.
        while (QTcpSocket* peer = m_server.nextPendingConnection())
        {
            // Parenting to the server object deletes any peer still open along with it, and a peer
            // that disconnects deletes itself sooner.
            peer->setParent(this);
            connect(peer, &QTcpSocket::disconnected, peer, &QObject::deleteLater);
            connect(peer, &QTcpSocket::readyRead, peer, [this, peer] {
                // A request head can arrive in pieces, so the bytes so far are kept on the socket
                // itself until the blank line that ends the head shows up.
                QByteArray request = peer->property("request").toByteArray() + peer->readAll();
                peer->setProperty("request", request);
                if (!request.contains("\r\n\r\n"))
                    return;
                // Cleared before answering so a further request on the same connection is gathered
                // from an empty start.
                peer->setProperty("request", QByteArray());
                // The browser's favicon fetch gets an empty 404 rather than a second copy of the
                // page.
                const bool favicon = request.startsWith("GET /favicon");
                const QByteArray body = favicon ? QByteArray() : m_html;
                peer->write("HTTP/1.1 " + QByteArray(favicon ? "404 Not Found" : "200 OK")
                            + "\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: "
                            + QByteArray::number(body.size()) + "\r\n\r\n" + body);
                peer->flush();
            });
        }
    });
}

bool StaticPageServer::listen()
{
    // Port 0 lets the system pick a free port; port() reads back which one it chose.
    return m_server.listen(QHostAddress(QHostAddress::LocalHost), 0);
}
} // namespace porticotest
