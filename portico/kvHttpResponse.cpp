// The bytes of every answer portico writes to a browser: JSON responses, error bodies and static
// files.
#include "kvHttpResponse.h"

namespace
{
void appendHex4(QString& out, ushort code)
{
    static const char digits[] = "0123456789abcdef";
    out += QLatin1String("\\u");
    for (int shift = 12; shift >= 0; shift -= 4)
        out += QLatin1Char(digits[(code >> shift) & 0xF]);
}
} // namespace

// Content-Length is the body size in bytes. The extra 200 bytes reserved make room for the header
// lines. A null allowHeaders adds no allow-headers line.
QByteArray kvHttpResponse::json(const QByteArray& body, bool keepAlive, bool allowPost, const QString* allowHeaders)
{
    QByteArray message;
    message.reserve(200 + body.size());
    message += "HTTP/1.1 200 OK\r\nConnection: ";
    message += keepAlive ? "keep-alive" : "close";
    message += "\r\nContent-Type: text/json; charset=utf-8\r\nAccess-Control-Allow-Origin: *\r\nContent-Length: ";
    message += QByteArray::number(body.size());
    message += "\r\n";
    if (allowPost)
        message += "Access-Control-Allow-Methods: POST\r\n";
    if (allowHeaders)
    {
        message += "Access-Control-Allow-Headers: ";
        message += allowHeaders->toLatin1();
        message += "\r\n";
    }
    message += "\r\n";
    message += body;
    return message;
}

// The \n is written as a backslash and an n, so the JSON message decodes to text that ends in a
// newline.
QByteArray kvHttpResponse::errorBody(const QString& type, const QString& message)
{
    const QString body = QStringLiteral("{\"name\":\"") + jsonEscaped(type) + QStringLiteral("\", \"message\":\"")
        + jsonEscaped(message) + QStringLiteral("\\n\"}");
    return body.toLatin1();  // all ASCII after escaping
}

// No Connection header is written, and no CORS header either.
QByteArray kvHttpResponse::staticFile(const QByteArray& utf8Content, bool javascript)
{
    QByteArray message;
    message.reserve(100 + utf8Content.size());
    message += "HTTP/1.1 200 OK\r\nContent-Type: text/";
    message += javascript ? "javascript" : "html";
    message += "; charset=utf-8\r\nContent-Length: ";
    message += QByteArray::number(utf8Content.size());
    message += "\r\n\r\n";
    message += utf8Content;
    return message;
}

bool kvHttpResponse::isJavascriptPath(const QString& path)
{
    return path.endsWith(QLatin1String(".js"), Qt::CaseInsensitive);
}

QString kvHttpResponse::jsonEscaped(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
    {
        const ushort code = c.unicode();
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
        {
            out += QLatin1Char('\\');
            out += c;
        }
        else if (code < 0x20 || code > 0x7E)
        {
            appendHex4(out, code);
        }
        else
        {
            out += c;
        }
    }
    return out;
}
