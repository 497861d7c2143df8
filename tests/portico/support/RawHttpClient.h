// A browser connection on the byte level: sends exactly the bytes a test gives and reads back
// whole responses, so that the tests see portico's answers as they are on the wire.
#pragma once

#include <QByteArray>
#include <QMap>
#include <QTcpSocket>

#include <optional>

namespace porticotest
{
/// One response as received: head (up to the blank line), body (Content-Length bytes), raw.
struct HttpResponse
{
    QByteArray raw;
    QByteArray head;
    QByteArray body;
    QMap<QByteArray, QByteArray> headers;  ///< lower-case name -> value

    QByteArray header(const QByteArray& name) const { return headers.value(name.toLower()); }
};

class RawHttpClient
{
public:
    /// Connects to 127.0.0.1:port (waits on the event loop).
    explicit RawHttpClient(quint16 port);

    bool isConnected() const { return m_socket.state() == QAbstractSocket::ConnectedState; }
    void send(const QByteArray& bytes);
    /// Waits for one whole response; nothing when none came in time.
    std::optional<HttpResponse> awaitResponse(int timeoutMs = 10000);
    /// Waits until the peer closed the connection.
    bool awaitClosed(int timeoutMs = 10000);
    /// Bytes received and not yet taken as a response.
    QByteArray pending();

    /// Sends one request and waits for its response.
    std::optional<HttpResponse> exchange(const QByteArray& request, int timeoutMs = 10000);

private:
    std::optional<HttpResponse> takeResponse();

    QTcpSocket m_socket;
    QByteArray m_buffer;
};

/// A request with the usual lines: method, path, Host of this service, extra header lines
/// (each ending in CR LF) and body.
QByteArray httpRequest(const QByteArray& method, quint16 port, const QByteArray& extraHeaders = QByteArray(),
                       const QByteArray& body = QByteArray(), const QByteArray& path = "/");
} // namespace porticotest
