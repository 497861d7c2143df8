// The bytes of every answer portico writes to a browser: JSON responses, error bodies and static
// files.
#pragma once

#include <QByteArray>
#include <QString>

/// Builders for complete HTTP messages; each answer is written to its socket in one piece.
class kvHttpResponse
{
public:
    /// A "200 OK" JSON response with the CORS header. `body` goes out byte for byte;
    /// `allowPost` adds the allow-methods line and `allowHeaders` the allow-headers line.
    static QByteArray json(const QByteArray& body, bool keepAlive, bool allowPost = false,
                           const QString* allowHeaders = nullptr);
    /// The one-line JSON error body {"name":"TYPE", "message":"MESSAGE\n"}; both texts are
    /// escaped so that the body stays valid JSON for any input.
    static QByteArray errorBody(const QString& type, const QString& message);
    /// A "200 OK" static-file response of type text/javascript or text/html.
    static QByteArray staticFile(const QByteArray& utf8Content, bool javascript);
    /// Whether a GET path is served as JavaScript (it ends with ".js", any letter case).
    static bool isJavascriptPath(const QString& path);
    /// The text as the inside of a JSON string: quotes, backslashes and control characters are
    /// escaped, characters beyond ASCII written as \u escapes; plain printable ASCII is unchanged.
    static QString jsonEscaped(const QString& text);
};
