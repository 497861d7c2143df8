// The bytes of portico's answers: JSON responses, preflight answers, error bodies, static files.
#include "kvHttpResponse.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

#include "PorticoTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// Pins every byte of the head. The second argument picks the Connection value (false gives
// "close", true gives "keep-alive"). The allow-all CORS header is always present. Content-Length
// counts the body, 7 bytes for {"r":1}.
TEST(kvHttpResponseTest, JsonResponseHeadIsExactlyAsBrowsersExpectIt)
{
    EXPECT_EQ(kvHttpResponse::json("{\"r\":1}", false),
              QByteArray("HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Type: text/json; charset=utf-8\r\n"
                         "Access-Control-Allow-Origin: *\r\nContent-Length: 7\r\n\r\n{\"r\":1}"));
    // An empty body still gets the full head, with Content-Length 0 and the blank line that ends
    // the header block.
    EXPECT_EQ(kvHttpResponse::json("", true),
              QByteArray("HTTP/1.1 200 OK\r\nConnection: keep-alive\r\nContent-Type: text/json; charset=utf-8\r\n"
                         "Access-Control-Allow-Origin: *\r\nContent-Length: 0\r\n\r\n"));
}

// With the third argument true the answer becomes a preflight: Allow-Methods POST and
// Allow-Headers follow Content-Length, and the Allow-Headers value is the string behind the
// pointer, copied unchanged.
TEST(kvHttpResponseTest, PreflightAnswerCarriesTheRequestedHeadersOrAnEmptyLine)
{
    const QString requested = QStringLiteral("x-portico, content-type");
    EXPECT_EQ(kvHttpResponse::json("", true, true, &requested),
              QByteArray("HTTP/1.1 200 OK\r\nConnection: keep-alive\r\nContent-Type: text/json; charset=utf-8\r\n"
                         "Access-Control-Allow-Origin: *\r\nContent-Length: 0\r\n"
                         "Access-Control-Allow-Methods: POST\r\nAccess-Control-Allow-Headers: x-portico, content-type\r\n"
                         "\r\n"));
    // An empty requested string still produces the Allow-Headers line, with nothing after the
    // colon and space, so the header block keeps its shape.
    const QString none;
    EXPECT_TRUE(kvHttpResponse::json("", false, true, &none)
                    .endsWith("Access-Control-Allow-Methods: POST\r\nAccess-Control-Allow-Headers: \r\n\r\n"));
}

TEST(kvHttpResponseTest, BodyBytesAndContentLengthAreThoseReceived)
{
    // The explicit length of 15 keeps the embedded zero byte inside the array; the constructor
    // would otherwise stop at the first zero. Content-Length counts bytes, not characters, so each
    // byte of a multi-byte sequence counts.
    const QByteArray answer("{\"t\":\"\xc3\xa9\xe2\x82\xac\xff\x00\"}", 15);
    const QByteArray message = kvHttpResponse::json(answer, false);
    EXPECT_TRUE(message.endsWith(answer));
    EXPECT_TRUE(message.contains("Content-Length: 15\r\n"));
}

TEST(kvHttpResponseTest, ErrorBodyForAnEmptyCommandIsExact)
{
    // errorBody builds an object with exactly two members, and the message always ends with a
    // newline, written as the two escaped characters backslash and n.
    EXPECT_EQ(kvHttpResponse::errorBody(QStringLiteral("kvHTTPDataError"), QStringLiteral("NULL data")),
              QByteArray("{\"name\":\"kvHTTPDataError\", \"message\":\"NULL data\\n\"}"));
}

TEST(kvHttpResponseTest, OrdinaryOriginsAreInsertedUnchanged)
{
    // Colons, slashes and dots need no escaping, so an origin with a port passes through as it is.
    EXPECT_EQ(kvHttpResponse::errorBody(QStringLiteral("kvHTTPDataError"),
                                        QStringLiteral("Accessed from untrusted Site: https://www.example.com:8443")),
              QByteArray("{\"name\":\"kvHTTPDataError\", \"message\":\"Accessed from untrusted Site: "
                         "https://www.example.com:8443\\n\"}"));
}

TEST(kvHttpResponseTest, ErrorBodyStaysValidJsonForAnyText)
{
    // Each text would break a JSON string that is simply spliced in: a closing quote and brace, a
    // backslash, control characters including DEL, Latin-1 code points above 127, and a lone NUL.
    const QString hostile[] = {
        QStringLiteral("\"}, \"injected\": {\""),
        QStringLiteral("back\\slash"),
        QString::fromLatin1("ctl\x01\x1f\x7f tab\t cr\r lf\n"),
        QString::fromLatin1("latin \xe9\xff"),
        QString(QChar(0)),
    };
    for (const QString& text : hostile)
    {
        SCOPED_TRACE(text.toStdString());
        const QByteArray body = kvHttpResponse::errorBody(QStringLiteral("kvHTTPDataError"), text);
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(body, &error);
        // Parsing must succeed; the raw body is printed when it does not, so the broken JSON can
        // be seen.
        ASSERT_EQ(error.error, QJsonParseError::NoError) << body.constData();
        EXPECT_EQ(document.object().value(QStringLiteral("message")).toString(), text + QLatin1Char('\n'));
        // Exactly two members shows that the quote-and-brace text did not add a member of its own.
        EXPECT_EQ(document.object().size(), 2);
    }

    // Random texts of every Latin-1 character: always one object with the text back.
    QRandomGenerator random(7);
    // The fixed seed 7 makes every round repeatable. Each round builds 0 to 39 characters, each
    // with a code point from 0 to 255, so controls, quotes and backslashes all turn up.
    for (int round = 0; round < 200; ++round)
    {
        QString text;
        for (int i = 0, n = int(random.bounded(40)); i < n; ++i)
            text += QChar(ushort(random.bounded(256)));
        const QJsonDocument document =
            QJsonDocument::fromJson(kvHttpResponse::errorBody(QStringLiteral("t"), text));
        // Only the object form is asserted; the message comparison after it shows that escaping
        // round-trips through a real JSON parser.
        ASSERT_TRUE(document.isObject());
        EXPECT_EQ(document.object().value(QStringLiteral("message")).toString(), text + QLatin1Char('\n'));
    }
}

TEST(kvHttpResponseTest, StaticFileTypeFollowsTheExtension)
{
    // The second argument picks the type: true gives text/javascript, false gives text/html.
    // Neither answer carries a Connection or CORS header, and Content-Length 3 is the byte count.
    EXPECT_EQ(kvHttpResponse::staticFile("a\xc3\xa9", true),
              QByteArray("HTTP/1.1 200 OK\r\nContent-Type: text/javascript; charset=utf-8\r\nContent-Length: 3\r\n\r\n"
                         "a\xc3\xa9"));
    EXPECT_EQ(kvHttpResponse::staticFile("", false),
              QByteArray("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: 0\r\n\r\n"));
    // The extension match ignores letter case.
    EXPECT_TRUE(kvHttpResponse::isJavascriptPath(QStringLiteral("/lib/x.JS")));
    // Only the end of the whole path is checked, so a query string after ".js" makes the path
    // count as not JavaScript.
    EXPECT_FALSE(kvHttpResponse::isJavascriptPath(QStringLiteral("/x.js?v=2")));
    EXPECT_FALSE(kvHttpResponse::isJavascriptPath(QStringLiteral("/a")));
}
} // namespace
