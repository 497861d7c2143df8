// Incremental framing of one browser request: finds the end of the header block and, for a
// POST, follows the brace balance of the body as bytes arrive, without rescanning.
#pragma once

#include <QByteArray>

/// Collects the bytes of one request. A request is complete when its header block has ended
/// and, for a POST, its body is not empty and holds as many "}" as "{".
class kvRequestFramer
{
public:
    /// Adds received bytes; returns whether the request is now complete.
    bool append(const QByteArray& chunk);
    /// Whether the request would be complete with the bytes received so far.
    bool isComplete() const;
    bool hasHeaderEnd() const { return m_headerEnd >= 0; }
    bool isEmpty() const { return m_bytes.isEmpty(); }
    qint64 size() const { return m_bytes.size(); }
    const QByteArray& bytes() const { return m_bytes; }
    /// Hands out the bytes received so far and starts a new request.
    QByteArray take();

private:
    QByteArray m_bytes;
    int m_headerEnd = -1;  // position after the header block, once found
    int m_scanned = 0;     // bytes already searched for the header end
    bool m_isPost = false;
    qint64 m_balance = 0;  // "{" minus "}" in the body so far
};
