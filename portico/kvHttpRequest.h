// One HTTP request as portico frames it: its kind, header block, body and the header values the
// front end looks at.
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

#include <optional>

/// A received request. Framing follows the received bytes, not Content-Length: the header block
/// ends at the first CR LF CR LF and everything after it is the body.
class kvHttpRequest
{
public:
    enum class Method
    {
        Get,   ///< the bytes begin with "GET"
        Post,  ///< the bytes begin with "POST"
        Other  ///< anything else (OPTIONS and unknown methods are handled like commands)
    };

    /// Kind of request the bytes begin with (exact, upper case, at the very first byte).
    static Method methodOf(const QByteArray& bytes);
    /// Position just after the first CR LF CR LF found at or after `from`, or -1.
    static int headerEnd(const QByteArray& bytes, int from = 0);
    /// Number of "{" bytes minus the number of "}" bytes (braces inside strings count too).
    static qint64 braceBalance(const char* data, qint64 size);
    /// True when the bytes hold as many "}" as "{".
    static bool isBalanced(const QByteArray& bytes);

    /// Parses the header block of a whole request (header block and whatever followed it).
    explicit kvHttpRequest(QByteArray bytes);

    const QByteArray& bytes() const { return m_bytes; }
    Method method() const { return methodOf(m_bytes); }
    /// Everything after the header block (empty when there is no header end).
    QByteArray body() const;

    /// Whether a header of that name was sent (names compare without letter case).
    bool hasHeader(const QString& name) const;
    /// Value of the last header of that name, or an empty text.
    QString header(const QString& name) const;

    /// The Connection header asks for keep-alive (any letter case).
    bool keepAlive() const;
    /// A CORS preflight: Access-Control-Request-Method is exactly "POST".
    bool isPreflight() const;
    /// The Access-Control-Request-Headers value, or an empty text.
    QString requestedHeaders() const;
    /// The Origin value, or an empty text when there is none.
    QString origin() const;
    /// Whether the Host header names this service: 127.0.0.1, localhost or the configured host
    /// name (`hostName`, none when empty), in any letter case, with the listening port (the bare
    /// name also when the port is 80). Closes DNS rebinding.
    bool namesThisHost(quint16 port, const QString& hostName) const;
    /// The second piece of the request split at runs of spaces, CRs and LFs (the GET path, used
    /// unchanged); nothing when the request has fewer than two pieces.
    std::optional<QString> getPath() const;

private:
    void parseHeaders();

    QByteArray m_bytes;
    int m_headerEnd = -1;
    QMap<QString, QString> m_headers;  // lower-case name -> value
};
