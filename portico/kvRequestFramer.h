// Incremental framing of browser requests: finds the end of the header block and, for a body,
// follows its brace balance as bytes arrive, without rescanning; bytes after a complete request
// are kept as the start of the next one.
#pragma once

#include "kvHttpRequest.h"

#include <QByteArray>

/// Collects the bytes of one request at a time. White space before a request is skipped. The
/// header block ends at the first CR LF CR LF; a GET ends there. A body that begins (after white
/// space) with "{" is a JSON object and ends with the "}" that balances it. A POST waits for
/// that; a POST body that is not an object is complete once it holds more than white space and
/// as many "}" as "{", and then takes everything received. Other methods are not waited for: their body
/// is the object (or the part of one) that arrived with the header block, or nothing.
class kvRequestFramer
{
public:
    /// Adds received bytes; returns whether a request is now complete.
    bool append(const QByteArray& chunk);
    /// Whether a request is complete with the bytes received so far.
    bool isComplete() const;
    bool hasHeaderEnd() const { return m_headerEnd >= 0; }
    bool isEmpty() const { return m_bytes.isEmpty(); }
    /// Bytes held: the request being collected and any that followed it.
    qint64 size() const { return m_bytes.size(); }
    const QByteArray& bytes() const { return m_bytes; }
    /// Hands out the request: up to its end when it is complete, else everything received (a
    /// request given up waiting for). The bytes after it start the next request.
    QByteArray take();
    /// Drops everything held.
    void clear();

private:
    enum class Body
    {
        Unknown,  ///< nothing but white space so far
        Object,   ///< begins with "{"
        Other     ///< begins with anything else
    };

    void skipLeadingWhiteSpace();
    void scanBody();
    int requestEnd() const;

    QByteArray m_bytes;
    int m_headerEnd = -1;  // position after the header block, once found
    int m_scanned = 0;     // bytes already searched for the header end
    kvHttpRequest::Method m_method = kvHttpRequest::Method::Other;
    Body m_body = Body::Unknown;
    int m_bodyScanned = 0;  // position up to which the body was scanned
    qint64 m_balance = 0;   // "{" minus "}" in the body so far
    int m_objectEnd = -1;   // position after the brace that balances an object body
};
