// Incremental framing of one browser request: finds the end of the header block and, for a
// POST, follows the brace balance of the body as bytes arrive, without rescanning.
#include "kvRequestFramer.h"

#include "kvHttpRequest.h"

#include <algorithm>
#include <utility>

bool kvRequestFramer::append(const QByteArray& chunk)
{
    const int previousSize = m_bytes.size();
    m_bytes += chunk;
    if (m_headerEnd < 0)
    {
        // Only the new bytes, and the three before them, can complete a header end.
        m_headerEnd = kvHttpRequest::headerEnd(m_bytes, std::max(0, m_scanned - 3));
        m_scanned = m_bytes.size();
        if (m_headerEnd < 0)
            return false;
        m_isPost = kvHttpRequest::methodOf(m_bytes) == kvHttpRequest::Method::Post;
        m_balance = kvHttpRequest::braceBalance(m_bytes.constData() + m_headerEnd, m_bytes.size() - m_headerEnd);
    }
    else if (m_isPost)
    {
        m_balance += kvHttpRequest::braceBalance(m_bytes.constData() + previousSize, chunk.size());
    }
    return isComplete();
}

bool kvRequestFramer::isComplete() const
{
    if (m_headerEnd < 0)
        return false;
    return !m_isPost || (m_bytes.size() > m_headerEnd && m_balance == 0);
}

QByteArray kvRequestFramer::take()
{
    m_headerEnd = -1;
    m_scanned = 0;
    m_isPost = false;
    m_balance = 0;
    return std::exchange(m_bytes, QByteArray());
}
