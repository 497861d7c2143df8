// Incremental framing of browser requests: finds the end of the header block and, for a body,
// follows its brace balance as bytes arrive, without rescanning; bytes after a complete request
// are kept as the start of the next one.
#include "kvRequestFramer.h"

#include <algorithm>
#include <utility>

namespace
{
bool isWhiteSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
} // namespace

bool kvRequestFramer::append(const QByteArray& chunk)
{
    m_bytes += chunk;
    if (m_headerEnd < 0)
    {
        skipLeadingWhiteSpace();
        // Only the new bytes, and the three before them, can complete a header end.
        m_headerEnd = kvHttpRequest::headerEnd(m_bytes, std::max(0, m_scanned - 3));
        m_scanned = m_bytes.size();
        if (m_headerEnd < 0)
            return false;
        m_method = kvHttpRequest::methodOf(m_bytes);
        m_bodyScanned = m_headerEnd;
    }
    if (m_method != kvHttpRequest::Method::Get)
        scanBody();
    return isComplete();
}

void kvRequestFramer::skipLeadingWhiteSpace()
{
    // Empty lines between requests are allowed; only an incomplete request can start with them.
    int count = 0;
    while (count < m_bytes.size() && isWhiteSpace(m_bytes.at(count)))
        ++count;
    if (count == 0)
        return;
    m_bytes.remove(0, count);
    m_scanned = std::max(0, m_scanned - count);
}

void kvRequestFramer::scanBody()
{
    const char* data = m_bytes.constData();
    for (; m_bodyScanned < m_bytes.size() && m_objectEnd < 0; ++m_bodyScanned)
    {
        const char c = data[m_bodyScanned];
        if (m_body == Body::Unknown && !isWhiteSpace(c))
            m_body = c == '{' ? Body::Object : Body::Other;
        if (c == '{')
            ++m_balance;
        else if (c == '}' && --m_balance == 0 && m_body == Body::Object)
            m_objectEnd = m_bodyScanned + 1;
    }
}

bool kvRequestFramer::isComplete() const
{
    if (m_headerEnd < 0)
        return false;
    if (m_method != kvHttpRequest::Method::Post || m_objectEnd >= 0)
        return true;
    // White space alone is not a body yet: an object may follow in the next read.
    return m_body == Body::Other && m_balance == 0;
}

int kvRequestFramer::requestEnd() const
{
    if (m_headerEnd < 0)
        return m_bytes.size();
    if (m_method == kvHttpRequest::Method::Get)
        return m_headerEnd;
    if (m_objectEnd >= 0)
        return m_objectEnd;
    if (m_method != kvHttpRequest::Method::Post && m_body != Body::Object)
        return m_headerEnd;
    return m_bytes.size();
}

QByteArray kvRequestFramer::take()
{
    const int end = requestEnd();
    QByteArray request = m_bytes.left(end);
    QByteArray rest = m_bytes.mid(end);
    clear();
    if (!rest.isEmpty())
        append(rest);
    return request;
}

void kvRequestFramer::clear()
{
    m_bytes.clear();
    m_headerEnd = -1;
    m_scanned = 0;
    m_method = kvHttpRequest::Method::Other;
    m_body = Body::Unknown;
    m_bodyScanned = 0;
    m_balance = 0;
    m_objectEnd = -1;
}
