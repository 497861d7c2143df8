// Request framing and header reading: what the front end sees of the bytes a browser sends.
#include "kvHttpRequest.h"

#include "PorticoTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using Method = kvHttpRequest::Method;

TEST(kvHttpRequestTest, MethodIsTakenFromTheVeryFirstBytesExactly)
{
    const struct
    {
        const char* bytes;
        Method method;
    } cases[] = {
        {"GET / HTTP/1.1\r\n\r\n", Method::Get},   {"POST / HTTP/1.1\r\n\r\n", Method::Post},
        {"OPTIONS / HTTP/1.1\r\n\r\n", Method::Other}, {"get / HTTP/1.1\r\n\r\n", Method::Other},
        {" GET / HTTP/1.1\r\n\r\n", Method::Other}, {"GETX /", Method::Get},
        {"POS", Method::Other},                      {"", Method::Other},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(kvHttpRequest::methodOf(c.bytes), c.method);
    }
}

TEST(kvHttpRequestTest, HeaderEndIsTheFirstBlankLineAndTheBodyFollowsIt)
{
    // The offset returned is just past the first CRLF CRLF. The request line is 16 bytes and "A:
    // b\r\n" adds 6, reaching 22, so the closing "\r\n" ends at 24. A pair of bare LFs is not a
    // terminator, which is why the next case gives -1.
    EXPECT_EQ(kvHttpRequest::headerEnd("GET / HTTP/1.1\r\nA: b\r\n\r\nbody\r\n\r\nmore"), 24);
    EXPECT_EQ(kvHttpRequest::headerEnd("GET / HTTP/1.1\r\nA: b\n\n"), -1);
    EXPECT_EQ(kvHttpRequest::headerEnd("\r\n\r\n"), 4);
    // The search starts at offset 3. That is past the terminator beginning at offset 2, so no
    // blank line is found.
    EXPECT_EQ(kvHttpRequest::headerEnd("xx\r\n\r\n", 3), -1);

    // Only the first blank line splits header from body. A later CRLF CRLF inside the JSON string
    // stays in the body.
    const kvHttpRequest request("POST / HTTP/1.1\r\nHost: h\r\n\r\n{\"a\":\"\r\n\r\n\"}");
    EXPECT_EQ(request.body(), QByteArray("{\"a\":\"\r\n\r\n\"}"));
    // Without a terminating blank line, there is no body at all.
    EXPECT_TRUE(kvHttpRequest("POST / HTTP/1.1\r\nHost: h\r\n").body().isEmpty());
}

TEST(kvHttpRequestTest, BracesBalanceCountsEveryBraceByte)
{
    EXPECT_TRUE(kvHttpRequest::isBalanced(""));
    EXPECT_TRUE(kvHttpRequest::isBalanced("{\"a\":{\"b\":1}}"));
    // Braces are counted as raw bytes, with no idea of JSON strings, so this quoted brace leaves a
    // count of 1.
    EXPECT_FALSE(kvHttpRequest::isBalanced("{\"a\":\"{\"}"));  // a brace inside a string counts
    // Only the final count matters. The running balance may dip below zero on the way, as "}{"
    // does.
    EXPECT_TRUE(kvHttpRequest::isBalanced("}{"));
    // Three opening braces minus one closing brace gives 2.
    EXPECT_EQ(kvHttpRequest::braceBalance("{{{}", 4), 2);
}

TEST(kvHttpRequestTest, HeaderNamesIgnoreCaseAndTheLastLineWins)
{
    // These lines show the rules for headers. The name is split from the value at the first colon
    // only. Both are trimmed of surrounding spaces. Names match without regard to case. A line
    // with no colon is skipped. A repeated name keeps the value from its last line.
    const kvHttpRequest request("POST / HTTP/1.1\r\n"
                                "Origin: http://first\r\n"
                                "header without colon\r\n"
                                "  X-Padded  :   value with spaces  \r\n"
                                "origin: http://second\r\n"
                                "Empty:\r\n"
                                "Colons: a:b:c\r\n"
                                "\r\n");
    EXPECT_EQ(request.origin(), QStringLiteral("http://second"));
    EXPECT_EQ(request.header(QStringLiteral("x-padded")), QStringLiteral("value with spaces"));
    EXPECT_TRUE(request.hasHeader(QStringLiteral("EMPTY")));
    EXPECT_EQ(request.header(QStringLiteral("empty")), QString());
    EXPECT_EQ(request.header(QStringLiteral("colons")), QStringLiteral("a:b:c"));
    EXPECT_FALSE(request.hasHeader(QStringLiteral("header without colon")));
}

TEST(kvHttpRequestTest, LineFeedsSeparateHeadersAndCarriageReturnsAreDropped)
{
    // A bare LF ends a header line just as CRLF does, so these headers still parse and the
    // trailing CRLF CRLF closes them.
    const kvHttpRequest bareLineFeeds("POST / HTTP/1.1\nConnection: Keep-Alive\nOrigin: o\n\r\n\r\n");
    EXPECT_TRUE(bareLineFeeds.keepAlive());
    EXPECT_EQ(bareLineFeeds.origin(), QStringLiteral("o"));

    // A lone CR does not start a new header line: the rest stays part of the value.
    const kvHttpRequest loneReturn("POST / HTTP/1.1\r\nConnection: Keep-Alive\rOrigin: o\r\n\r\n");
    // The CR is dropped rather than treated as a break. The Connection value therefore becomes
    // "Keep-AliveOrigin: o", which is not keep-alive.
    EXPECT_FALSE(loneReturn.keepAlive());
    EXPECT_FALSE(loneReturn.hasHeader(QStringLiteral("origin")));
    EXPECT_EQ(loneReturn.header(QStringLiteral("connection")), QStringLiteral("Keep-AliveOrigin: o"));
}

TEST(kvHttpRequestTest, KeepAliveAndPreflightFollowTheirHeaders)
{
    // Connection matches keep-alive without regard to case. A preflight needs
    // Access-Control-Request-Method to be exactly "POST", case included, though the header name
    // itself may be in any case. requestedHeaders returns the raw value, or an empty string when
    // the header is absent.
    const struct
    {
        const char* headers;
        bool keepAlive;
        bool preflight;
        const char* requested;
    } cases[] = {
        {"Connection: keep-alive\r\n", true, false, ""},
        {"Connection: KEEP-ALIVE\r\n", true, false, ""},
        {"Connection: close\r\n", false, false, ""},
        {"", false, false, ""},
        {"Access-Control-Request-Method: POST\r\n", false, true, ""},
        {"Access-Control-Request-Method: post\r\n", false, false, ""},
        {"Access-Control-Request-Method: PUT\r\n", false, false, ""},
        {"access-control-request-method: POST\r\nAccess-Control-Request-Headers: x-a, content-type\r\n", false, true,
         "x-a, content-type"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.headers);
        const kvHttpRequest request(QByteArray("OPTIONS / HTTP/1.1\r\n") + c.headers + "\r\n");
        EXPECT_EQ(request.keepAlive(), c.keepAlive);
        EXPECT_EQ(request.isPreflight(), c.preflight);
        EXPECT_EQ(request.requestedHeaders(), QString::fromLatin1(c.requested));
    }
}

TEST(kvHttpRequestTest, OnlyTheLoopbackNamesAndTheConfiguredNameWithTheListeningPortAreThisHost)
{
    const struct
    {
        const char* host;  // nullptr: no Host header
        const char* configured;
        quint16 port;
        bool accepted;
    } cases[] = {
        {"127.0.0.1:7776", "", 7776, true},
        {"localhost:7776", "", 7776, true},
        {"LocalHost:7776", "", 7776, true},
        {"127.0.0.1:7777", "", 7776, false},
        {"127.0.0.1", "", 7776, false},
        {"localhost", "", 80, true},
        {"127.0.0.1:80", "", 80, true},
        {"evil.example:7776", "", 7776, false},
        {"localhost.:7776", "", 7776, false},
        {"127.0.0.1:7776.evil", "", 7776, false},
        {"[::1]:7776", "", 7776, false},
        {"", "", 7776, false},
        {":7776", "", 7776, false},  // no configured name is not an empty name
        {nullptr, "", 7776, false},
        {"localhost:07776", "", 7776, false},
        {"portico.test:7776", "portico.test", 7776, true},
        {"PORTICO.Test:7776", "portico.test", 7776, true},
        {"portico.test:7776", "Portico.TEST", 7776, true},
        {"portico.test", "portico.test", 80, true},
        {"portico.test", "portico.test", 7776, false},
        {"portico.test:7777", "portico.test", 7776, false},
        {"portico.test.evil:7776", "portico.test", 7776, false},
        {"evil.example:7776", "portico.test", 7776, false},
        {"localhost:7776", "portico.test", 7776, true},    // the loopback names stay
        {"portico.test:7776", "", 7776, false},
    };
    for (const auto& c : cases)
    {
        // SCOPED_TRACE needs text, so a missing Host is shown as "(none)".
        SCOPED_TRACE(std::string(c.host ? c.host : "(none)") + " configured " + c.configured);
        QByteArray bytes = "GET / HTTP/1.1\r\n";
        // Leaving the header out entirely is a separate case from sending an empty Host value.
        if (c.host)
            bytes += QByteArray("Host: ") + c.host + "\r\n";
        bytes += "\r\n";
        EXPECT_EQ(kvHttpRequest(bytes).namesThisHost(c.port, QString::fromLatin1(c.configured)), c.accepted);
    }
}

TEST(kvHttpRequestTest, GetPathIsTheSecondPieceBetweenSpacesAndLineBreaks)
{
    // The path is the second piece of the request line, taken as is. Runs of spaces count as one
    // separator and tabs are ordinary characters. A line break right after the method gives an
    // empty path rather than none.
    const struct
    {
        const char* bytes;
        const char* path;  // nullptr: fewer than two pieces
    } cases[] = {
        {"GET /index.html HTTP/1.1\r\n\r\n", "/index.html"},
        {"GET   /a%20b?x=1 HTTP/1.1\r\n\r\n", "/a%20b?x=1"},
        {"GET\r\n\r\n", ""},
        {"GET", nullptr},
        {"GET\t/tab HTTP/1.1", "HTTP/1.1"},  // tabs do not separate
        {"GET\t/tab", nullptr},
        {"GET /path\twith\ttabs HTTP/1.1\r\n", "/path\twith\ttabs"},
        {"GET \\..\\secret HTTP/1.1", "\\..\\secret"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.bytes);
        const std::optional<QString> path = kvHttpRequest(c.bytes).getPath();
        // ASSERT ends this case before an empty optional could be dereferenced below.
        ASSERT_EQ(path.has_value(), c.path != nullptr);
        if (c.path)
        {
            EXPECT_EQ(*path, QString::fromLatin1(c.path));
        }
    }
}

TEST(kvHttpRequestTest, BytesBeyondAsciiAreTakenOneByteToOneCharacter)
{
    // Each byte above 0x7F becomes one Latin-1 character, so \xe9 reads as é rather than starting
    // a UTF-8 sequence.
    const kvHttpRequest request("POST / HTTP/1.1\r\nOrigin: http://caf\xe9\r\n\r\n");
    EXPECT_EQ(request.origin(), QString::fromLatin1("http://caf\xe9"));
}
} // namespace
