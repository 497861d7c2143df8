// One HTTP request as portico frames it: its kind, header block, body and the header values the
// front end looks at.
#include "kvHttpRequest.h"

#include <QStringList>

#include <algorithm>
#include <cstring>

namespace
{
// The four bytes that end a header block; headerEnd() returns the position just after them.
const char kHeaderEnd[] = "\r\n\r\n";

bool isPathSeparator(char c)
{
    return c == ' ' || c == '\r' || c == '\n';
}
} // namespace

kvHttpRequest::Method kvHttpRequest::methodOf(const QByteArray& bytes)
{
    if (bytes.startsWith("POST"))
        return Method::Post;
    if (bytes.startsWith("GET"))
        return Method::Get;
    return Method::Other;
}

// For example, with "GET / HTTP/1.1\r\n\r\n", indexOf finds the marker at 14 and 18 is returned,
// which equals the size, so the body is empty.
int kvHttpRequest::headerEnd(const QByteArray& bytes, int from)
{
    const int at = bytes.indexOf(kHeaderEnd, from);
    return at < 0 ? -1 : at + int(std::strlen(kHeaderEnd));
}

// For example, {"a":{}} gives +1, +1, -1, -1, which balances to 0.
qint64 kvHttpRequest::braceBalance(const char* data, qint64 size)
{
    qint64 balance = 0;
    for (qint64 i = 0; i < size; ++i)
    {
        if (data[i] == '{')
            ++balance;
        else if (data[i] == '}')
            --balance;
    }
    return balance;
}

bool kvHttpRequest::isBalanced(const QByteArray& bytes)
{
    return braceBalance(bytes.constData(), bytes.size()) == 0;
}

// m_bytes is declared before m_headerEnd, so it has already been moved in when headerEnd() reads
// it.
kvHttpRequest::kvHttpRequest(QByteArray bytes)
    : m_bytes(std::move(bytes))
    , m_headerEnd(headerEnd(m_bytes))
{
    parseHeaders();
}

QByteArray kvHttpRequest::body() const
{
    return m_headerEnd < 0 ? QByteArray() : m_bytes.mid(m_headerEnd);
}

// When there is no header end, the whole request is parsed as headers. Each line is split at its
// first colon, so "Host: localhost:8080" keeps "localhost:8080". QMap::insert replaces any earlier
// value, so a repeated name keeps its last value.
void kvHttpRequest::parseHeaders()
{
    const QByteArray block = m_headerEnd < 0 ? m_bytes : m_bytes.left(m_headerEnd);
    const QStringList lines = QString::fromLatin1(block).trimmed().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (QString line : lines)
    {
        line.remove(QLatin1Char('\r'));
        const int colon = line.indexOf(QLatin1Char(':'));
        if (colon < 0)
            continue;  // the request line, as a rule
        m_headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
    }
}

bool kvHttpRequest::hasHeader(const QString& name) const
{
    return m_headers.contains(name.toLower());
}

QString kvHttpRequest::header(const QString& name) const
{
    return m_headers.value(name.toLower());
}

bool kvHttpRequest::keepAlive() const
{
    return header(QStringLiteral("connection")).toLower() == QLatin1String("keep-alive");
}

bool kvHttpRequest::isPreflight() const
{
    return header(QStringLiteral("access-control-request-method")) == QLatin1String("POST");
}

QString kvHttpRequest::requestedHeaders() const
{
    return header(QStringLiteral("access-control-request-headers"));
}

QString kvHttpRequest::origin() const
{
    return header(QStringLiteral("origin"));
}

// For example, with port 8080, "LOCALHOST:8080" is lowercased to "localhost:8080" and matches. A
// bare "localhost" matches only when the port is 80.
bool kvHttpRequest::namesThisHost(quint16 port, const QString& hostName) const
{
    if (!hasHeader(QStringLiteral("host")))
        return false;
    const QString host = header(QStringLiteral("host")).toLower();
    QStringList names{QStringLiteral("127.0.0.1"), QStringLiteral("localhost")};
    if (!hostName.isEmpty())
        names << hostName.toLower();
    const QString withPort = QLatin1Char(':') + QString::number(port);
    // Browsers leave the default port out of the Host header.
    return std::any_of(names.cbegin(), names.cend(), [&](const QString& name) {
        return host == name + withPort || (port == 80 && host == name);
    });
}

// For example, "GET /index.html HTTP/1.1" stops at 3, skips the space and returns "/index.html".
// Nothing is returned only when no separator occurs at all; a request that ends in separators
// gives an empty path.
std::optional<QString> kvHttpRequest::getPath() const
{
    const char* data = m_bytes.constData();
    const int size = m_bytes.size();
    int at = 0;
    while (at < size && !isPathSeparator(data[at]))
        ++at;
    if (at == size)
        return std::nullopt;
    while (at < size && isPathSeparator(data[at]))
        ++at;
    const int start = at;
    while (at < size && !isPathSeparator(data[at]))
        ++at;
    return QString::fromLatin1(data + start, at - start);
}
