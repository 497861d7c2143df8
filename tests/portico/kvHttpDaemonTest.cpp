// The HTTP front end on the wire: framing and waits, keep-alive, preflights, origin and Host
// checks, static files, relaying, limits, pause, and serving others while a command waits.
#include "kvHttpDaemon.h"
#include "kvTcpClient.h"

#include "FakeScriptServer.h"
#include "PorticoTestSupport.h"
#include "RawHttpClient.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace
{
using porticotest::FakeScriptServer;
using porticotest::HttpResponse;
using porticotest::httpRequest;
using porticotest::RawHttpClient;
using porticotest::waitUntil;

// Head of every JSON answer, up to the length digits; jsonResponse fills %1 with the Connection
// value.
const QByteArray kJsonHead = "HTTP/1.1 200 OK\r\nConnection: %1\r\nContent-Type: text/json; charset=utf-8\r\n"
                             "Access-Control-Allow-Origin: *\r\nContent-Length: ";

// Builds the exact expected bytes, with Content-Length counted in bytes of the body. For example,
// "{}" without keep-alive ends in "Connection: close", then the CORS line, "Content-Length: 2", a
// blank line and "{}".
QByteArray jsonResponse(const QByteArray& body, bool keepAlive = false)
{
    QByteArray head = kJsonHead;
    head.replace("%1", keepAlive ? "keep-alive" : "close");
    return head + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

// Error bodies have a space after the comma and end the message with an escaped newline; the tests
// compare them byte for byte.
QByteArray errorBody(const QByteArray& type, const QByteArray& message)
{
    return "{\"name\":\"" + type + "\", \"message\":\"" + message + "\\n\"}";
}

class DaemonTest : public ::testing::Test
{
protected:
    // Each test gets its own temporary tree for the root and library folders, a fake script server
    // on a free port, and a daemon on loopback port 0.
    void SetUp() override
    {
        ASSERT_TRUE(tree.isValid());
        ASSERT_TRUE(script.listen());
        settings.scriptServerPort = script.port();
        settings.rootDirectory = tree.path() + QStringLiteral("/root");
        settings.libraryDirectory = tree.path() + QStringLiteral("/library");
        // Short steps keep the tests quick; the counting of empty reads is the same.
        settings.limits.bodyStepMs = 20;
        // The answer wait uses its own step, separate from the body step.
        settings.limits.answerStepMs = 40;
        // A wide answer bound, so slow responders in the tests are never cut off unless a test
        // lowers it.
        settings.limits.answerTimeoutMs = 3000;
        // The daemon reads its settings through the global instance, so that instance must be set
        // before startDaemon.
        kvServiceSettings::setInstance(&settings);
        startDaemon();
    }

    void TearDown() override
    {
        // The daemon is destroyed before the settings instance it reads is cleared.
        daemon.reset();
        kvServiceSettings::setInstance(nullptr);
    }

    // Limits are taken when the server is made: tests that change them start it again.
    void startDaemon()
    {
        // Replaces any earlier daemon, and the assignment destroys the old one. Port 0 gives a new
        // port each time, so port is read again.
        daemon = std::make_unique<kvHttpDaemon>(nullptr);
        ASSERT_TRUE(daemon->listen(QHostAddress(QHostAddress::LocalHost), 0));
        port = daemon->serverPort();
    }

    // Only builds the request text; exchange or send puts it on the wire.
    QByteArray post(const QByteArray& body, const QByteArray& headers = QByteArray())
    {
        return httpRequest("POST", port, headers, body);
    }

    QByteArray get(const QByteArray& path, const QByteArray& headers = QByteArray())
    {
        return httpRequest("GET", port, headers, QByteArray(), path);
    }

    QByteArray exchange(const QByteArray& request)
    {
        RawHttpClient client(port);
        const std::optional<HttpResponse> response = client.exchange(request);
        // A missing response becomes a marker string, so a failed EXPECT_EQ prints something
        // readable.
        return response ? response->raw : QByteArray("(no response)");
    }

    void sendInPieces(RawHttpClient& client, const QByteArray& bytes, int pieceSize, int gapMs)
    {
        // Sends the bytes in slices of pieceSize, and the last slice may be shorter: 10 bytes with
        // pieceSize 3 go out as 3, 3, 3 and 1.
        for (int at = 0; at < bytes.size(); at += pieceSize)
        {
            client.send(bytes.mid(at, pieceSize));
            // The predicate is always false, so waitUntil runs the event loop for the whole gap
            // and the daemon reads each slice on its own.
            waitUntil([] { return false; }, gapMs);  // pacing, not awaiting anything
        }
    }

    QTemporaryDir tree;
    kvServiceSettings settings{QStringLiteral("/nowhere/Quillane/bin/portico")};
    FakeScriptServer script;
    std::unique_ptr<kvHttpDaemon> daemon;
    quint16 port = 0;
};

// --- framing and waits -------------------------------------------------------------------------

TEST_F(DaemonTest, CommandWithHeaderAndBodyTogetherIsRelayedAndAnswered)
{
    const QByteArray command = "{\"cmd\":\"getVersion\",\"args\":[1,2]}";
    EXPECT_EQ(exchange(post(command)), jsonResponse(command));
    EXPECT_EQ(script.commands(), QList<QByteArray>{command});
    // script.received() holds every byte the script server got, so an added newline or header
    // would show here.
    EXPECT_EQ(script.received(), command);  // forwarded unchanged, nothing added
}

TEST_F(DaemonTest, BodyArrivingAfterTheHeaderBlockIsCompletedByTheWait)
{
    // Resets every limit to its default, so the real body step applies; the 200 ms gap below stays
    // within one step.
    settings.limits = kvServiceLimits();  // the 500 ms steps as they are in service
    startDaemon();
    const QByteArray body = "{\"late\":true}";
    RawHttpClient client(port);
    QByteArray request = post(body);
    // Sends all but the body, so the header block arrives first.
    client.send(request.left(request.size() - body.size()));
    waitUntil([] { return false; }, 200);
    client.send(body);
    const std::optional<HttpResponse> response = client.awaitResponse();
    ASSERT_TRUE(response);
    EXPECT_EQ(response->body, body);
}

TEST_F(DaemonTest, CommandWithoutBodyIsAnsweredNullDataAfterTheEmptyReads)
{
    // A POST with no body waits through the empty reads, then gets the NULL data error, and
    // nothing is relayed.
    EXPECT_EQ(exchange(httpRequest("POST", port)), jsonResponse(errorBody("kvHTTPDataError", "NULL data")));
    EXPECT_TRUE(script.commands().isEmpty());
}

TEST_F(DaemonTest, BodyThatNeverBalancesIsForwardedAsItIsAfterTheEmptyReads)
{
    script.setResponder(FakeScriptServer::silent());
    // The silent responder never answers. The lower answer bound only takes effect after the
    // restart, because limits are read when the daemon is built.
    settings.limits.answerTimeoutMs = 200;
    startDaemon();
    const QByteArray body = "{\"open\":{\"never\":\"closed\"}";
    RawHttpClient client(port);
    client.send(post(body));
    // The unbalanced body is forwarded whole once the empty reads run out, before the answer wait
    // begins.
    ASSERT_TRUE(waitUntil([&] { return script.received() == body; }));
    const std::optional<HttpResponse> response = client.awaitResponse();
    ASSERT_TRUE(response);
    // When the answer bound runs out, the reply is a 200 with an empty JSON body, not an error.
    EXPECT_EQ(response->raw, jsonResponse(QByteArray()));  // the silent server's bound expired
}

TEST_F(DaemonTest, RequestSplitIntoManySmallPacketsIsAnsweredWhole)
{
    const QByteArray command = "{\"cmd\":\"split\",\"data\":{\"x\":[1,2,3]}}";
    RawHttpClient client(port);
    // Three-byte slices every 2 ms force many partial reads; the keep-alive header also checks the
    // Connection line of the answer.
    sendInPieces(client, post(command, "Connection: keep-alive\r\n"), 3, 2);
    const std::optional<HttpResponse> response = client.awaitResponse();
    ASSERT_TRUE(response);
    EXPECT_EQ(response->raw, jsonResponse(command, true));
    EXPECT_EQ(script.received(), command);
}

// Five requests in one write: two keep-alive POSTs, a stray blank line, a GET, a preflight from an
// untrusted origin and a last POST without keep-alive. They must be answered in order with nothing
// left over.
TEST_F(DaemonTest, RequestsSentInOneWriteAreAnsweredOneByOneInOrder)
{
    ASSERT_TRUE(porticotest::writeFile(settings.rootDirectory + QStringLiteral("/index.html"), "index"));
    const QByteArray keepAlive = "Connection: keep-alive\r\n";
    const QList<QByteArray> commands{"{\"n\":1}", "{\"n\":{\"two\":2}}", "{\"n\":3}"};
    RawHttpClient client(port);
    // The blank line after the second POST must be skipped rather than read as a request.
    client.send(post(commands.at(0), keepAlive) + post(commands.at(1), keepAlive) + "\r\n" + get("/index.html")
                + httpRequest("OPTIONS", port, "Origin: http://evil.example\r\n") + post(commands.at(2)));
    const QByteArray expected[] = {
        jsonResponse(commands.at(0), true),
        jsonResponse(commands.at(1), true),
        "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: 5\r\n\r\nindex",
        jsonResponse(errorBody("kvHTTPDataError", "Accessed from untrusted Site: http://evil.example")),
        jsonResponse(commands.at(2)),
    };
    for (const QByteArray& answer : expected)
    {
        SCOPED_TRACE(answer.toStdString());
        const std::optional<HttpResponse> response = client.awaitResponse();
        ASSERT_TRUE(response);
        EXPECT_EQ(response->raw, answer);
    }
    // Only the three POST bodies reach the script server; the GET and the preflight are answered
    // by the daemon itself.
    EXPECT_EQ(script.commands(), commands);
    // Empty pending bytes show that nothing came after the fifth answer.
    EXPECT_TRUE(client.pending().isEmpty());
}

TEST_F(DaemonTest, HeaderBlockThatNeverEndsIsRefusedByClosingTheConnection)
{
    RawHttpClient client(port);
    // The header block is left open and grows no further, so the daemon must close the connection
    // without sending anything.
    client.send("POST / HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Endless: ");
    EXPECT_TRUE(client.awaitClosed());
    EXPECT_TRUE(client.pending().isEmpty());
    EXPECT_TRUE(script.commands().isEmpty());
}

// Five connections send nothing and one sends only a request line; a seventh connection's command
// must still be answered.
TEST_F(DaemonTest, ConnectionsThatSayNothingDoNotStallOthers)
{
    std::vector<std::unique_ptr<RawHttpClient>> silent;
    for (int i = 0; i < 5; ++i)
        silent.push_back(std::make_unique<RawHttpClient>(port));
    RawHttpClient partial(port);
    partial.send("POST / HTTP/1.1\r\n");
    const QByteArray command = "{\"still\":\"served\"}";
    EXPECT_EQ(exchange(post(command)), jsonResponse(command));
    // Each idle connection is still open, since the idle time has not passed.
    for (const auto& client : silent)
        EXPECT_TRUE(client->isConnected());  // idle connections stay open for the idle time
}

// --- keep-alive and connection handling --------------------------------------------------------

TEST_F(DaemonTest, ConnectionHeaderSelectsTheAnswersConnectionLineAndTheSocketStaysOpen)
{
    // Only a Connection value of exactly keep-alive, in any letter case, gives a keep-alive
    // answer; a value with a second token gives close. One connection carries all five requests,
    // so close answers do not shut the socket.
    const struct
    {
        const char* header;
        bool keepAlive;
    } cases[] = {
        {"Connection: keep-alive\r\n", true},
        {"connection: Keep-Alive\r\n", true},
        {"Connection: close\r\n", false},
        {"", false},
        {"Connection: keep-alive, Upgrade\r\n", false},
    };
    RawHttpClient client(port);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.header);
        // Base64 of the header keeps each command distinct and valid JSON; the empty header gives
        // {"n":""}.
        const QByteArray command = "{\"n\":\"" + QByteArray(c.header).toBase64() + "\"}";
        const std::optional<HttpResponse> response = client.exchange(post(command, c.header));
        ASSERT_TRUE(response);
        EXPECT_EQ(response->raw, jsonResponse(command, c.keepAlive));
        EXPECT_TRUE(client.isConnected());
    }
}

// --- preflights --------------------------------------------------------------------------------

TEST_F(DaemonTest, PreflightFromATrustedOriginAllowsPostAndTheRequestedHeaders)
{
    // A preflight for POST from a trusted origin gets two extra lines, and the requested headers
    // are echoed verbatim.
    const QByteArray preflight = httpRequest("OPTIONS", port,
                                             "Origin: http://localhost:7776\r\n"
                                             "Access-Control-Request-Method: POST\r\n"
                                             "Access-Control-Request-Headers: content-type,x-portico-token\r\n"
                                             "Connection: keep-alive\r\n");
    // A body-less answer ends in "\r\n\r\n", so inserting at size()-2 places the lines after the
    // Content-Length line and before the blank line.
    QByteArray expected = jsonResponse(QByteArray(), true);
    expected.insert(expected.size() - 2, "Access-Control-Allow-Methods: POST\r\n"
                                         "Access-Control-Allow-Headers: content-type,x-portico-token\r\n");
    EXPECT_EQ(exchange(preflight), expected);
    EXPECT_TRUE(script.commands().isEmpty());
}

TEST_F(DaemonTest, PreflightWithoutRequestedHeadersHasAnEmptyAllowHeadersLine)
{
    // Without Access-Control-Request-Headers the Allow-Headers line is still sent, with an empty
    // value; with no keep-alive header, the answer says close.
    const QByteArray preflight =
        httpRequest("OPTIONS", port, "Origin: http://localhost:7776\r\nAccess-Control-Request-Method: POST\r\n");
    QByteArray expected = jsonResponse(QByteArray());
    expected.insert(expected.size() - 2, "Access-Control-Allow-Methods: POST\r\nAccess-Control-Allow-Headers: \r\n");
    EXPECT_EQ(exchange(preflight), expected);
}

TEST_F(DaemonTest, PreflightForAnotherMethodOrFromAnUntrustedOriginIsRefused)
{
    // A preflight for PUT with no origin gets NULL data, while POST from an untrusted origin gets
    // the untrusted-site error that names it.
    EXPECT_EQ(exchange(httpRequest("OPTIONS", port, "Access-Control-Request-Method: PUT\r\n")),
              jsonResponse(errorBody("kvHTTPDataError", "NULL data")));
    EXPECT_EQ(exchange(httpRequest("OPTIONS", port,
                                   "Origin: http://evil.example\r\nAccess-Control-Request-Method: POST\r\n")),
              jsonResponse(errorBody("kvHTTPDataError", "Accessed from untrusted Site: http://evil.example")));
}

// --- origins -----------------------------------------------------------------------------------

TEST_F(DaemonTest, OriginDecidesWhetherACommandIsForwarded)
{
    // Adds a trusted site next to the loopback default. The cases expect no Origin to be
    // forwarded, header names to match in any case, and a port that only continues the trusted one
    // to be refused. When Origin appears twice, the last one decides and is shown, and backslashes
    // are shown as slashes.
    settings.trustedSites << QStringLiteral("http://www.friend.example");
    const struct
    {
        const char* headers;
        bool forwarded;
        const char* shownOrigin;
    } cases[] = {
        {"", true, ""},
        {"Origin: http://localhost:7776\r\n", true, ""},
        {"origin: http://localhost:7776\r\n", true, ""},
        {"Origin: http://friend.example:3000\r\n", true, ""},
        {"Origin: http://evil.example\r\n", false, "http://evil.example"},
        {"origin: http://evil.example\r\n", false, "http://evil.example"},
        {"Origin: http://localhost:77761\r\n", false, "http://localhost:77761"},
        {"Origin: http://localhost:7776\r\nORIGIN: http://evil.example\r\n", false, "http://evil.example"},
        {"Origin: null\r\n", false, "null"},
        {"Origin: http:\\\\evil.example\r\n", false, "http://evil.example"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.headers);
        // A per-case command, so the contains() check below tests this case alone, even though the
        // script server's list grows across cases.
        const QByteArray command = "{\"from\":\"" + QByteArray(c.headers).toBase64() + "\"}";
        const QByteArray expected =
            c.forwarded ? jsonResponse(command)
                        : jsonResponse(errorBody("kvHTTPDataError", QByteArray("Accessed from untrusted Site: ")
                                                                        + c.shownOrigin));
        EXPECT_EQ(exchange(post(command, c.headers)), expected);
        EXPECT_EQ(script.commands().contains(command), c.forwarded);
    }
}

TEST_F(DaemonTest, OpaqueNullOriginIsAcceptedOnlyWhenConfigured)
{
    // With allowNullOrigin set, the literal origin null is forwarded.
    settings.allowNullOrigin = true;
    const QByteArray command = "{\"sandboxed\":1}";
    EXPECT_EQ(exchange(post(command, "Origin: null\r\n")), jsonResponse(command));
}

// Origins holding quotes, backslashes, bytes above 0x7f and control bytes must still produce a
// parseable JSON error. Its message must give the origin back unchanged, except that backslashes
// become slashes.
TEST_F(DaemonTest, AnyOriginTextKeepsTheErrorBodyValidJson)
{
    const QByteArray hostile[] = {
        "http://x\"}, \"name\":\"spoofed",
        "http://back\\\\slash",
        "http://caf\xe9\xff.example",
        "http://ctl\x01\x7f.example",
    };
    for (const QByteArray& origin : hostile)
    {
        SCOPED_TRACE(origin.toStdString());
        RawHttpClient client(port);
        const std::optional<HttpResponse> response = client.exchange(post("{}", "Origin: " + origin + "\r\n"));
        ASSERT_TRUE(response);
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(response->body, &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << response->body.constData();
        // The expected message decodes the origin byte by byte as Latin-1.
        QString shown = QString::fromLatin1(origin);
        shown.replace(QLatin1Char('\\'), QLatin1Char('/'));
        EXPECT_EQ(document.object().value(QStringLiteral("name")).toString(), QStringLiteral("kvHTTPDataError"));
        EXPECT_EQ(document.object().value(QStringLiteral("message")).toString(),
                  QStringLiteral("Accessed from untrusted Site: ") + shown + QLatin1Char('\n'));
    }
}

// --- Host header (DNS rebinding) ---------------------------------------------------------------

TEST_F(DaemonTest, CommandsNamingAnotherHostAreRefused)
{
    // A Host naming another name is refused even with the right port, a missing Host is refused
    // with an empty name, and localhost with the port is accepted.
    const QByteArray command = "{\"rebind\":1}";
    const QByteArray rebound = "POST / HTTP/1.1\r\nHost: attacker.example:" + QByteArray::number(port)
        + "\r\nContent-Length: 12\r\n\r\n" + command;
    EXPECT_EQ(exchange(rebound), jsonResponse(errorBody("kvHTTPDataError", "Request for an untrusted host: attacker.example:"
                                                                               + QByteArray::number(port))));
    EXPECT_EQ(exchange("POST / HTTP/1.1\r\nContent-Length: 12\r\n\r\n" + command),
              jsonResponse(errorBody("kvHTTPDataError", "Request for an untrusted host: ")));
    // This request has no Content-Length, yet its body is still read and forwarded.
    const QByteArray named = "POST / HTTP/1.1\r\nHost: localhost:" + QByteArray::number(port) + "\r\n\r\n" + command;
    EXPECT_EQ(exchange(named), jsonResponse(command));
    // Only the accepted command reached the script server.
    EXPECT_EQ(script.commands(), QList<QByteArray>{command});
}

TEST_F(DaemonTest, FilesAreNotServedToAnotherHost)
{
    ASSERT_TRUE(porticotest::writeFile(settings.rootDirectory + QStringLiteral("/index.html"), "<p>private</p>"));
    // A file refused over the Host check gets the same empty 200 page as a missing file.
    const QByteArray empty = "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: 0\r\n\r\n";
    EXPECT_EQ(exchange("GET /index.html HTTP/1.1\r\nHost: attacker.example:" + QByteArray::number(port) + "\r\n\r\n"),
              empty);
    EXPECT_EQ(exchange("GET /index.html HTTP/1.1\r\n\r\n"), empty);
    // get() adds a loopback Host line, so the same file is served.
    EXPECT_TRUE(exchange(get("/index.html")).endsWith("<p>private</p>"));
}

TEST_F(DaemonTest, TheConfiguredHostNameIsThisHostBesideTheLoopbackNames)
{
    // The configured name matches in any letter case and only with the daemon's own port. A longer
    // name that starts with it is refused, and the loopback names stay accepted.
    settings.httpHost = QStringLiteral("portico.test");
    ASSERT_TRUE(porticotest::writeFile(settings.rootDirectory + QStringLiteral("/index.html"), "index"));
    const QByteArray portText = QByteArray::number(port);
    const struct
    {
        QByteArray host;
        bool served;
    } cases[] = {
        {"portico.test:" + portText, true},
        {"Portico.Test:" + portText, true},
        {"localhost:" + portText, true},
        {"127.0.0.1:" + portText, true},
        {"portico.test.attacker.example:" + portText, false},
        {"portico.test:" + QByteArray::number(port + 1), false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.host.toStdString());
        const QByteArray command = "{\"via\":\"" + c.host + "\"}";
        const QByteArray expected =
            c.served ? jsonResponse(command)
                     : jsonResponse(errorBody("kvHTTPDataError", "Request for an untrusted host: " + c.host));
        // No Content-Length is sent; the body follows the header block directly.
        EXPECT_EQ(exchange("POST / HTTP/1.1\r\nHost: " + c.host + "\r\n\r\n" + command), expected);
        EXPECT_EQ(script.commands().contains(command), c.served);
        const QByteArray page = exchange("GET /index.html HTTP/1.1\r\nHost: " + c.host + "\r\n\r\n");
        // The same Host rules decide whether the file is served.
        EXPECT_EQ(page.endsWith("\r\n\r\nindex"), c.served);
    }
}

// --- static files ------------------------------------------------------------------------------

TEST_F(DaemonTest, StaticFilesAreServedWithTheirTypeAndUtf8Length)
{
    // The é is two UTF-8 bytes, so the body counts 5. Library files are served under /scripts/, an
    // upper-case .JS still gets text/javascript, and a missing path gives an empty page.
    ASSERT_TRUE(porticotest::writeFile(settings.rootDirectory + QStringLiteral("/app/page.html"), "caf\xc3\xa9"));
    ASSERT_TRUE(porticotest::writeFile(settings.libraryDirectory + QStringLiteral("/kw.JS"), "var a = 1;"));
    EXPECT_EQ(exchange(get("/app/page.html")),
              QByteArray("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: 5\r\n\r\n"
                         "caf\xc3\xa9"));
    EXPECT_EQ(exchange(get("/scripts/kw.JS")),
              QByteArray("HTTP/1.1 200 OK\r\nContent-Type: text/javascript; charset=utf-8\r\nContent-Length: 10\r\n\r\n"
                         "var a = 1;"));
    EXPECT_EQ(exchange(get("/a")),
              QByteArray("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: 0\r\n\r\n"));
}

TEST_F(DaemonTest, PathsLeavingTheFoldersGetAnEmptyAnswer)
{
    // One file sits in the tree above the root, and one in a sibling folder whose name starts with
    // the root's name.
    ASSERT_TRUE(porticotest::writeFile(tree.path() + QStringLiteral("/secret.html"), "secret"));
    // A sibling whose name continues the root's (configured without a trailing "/").
    ASSERT_TRUE(porticotest::writeFile(settings.rootDirectory + QStringLiteral("-private/secret.html"), "secret"));
    const QByteArray empty = "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: 0\r\n\r\n";
    // Plain and nested "..", backslash and percent-encoded forms, and paths that continue the
    // root's name without a slash must all give the empty page.
    for (const QByteArray& path : {QByteArray("/../secret.html"), QByteArray("/x/../../secret.html"),
                                  QByteArray("\\..\\secret.html"), QByteArray("/%2e%2e/secret.html"),
                                  QByteArray("-private/secret.html"), QByteArray("-private\\secret.html")})
    {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(exchange(get(path)), empty);
    }
}

// Odd request lines share one connection, and after all of them an ordinary POST must still be
// answered on it.
TEST_F(DaemonTest, MalformedRequestLinesGetASafeAnswerAndTheConnectionStaysUsable)
{
    const QByteArray emptyPage = "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: 0\r\n\r\n";
    const QByteArray hostLine = "Host: 127.0.0.1:" + QByteArray::number(port) + "\r\n";
    const struct
    {
        QByteArray request;
        QByteArray answer;
    } cases[] = {
        {"GET\r\n" + hostLine + "\r\n", emptyPage},                     // the path piece is "Host:"
        {"GET  \t /x y z\r\n" + hostLine + "\r\n", emptyPage},
        {"BREW /pot HTTP/1.1\r\n" + hostLine + "\r\n", jsonResponse(errorBody("kvHTTPDataError", "NULL data"))},
        {"\r\n" + hostLine + "\r\n", jsonResponse(errorBody("kvHTTPDataError", "NULL data"))},
        {"post / HTTP/1.1\r\n" + hostLine + "\r\n{}", jsonResponse("{}")},  // not "POST": no body wait, still relayed
    };
    RawHttpClient client(port);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.request.toStdString());
        const std::optional<HttpResponse> response = client.exchange(c.request);
        ASSERT_TRUE(response);
        EXPECT_EQ(response->raw, c.answer);
    }
    const std::optional<HttpResponse> response = client.exchange(post("{\"after\":1}"));
    ASSERT_TRUE(response);
    EXPECT_EQ(response->body, QByteArray("{\"after\":1}"));
}

TEST_F(DaemonTest, GetWithoutALineEndIsClosedAfterTheWait)
{
    RawHttpClient client(port);
    // A request line without a line end is closed after the wait, with no answer.
    client.send("GET");
    EXPECT_TRUE(client.awaitClosed());
    EXPECT_TRUE(client.pending().isEmpty());
}

// --- relaying ----------------------------------------------------------------------------------

TEST_F(DaemonTest, NonAsciiAnswerIsRelayedByteForByte)
{
    // The explicit length 36 keeps the embedded zero byte and what follows it; the answer, invalid
    // UTF-8 bytes included, must come back unchanged.
    const QByteArray answer("{\"text\":\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80\",\"raw\":\"\xff\xfe\x00\"}", 36);
    script.setResponder(FakeScriptServer::answer(answer));
    const QByteArray raw = exchange(post("{\"q\":1}"));
    EXPECT_EQ(raw, jsonResponse(answer));
    EXPECT_TRUE(raw.contains("Content-Length: 36\r\n"));
}

TEST_F(DaemonTest, UnreachableScriptServerGivesTheConnectionError)
{
    // With the listener stopped, the relay connect fails at once and the fixed error comes back.
    script.stop();
    EXPECT_EQ(exchange(post("{\"q\":1}")), jsonResponse(errorBody("kvJServerError", "jsServer connection Failed")));
}

TEST_F(DaemonTest, ScriptServerStartedLateIsReachedByTheNextCommand)
{
    const quint16 scriptPort = porticotest::freePort();
    script.stop();
    // The new daemon targets a port with nothing listening. The first command fails, and a server
    // started later on that port must be reached by the next command without restarting the
    // daemon.
    settings.scriptServerPort = scriptPort;
    startDaemon();
    EXPECT_EQ(exchange(post("{\"early\":1}")), jsonResponse(errorBody("kvJServerError", "jsServer connection Failed")));
    porticotest::FakeScriptServer late;
    ASSERT_TRUE(late.listen(scriptPort));
    EXPECT_EQ(exchange(post("{\"late\":1}")), jsonResponse("{\"late\":1}"));
}

TEST_F(DaemonTest, ScriptServerClosedAndRestartedIsReachedAgain)
{
    EXPECT_EQ(exchange(post("{\"one\":1}")), jsonResponse("{\"one\":1}"));
    const quint16 scriptPort = script.port();
    script.stop();
    // Waits until the daemon's link has seen the close, so the next command meets a disconnected
    // link instead of racing the close.
    ASSERT_TRUE(waitUntil([&] { return daemon->link()->state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_EQ(exchange(post("{\"two\":2}")), jsonResponse(errorBody("kvJServerError", "jsServer connection Failed")));
    // Listens again on the same port the daemon was using.
    ASSERT_TRUE(script.listen(scriptPort));
    EXPECT_EQ(exchange(post("{\"three\":3}")), jsonResponse("{\"three\":3}"));
}

// --- serving others while a command waits ------------------------------------------------------

TEST_F(DaemonTest, OtherConnectionsAreServedWhileACommandWaits)
{
    ASSERT_TRUE(porticotest::writeFile(settings.rootDirectory + QStringLiteral("/index.html"), "index"));
    // The 400 ms responder holds the first command while a second connection gets a file, a
    // preflight and a refusal.
    script.setResponder(FakeScriptServer::slow("{\"slow\":true}", 400));
    RawHttpClient waiting(port);
    waiting.send(post("{\"wait\":1}"));
    // Makes sure the command has reached the script server before the browsing starts.
    ASSERT_TRUE(waitUntil([&] { return script.commands().size() == 1; }));

    RawHttpClient browsing(port);
    const std::optional<HttpResponse> page = browsing.exchange(get("/index.html"));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->body, QByteArray("index"));
    const std::optional<HttpResponse> preflight = browsing.exchange(
        httpRequest("OPTIONS", port, "Origin: http://localhost:7776\r\nAccess-Control-Request-Method: POST\r\n"));
    ASSERT_TRUE(preflight);
    const std::optional<HttpResponse> refusal = browsing.exchange(post("{}", "Origin: http://evil.example\r\n"));
    ASSERT_TRUE(refusal);
    // The waiting client has received no bytes yet.
    EXPECT_TRUE(waiting.pending().isEmpty());  // all of that while the command still waits

    const std::optional<HttpResponse> answer = waiting.awaitResponse();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->body, QByteArray("{\"slow\":true}"));
}

TEST_F(DaemonTest, CommandsReachTheScriptServerOneAtATimeInArrivalOrder)
{
    int inFlight = 0;
    int mostInFlight = 0;
    // The responder counts commands in flight at the script server, so any overlap lifts
    // mostInFlight above 1.
    script.setResponder([&](FakeScriptServer& server, QTcpSocket* peer, const QByteArray& command) {
        mostInFlight = std::max(mostInFlight, ++inFlight);
        // Answers 60 ms later; peer and command are copied into the timer, while the counters are
        // shared by reference.
        QTimer::singleShot(60, &server, [&, peer, command] {
            --inFlight;
            server.send(peer, "{\"answer\":" + command + "}");
        });
    });
    std::vector<std::unique_ptr<RawHttpClient>> clients;
    QList<QByteArray> sent;
    for (int i = 0; i < 5; ++i)
    {
        clients.push_back(std::make_unique<RawHttpClient>(port));
        sent << "{\"n\":" + QByteArray::number(i) + "}";
        clients.back()->send(post(sent.back()));
        // Waits until this command is queued in the daemon's link or has already reached the
        // script server, which fixes the arrival order before the next client sends.
        ASSERT_TRUE(waitUntil([&] { return daemon->link()->pendingCount() == i + 1 || script.commands().size() > i; }));
    }
    for (int i = 0; i < 5; ++i)
    {
        const std::optional<HttpResponse> response = clients[size_t(i)]->awaitResponse();
        ASSERT_TRUE(response);
        EXPECT_EQ(response->body, "{\"answer\":" + sent.at(i) + "}");
    }
    EXPECT_EQ(script.commands(), sent);
    // A peak of 1 shows that each command was held until the previous answer came back.
    EXPECT_EQ(mostInFlight, 1);
}

TEST_F(DaemonTest, BrowserLeavingWhileItsCommandWaitsDoesNotDisturbOthers)
{
    // Every command gets this fixed answer after 150 ms.
    script.setResponder(FakeScriptServer::slow("{\"late\":1}", 150));
    {
        // Leaving the block destroys this client while its command still waits at the script
        // server.
        RawHttpClient leaving(port);
        leaving.send(post("{\"gone\":1}"));
        ASSERT_TRUE(waitUntil([&] { return script.commands().size() == 1; }));
    }
    const std::optional<HttpResponse> response = RawHttpClient(port).exchange(post("{\"next\":1}"));
    ASSERT_TRUE(response);
    // The fixed text comes back to the new client, which shows the queue moved on past the
    // departed one.
    EXPECT_EQ(response->body, QByteArray("{\"late\":1}"));
    // Both connections must be released once they are done.
    EXPECT_TRUE(waitUntil([&] { return daemon->connectionCount() == 0; }));
}

// --- limits ------------------------------------------------------------------------------------

TEST_F(DaemonTest, OversizedRequestGetsAnErrorAndItsConnectionIsClosed)
{
    // With a 4096-byte limit, each request is too large in a different part: the body, one header,
    // the path, or a body that never balances. Each gets the error and a closed connection,
    // nothing is relayed, and a small request still works afterwards.
    settings.limits.maxRequestBytes = 4096;
    startDaemon();
    const QByteArray tooLarge[] = {
        post("{\"big\":\"" + QByteArray(8192, 'x') + "\"}"),
        "POST / HTTP/1.1\r\nX-Huge: " + QByteArray(8192, 'h') + "\r\n\r\n{}",
        "GET /" + QByteArray(8192, 'p') + " HTTP/1.1\r\n\r\n",
        post("{" + QByteArray(6000, '{')),  // a body that would never balance
    };
    for (const QByteArray& request : tooLarge)
    {
        RawHttpClient client(port);
        client.send(request);
        ASSERT_TRUE(client.awaitClosed());
        EXPECT_EQ(client.pending(), jsonResponse(errorBody("kvHTTPDataError", "Request too large")));
    }
    EXPECT_TRUE(script.commands().isEmpty());
    EXPECT_EQ(exchange(post("{\"small\":1}")), jsonResponse("{\"small\":1}"));
}

TEST_F(DaemonTest, ConnectionsBeyondTheLimitAreClosedAtOnceWhenNoneIsIdle)
{
    // Three connections, each with a command in progress, fill the limit, so a fourth is closed at
    // once because there is no idle one to drop.
    settings.limits.maxConnections = 3;
    startDaemon();
    // The script server holds its first answer, so every held connection has a command in progress.
    QTcpSocket* heldPeer = nullptr;
    QByteArray heldCommand;
    // Records the command and never answers it, so the later commands stay queued in the daemon's
    // link behind it.
    script.setResponder([&](FakeScriptServer&, QTcpSocket* peer, const QByteArray& command) {
        heldPeer = peer;
        heldCommand = command;
    });
    std::vector<std::unique_ptr<RawHttpClient>> held;
    for (int i = 0; i < 3; ++i)
    {
        held.push_back(std::make_unique<RawHttpClient>(port));
        held.back()->send(post("{\"held\":" + QByteArray::number(i) + "}"));
        // A pending count of i+1 shows each command is queued before the next connection opens.
        ASSERT_TRUE(waitUntil([&] { return daemon->link()->pendingCount() == i + 1; }));
    }
    RawHttpClient refused(port);
    EXPECT_TRUE(refused.awaitClosed());

    // Echo answers the queued commands once the held one is released by sending its own text back.
    script.setResponder(FakeScriptServer::echo());
    script.send(heldPeer, heldCommand);
    for (int i = 0; i < 3; ++i)
    {
        const std::optional<HttpResponse> response = held[size_t(i)]->awaitResponse();
        ASSERT_TRUE(response);
        EXPECT_EQ(response->body, "{\"held\":" + QByteArray::number(i) + "}");
    }
    // Closing every held client must bring the count to zero, after which a new connection is
    // accepted and served.
    held.clear();
    ASSERT_TRUE(waitUntil([&] { return daemon->connectionCount() == 0; }));
    EXPECT_EQ(exchange(post("{\"again\":1}")), jsonResponse("{\"again\":1}"));
}

TEST_F(DaemonTest, AtTheLimitTheLongestIdleConnectionMakesRoomForANewOne)
{
    settings.limits.maxConnections = 3;
    startDaemon();
    RawHttpClient first(port);
    // Each connection is counted before the next one opens, so the idle order is first, second,
    // third.
    ASSERT_TRUE(waitUntil([&] { return daemon->connectionCount() == 1; }));
    RawHttpClient second(port);
    ASSERT_TRUE(waitUntil([&] { return daemon->connectionCount() == 2; }));
    RawHttpClient third(port);
    ASSERT_TRUE(waitUntil([&] { return daemon->connectionCount() == 3; }));
    // The first connection is busy for a moment and then idle again: the second has been idle longest.
    ASSERT_TRUE(first.exchange(post("{\"first\":1}", "Connection: keep-alive\r\n")));

    RawHttpClient newcomer(port);
    EXPECT_TRUE(second.awaitClosed());
    const std::optional<HttpResponse> answer = newcomer.exchange(post("{\"new\":1}"));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->body, QByteArray("{\"new\":1}"));
    for (RawHttpClient* kept : {&first, &third})
    {
        const std::optional<HttpResponse> response = kept->exchange(post("{\"kept\":1}"));
        ASSERT_TRUE(response);
        EXPECT_EQ(response->body, QByteArray("{\"kept\":1}"));
    }
    // The count stays at the limit, made up of first, third and the newcomer.
    EXPECT_EQ(daemon->connectionCount(), 3);
}

TEST_F(DaemonTest, ConnectionsWithoutARequestInProgressAreClosedAfterTheIdleTime)
{
    // A silent connection closes after 150 ms. One whose command waits on a 400 ms answer stays
    // open, and so does one whose request arrives in two parts 250 ms apart; both idle out only
    // after they are answered.
    settings.limits.idleTimeoutMs = 150;
    settings.limits.bodyStepMs = 100;  // a request may take longer than the idle time to arrive
    startDaemon();
    script.setResponder(FakeScriptServer::slow("{\"slow\":1}", 400));  // and its answer too

    RawHttpClient silent(port);
    RawHttpClient answered(port);
    answered.send(post("{\"answered\":1}", "Connection: keep-alive\r\n"));
    RawHttpClient slowSender(port);
    const QByteArray request = post("{\"slowly\":1}", "Connection: keep-alive\r\n");
    // Holding back the last three bytes keeps this request in progress.
    slowSender.send(request.left(request.size() - 3));

    EXPECT_TRUE(silent.awaitClosed());
    waitUntil([] { return false; }, 250);  // pacing: the rest comes later than the idle time
    slowSender.send(request.right(3));
    for (RawHttpClient* busy : {&answered, &slowSender})
    {
        // Both get the slow responder's fixed answer.
        const std::optional<HttpResponse> response = busy->awaitResponse();
        ASSERT_TRUE(response);
        EXPECT_EQ(response->body, QByteArray("{\"slow\":1}"));
    }
    EXPECT_EQ(script.commands(), (QList<QByteArray>{"{\"answered\":1}", "{\"slowly\":1}"}));
    // Answered, they are idle again.
    EXPECT_TRUE(answered.awaitClosed());
    EXPECT_TRUE(slowSender.awaitClosed());
    EXPECT_TRUE(waitUntil([&] { return daemon->connectionCount() == 0; }));
}

// --- pause -------------------------------------------------------------------------------------

TEST_F(DaemonTest, PausedServerClosesNewConnectionsAndHoldsRequestsUntilResumed)
{
    // Accepted before the pause; the daemon must have counted it, or it would be refused as new.
    RawHttpClient early(port);
    ASSERT_TRUE(waitUntil([&] { return daemon->connectionCount() == 1; }));
    daemon->setPaused(true);

    RawHttpClient refused(port);
    EXPECT_TRUE(refused.awaitClosed());

    early.send(post("{\"held\":1}"));
    // No answer arrives within 300 ms, and the command has not been relayed.
    EXPECT_FALSE(early.awaitResponse(300));
    EXPECT_TRUE(script.commands().isEmpty());

    // Resuming lets the held request through without resending it.
    daemon->setPaused(false);
    const std::optional<HttpResponse> response = early.awaitResponse();
    ASSERT_TRUE(response);
    EXPECT_EQ(response->body, QByteArray("{\"held\":1}"));
}
} // namespace
