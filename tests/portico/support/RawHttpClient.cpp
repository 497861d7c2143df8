// A browser connection on the byte level: sends exactly the bytes a test gives and reads back
// whole responses, so that the tests see portico's answers as they are on the wire.
#include "RawHttpClient.h"

#include "PorticoTestSupport.h"

#include <QHostAddress>
#include <QList>

namespace porticotest
{
RawHttpClient::RawHttpClient(quint16 port)
{
    m_socket.connectToHost(QHostAddress(QHostAddress::LocalHost), port);
    // Waiting ends when the connection is made or has failed, within waitUntil's default timeout.
    // A failed connection leaves the socket unconnected.
    waitUntil([this] { return m_socket.state() == QAbstractSocket::ConnectedState
                              || m_socket.state() == QAbstractSocket::UnconnectedState; });
}

void RawHttpClient::send(const QByteArray& bytes)
{
    m_socket.write(bytes);
    m_socket.flush();
}

QByteArray RawHttpClient::pending()
{
    // Bytes are added to the buffer without consuming it, so a later takeResponse still sees them.
    m_buffer += m_socket.readAll();
    return m_buffer;
}

std::optional<HttpResponse> RawHttpClient::takeResponse()
{
    m_buffer += m_socket.readAll();
    const int headEnd = m_buffer.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return std::nullopt;
    HttpResponse response;
    // The head keeps the blank line that ends it; the body starts 4 bytes after the match.
    response.head = m_buffer.left(headEnd + 4);
    const QList<QByteArray> lines = response.head.split('\n');
    for (const QByteArray& line : lines)
    {
        const int colon = line.indexOf(':');
        if (colon > 0)
            response.headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
    }
    const int length = response.header("content-length").toInt();
    // For example, a 38-byte head with a Content-Length of 5 needs 43 buffered bytes before a
    // response is returned.
    if (m_buffer.size() < response.head.size() + length)
        return std::nullopt;
    response.body = m_buffer.mid(response.head.size(), length);
    response.raw = m_buffer.left(response.head.size() + length);
    // Only this response is removed, so bytes of a following response stay buffered for the next
    // call.
    m_buffer.remove(0, response.raw.size());
    return response;
}

std::optional<HttpResponse> RawHttpClient::awaitResponse(int timeoutMs)
{
    std::optional<HttpResponse> response;
    waitUntil([&] {
        // Each poll reads what has arrived and tries again, so the first complete response ends
        // the wait.
        response = takeResponse();
        return response.has_value();
    }, timeoutMs);
    return response;
}

bool RawHttpClient::awaitClosed(int timeoutMs)
{
    return waitUntil([this] {
        // Data that arrives before the close is kept, so pending() can still show it.
        m_buffer += m_socket.readAll();
        return m_socket.state() == QAbstractSocket::UnconnectedState;
    }, timeoutMs);
}

std::optional<HttpResponse> RawHttpClient::exchange(const QByteArray& request, int timeoutMs)
{
    send(request);
    return awaitResponse(timeoutMs);
}

QByteArray httpRequest(const QByteArray& method, quint16 port, const QByteArray& extraHeaders, const QByteArray& body,
                       const QByteArray& path)
{
    // Each line in extraHeaders must already end in "\r\n", because it is appended directly before
    // the blank line.
    QByteArray request = method + ' ' + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) + "\r\n";
    request += extraHeaders;
    if (!body.isEmpty())
        request += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    request += "\r\n";
    request += body;
    return request;
}
} // namespace porticotest
