// The HTTP server of portico: accepts browser connections on 127.0.0.1, serves static files,
// answers CORS preflights and forwards commands to the script server through the command link.
#include "kvHttpDaemon.h"

#include "kvEventLog.h"
#include "kvHttpConnection.h"
#include "kvHttpRequest.h"
#include "kvHttpResponse.h"
#include "kvTcpClient.h"

#include <QPointer>

#include <unistd.h>

namespace
{
// Error type shared by every refusal the daemon makes on its own: a foreign Host, an untrusted
// origin, an empty command body and an oversized request.
const QString kDataError = QStringLiteral("kvHTTPDataError");
} // namespace

// Each connection keeps references to m_limits and m_paused, so it always sees the daemon's own
// pause state and limits rather than a copy.
kvHttpDaemon::kvHttpDaemon(QObject* parent)
    : QTcpServer(parent)
    , m_settings(*kvServiceSettings::instance())
    , m_limits(m_settings.limits)
{
}

kvHttpDaemon::~kvHttpDaemon() = default;

// Connections read m_paused through their reference, so the new state takes effect at once. On
// resume, each direct-child connection gets a queued readClient(), because bytes that were already
// buffered while paused raise no further readyRead.
void kvHttpDaemon::setPaused(bool paused)
{
    m_paused = paused;
    if (paused)
        return;
    // Requests that arrived while paused are in the sockets already and signal nothing more.
    for (kvHttpConnection* connection : findChildren<kvHttpConnection*>(QString(), Qt::FindDirectChildrenOnly))
        QMetaObject::invokeMethod(connection, &kvHttpConnection::readClient, Qt::QueuedConnection);
}

// The client is parented to the daemon, so it lives as long as the daemon does.
kvTcpClient* kvHttpDaemon::link()
{
    if (!m_link)
        m_link = new kvTcpClient(this);
    return m_link;
}

// The checks run in order: while paused, every connection is refused; otherwise, at the limit, one
// idle connection is closed first. close() emits closed() before it returns, and discardClient()
// then lowers the count. For example, with a limit of 8 and 8 open, one of them idle, the count
// drops to 7 and the new connection makes it 8 again. A refused descriptor is owned by no socket,
// so it is closed here directly.
void kvHttpDaemon::incomingConnection(qintptr descriptor)
{
    // At the limit an idle connection makes room: otherwise anyone holding idle connections
    // could lock every browser out.
    if (m_paused || (m_connectionCount >= m_limits.maxConnections && !closeLongestIdle()))
    {
        ::close(int(descriptor));
        return;
    }
    auto* connection = new kvHttpConnection(descriptor, m_limits, m_paused, this);
    // If the socket could not take over the descriptor, the connection is deleted before its
    // signals are connected or it is counted, and the descriptor is closed by hand.
    if (!connection->isValid())
    {
        delete connection;
        ::close(int(descriptor));
        return;
    }
    ++m_connectionCount;
    connect(connection, &kvHttpConnection::requestReceived, this, &kvHttpDaemon::handleRequest);
    connect(connection, &kvHttpConnection::requestTooLarge, this, &kvHttpDaemon::refuseTooLarge);
    connect(connection, &kvHttpConnection::closed, this, &kvHttpDaemon::discardClient);
    kvEventLog::write(QStringLiteral("New Connection"), kvEventLog::Success);
}

// Only direct children that report isIdle() are candidates, so a connection that is collecting,
// answering, holding unread bytes or still writing is never chosen. The earliest idleSince() wins,
// and on a tie the first one found is kept.
bool kvHttpDaemon::closeLongestIdle()
{
    kvHttpConnection* longest = nullptr;
    for (kvHttpConnection* connection : findChildren<kvHttpConnection*>(QString(), Qt::FindDirectChildrenOnly))
        if (connection->isIdle() && (!longest || connection->idleSince() < longest->idleSince()))
            longest = connection;
    if (!longest)
        return false;
    longest->close();
    return true;
}

// Disconnecting every link from the connection to the daemon stops any later signal from reaching
// the handlers after the count has already been lowered.
void kvHttpDaemon::discardClient(kvHttpConnection* connection)
{
    --m_connectionCount;
    connection->disconnect(this);
    // Deferred: the connection is still inside its socket's signal.
    connection->deleteLater();
    kvEventLog::write(QStringLiteral("Connection closed"), kvEventLog::Success);
}

// Anything that is not GET takes the POST path, including OPTIONS, so CORS preflights are handled
// in processPost().
void kvHttpDaemon::handleRequest(kvHttpConnection* connection, const QByteArray& bytes)
{
    const kvHttpRequest request(bytes);
    if (request.method() == kvHttpRequest::Method::Get)
        processGet(connection, request);
    else
        processPost(connection, request);
}

// The answer carries "Connection: close", and the connection closes once it has been sent.
void kvHttpDaemon::refuseTooLarge(kvHttpConnection* connection)
{
    const QByteArray body = kvHttpResponse::errorBody(kDataError, QStringLiteral("Request too large"));
    connection->respondAndClose(kvHttpResponse::json(body, false));
}

// A GET for a foreign host gets an empty HTML page rather than an error. A request with no path
// gets no answer at all, and the connection moves on to its next request.
void kvHttpDaemon::processGet(kvHttpConnection* connection, const kvHttpRequest& request)
{
    if (!request.namesThisHost(serverPort(), m_settings.httpHost))
    {
        connection->respond(kvHttpResponse::staticFile(QByteArray(), false));
        return;
    }
    const std::optional<QString> path = request.getPath();
    if (!path)
    {
        connection->dropRequest();
        return;
    }
    // The file text is encoded as UTF-8 before it is framed, so Content-Length counts bytes, not
    // characters.
    const QByteArray content = m_settings.readStaticFile(*path).toUtf8();
    connection->respond(kvHttpResponse::staticFile(content, kvHttpResponse::isJavascriptPath(*path)));
}

// Checks run in this order: Host, then Origin, then preflight, then empty body. A preflight is
// therefore answered only for a trusted origin, and it echoes back the requested headers with POST
// allowed.
void kvHttpDaemon::processPost(kvHttpConnection* connection, const kvHttpRequest& request)
{
    const bool keepAlive = request.keepAlive();
    if (!request.namesThisHost(serverPort(), m_settings.httpHost))
    {
        writeClientError(connection, keepAlive, kDataError,
                         QStringLiteral("Request for an untrusted host: ") + request.header(QStringLiteral("host")));
        return;
    }
    QString origin = request.origin();
    if (!m_settings.isTrustedSite(origin))
    {
        writeClientError(connection, keepAlive, kDataError, QStringLiteral("Accessed from untrusted Site: ") + origin);
        return;
    }
    if (request.isPreflight())
    {
        const QString allowHeaders = request.requestedHeaders();
        writeClient(connection, QByteArray(), keepAlive, true, &allowHeaders);
        return;
    }
    const QByteArray body = request.body();
    if (body.isEmpty())
    {
        writeClientError(connection, keepAlive, kDataError, QStringLiteral("NULL data"));
        return;
    }
    forwardCommand(connection, body, keepAlive);
}

// The QPointer becomes null once discardClient() has deleted the connection, so an answer that
// arrives after the browser has left is dropped instead of being written to a destroyed object.
void kvHttpDaemon::forwardCommand(kvHttpConnection* connection, const QByteArray& body, bool keepAlive)
{
    // The browser may leave while its command waits; its answer is then dropped.
    const QPointer<kvHttpConnection> target(connection);
    kvTcpClient::Command command;
    command.body = body;
    command.sending = [this, body] {
        if (m_settings.isDumping())
            m_settings.writeDebugDump(QStringLiteral("ToServer"), QString::fromLatin1(body));
    };
    command.answered = [this, target, keepAlive](const QByteArray& answer) {
        if (target)
            writeClient(target, answer, keepAlive);
    };
    command.unreachable = [this, target, keepAlive] {
        if (target)
            writeClientError(target, keepAlive, QStringLiteral("kvJServerError"),
                             QStringLiteral("jsServer connection Failed"));
    };
    link()->submit(std::move(command));
}

// The dump is written after respond(), and it records the whole framed message, not only the body.
void kvHttpDaemon::writeClient(kvHttpConnection* connection, const QByteArray& data, bool keepAlive,
                               bool allowPostFlag, const QString* allowHeaders)
{
    const QByteArray message = kvHttpResponse::json(data, keepAlive, allowPostFlag, allowHeaders);
    connection->respond(message);
    if (m_settings.isDumping())
        m_settings.writeDebugDump(QStringLiteral("ToBrowser"), QString::fromLatin1(message));
}

void kvHttpDaemon::writeClientError(kvHttpConnection* connection, bool keepAlive, const QString& errType,
                                    const QString& errStr)
{
    writeClient(connection, kvHttpResponse::errorBody(errType, errStr), keepAlive);
}
