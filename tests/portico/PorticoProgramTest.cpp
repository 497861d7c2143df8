// The portico program as users run it: "-e" with and without a port, the configuration of its
// edition, readiness for systemd, stopping, bind failures, the debug dump, authentication at
// start, and curl as a real client.
#include "FakeAuthServer.h"
#include "FakeScriptServer.h"
#include "PorticoSandbox.h"
#include "PorticoTestSupport.h"

#include "kvAuthClient.h"
#include "kvServiceSettings.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QTcpServer>

#include <gtest/gtest.h>

#include <csignal>

namespace
{
using porticotest::FakeAuthServer;
using porticotest::FakeScriptServer;
using porticotest::PorticoProcess;
using porticotest::PorticoSandbox;
using porticotest::ProgramResult;
using porticotest::runProgram;
using porticotest::writeFile;

// Builds ` name="value"` with a leading space, so it can follow an element name or another
// attribute directly, e.g. attribute("path", "/tmp/s/www") gives ` path="/tmp/s/www"`; the value
// is written as UTF-8 exactly as given.
QByteArray attribute(const char* name, const QString& value)
{
    return QByteArray(" ") + name + "=\"" + value.toUtf8() + "\"";
}

// Each test builds its own sandbox and portico process because the configurations differ; only the
// fake script server is shared through the fixture, and it listens before the test body runs.
class ProgramTest : public ::testing::Test
{
protected:
    // The script server must be listening before baseConfig reads its port; an ASSERT failing in
    // SetUp stops the test before its body runs.
    void SetUp() override { ASSERT_TRUE(script.listen()); }

    /// The configuration every test starts from: script server, HTTP port, a web folder.
    QByteArray baseConfig(const PorticoSandbox& sandbox, quint16 httpPort, const QByteArray& porticoExtra = QByteArray(),
                          const QByteArray& porticoChildren = QByteArray()) const
    {
        // porticoExtra lands inside the portico start tag, so it must begin with a space (as "
        // allowNullOrigin=..." does); porticoChildren goes after rootDirectory and before the
        // closing tag. The root is the sandbox root plus "/www" with no trailing slash. An
        // httpPort of 0 lets the system choose, and awaitReady then reports the real port.
        return "<kvJServerAddin port=\"" + QByteArray::number(script.port()) + "\"/>\n"
               "<portico host=\"localhost\" port=\"" + QByteArray::number(httpPort) + "\"" + porticoExtra + ">"
               "<rootDirectory" + attribute("path", sandbox.root() + QStringLiteral("/www")) + "/>"
               + porticoChildren + "</portico>";
    }

    // -s silences curl's progress output and --max-time 20 bounds every request, so a portico that
    // never answers fails the test instead of hanging it; callers' arguments follow these.
    ProgramResult curl(const QStringList& arguments) const
    {
        return runProgram(QStringLiteral("curl"), QStringList{QStringLiteral("-s"), QStringLiteral("--max-time"),
                                                              QStringLiteral("20")} + arguments);
    }

    static QString url(quint16 port, const char* path = "/")
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(QLatin1String(path));
    }

    FakeScriptServer script;
};

TEST_F(ProgramTest, ExecWithAPortServesThatPortWithTheConfiguration)
{
    PorticoSandbox sandbox;
    // The configured port is a second free port, so awaitReady returning the port from the command
    // line shows the argument overrides the configuration.
    sandbox.writeConfig(baseConfig(sandbox, porticotest::freePort()));
    ASSERT_TRUE(writeFile(sandbox.root() + QStringLiteral("/www/index.html"), "<h1>portico</h1>"));
    const quint16 port = porticotest::freePort();
    PorticoProcess portico(sandbox);
    ASSERT_TRUE(portico.start({QStringLiteral("-e"), QString::number(port)}));
    ASSERT_EQ(portico.awaitReady(), port);

    EXPECT_EQ(curl({url(port, "/index.html")}).out, QByteArray("<h1>portico</h1>"));
    // A body posted to "/" is relayed to the script server, and its answer becomes the HTTP body;
    // here the answer equals the command.
    const ProgramResult command = curl({QStringLiteral("--data-binary"), QStringLiteral("{\"cmd\":\"ping\"}"), url(port)});
    EXPECT_EQ(command.out, QByteArray("{\"cmd\":\"ping\"}"));
    EXPECT_EQ(script.commands(), QList<QByteArray>{"{\"cmd\":\"ping\"}"});

    // Running the same program with -t from the sandbox asks the running instance to stop; the
    // instance is then expected to exit with code 0.
    EXPECT_EQ(sandbox.run({QStringLiteral("-t")}).exitCode, 0);
    ASSERT_TRUE(portico.awaitFinished());
    EXPECT_EQ(portico.exitCode(), 0);
    // notifications() holds the messages portico sent for systemd; joining them lets one contains
    // check find STOPPING=1 whichever message carried it.
    EXPECT_TRUE(portico.notifications().join(QLatin1Char('\n')).contains(QStringLiteral("STOPPING=1")));
    const QByteArray log = portico.standardError();
    EXPECT_TRUE(log.contains("Listening on 127.0.0.1:" + QByteArray::number(port)));
    EXPECT_TRUE(log.contains("success: New Connection"));
    EXPECT_TRUE(log.contains("success: Connection closed"));
}

// Without a port after -e the configured one is used; a word that is not a number makes portico
// let the system pick one.
TEST_F(ProgramTest, ExecAloneUsesTheConfiguredPortAndAWordLetsTheSystemChoose)
{
    PorticoSandbox sandbox;
    const quint16 configured = porticotest::freePort();
    sandbox.writeConfig(baseConfig(sandbox, configured));
    {
        // The braces end this PorticoProcess before the second one starts from the same sandbox
        // and configuration.
        PorticoProcess portico(sandbox);
        ASSERT_TRUE(portico.start({QStringLiteral("-e")}));
        EXPECT_EQ(portico.awaitReady(), configured);
    }
    PorticoProcess portico(sandbox);
    ASSERT_TRUE(portico.start({QStringLiteral("-exec"), QStringLiteral("notaport")}));
    const quint16 chosen = portico.awaitReady();
    EXPECT_NE(chosen, 0);
    EXPECT_NE(chosen, configured);
    EXPECT_EQ(curl({url(chosen, "/missing.html"), QStringLiteral("-o"), QStringLiteral("/dev/null"), QStringLiteral("-w"),
                    QStringLiteral("%{http_code}")})
                  .out,
              QByteArray("200"));
}

TEST_F(ProgramTest, TerminationSignalStopsTheServiceCleanly)
{
    PorticoSandbox sandbox;
    sandbox.writeConfig(baseConfig(sandbox, 0));
    PorticoProcess portico(sandbox);
    ASSERT_TRUE(portico.start({QStringLiteral("-e")}));
    ASSERT_NE(portico.awaitReady(), 0);
    ::kill(pid_t(portico.process().processId()), SIGTERM);
    ASSERT_TRUE(portico.awaitFinished());
    EXPECT_EQ(portico.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(portico.exitCode(), 0);
}

TEST_F(ProgramTest, PortInUseIsLoggedAndEndsTheProcessCleanly)
{
    // Holding a local port open here makes portico's bind to that same port fail.
    QTcpServer occupant;
    ASSERT_TRUE(occupant.listen(QHostAddress(QHostAddress::LocalHost), 0));
    FakeAuthServer auth;  // so that authentication has nothing to report
    ASSERT_TRUE(auth.listen());
    PorticoSandbox sandbox;
    sandbox.writeConfig(baseConfig(sandbox, occupant.serverPort()) + "<kvJServerAuth port=\""
                        + QByteArray::number(auth.port()) + "\"/>");
    // run() waits for the program to finish, since a failed bind means it never becomes ready.
    const ProgramResult result = sandbox.run({QStringLiteral("-e")});
    ASSERT_TRUE(result.finished);
    EXPECT_NE(result.exitCode, 0);
    // Nothing else: no warnings from objects that outlive the application.
    EXPECT_EQ(result.err, "Quillane API Service: error: Failed to bind to port " + QByteArray::number(occupant.serverPort())
                              + "\nThe service could not be executed.\n");
}

TEST_F(ProgramTest, EditionFollowsTheFolderTheProgramIsInstalledIn)
{
    // The name of the folder the program is installed in selects the edition: the service name
    // printed by -v and the folder the configuration is read from.
    const struct
    {
        const char* folder;
        const char* serviceName;
    } cases[] = {
        {"Quillane", "Quillane API Service"},
        {"Korvel", "Korvel API Service"},
        {"quillane", "Korvel API Service"},  // letter case makes another product
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.folder);
        PorticoSandbox sandbox(QString::fromLatin1(c.folder));
        const quint16 configured = porticotest::freePort();
        // If the configuration were read from another edition's folder, awaitReady would not
        // return this configured port.
        sandbox.writeConfig(baseConfig(sandbox, configured));  // in the edition's organisation folder
        const ProgramResult version = sandbox.run({QStringLiteral("-v")});
        EXPECT_TRUE(version.out.startsWith(c.serviceName)) << version.out.constData();
        PorticoProcess portico(sandbox);
        ASSERT_TRUE(portico.start({QStringLiteral("-e")}));
        EXPECT_EQ(portico.awaitReady(), configured);
    }
}

TEST_F(ProgramTest, EditionComesFromTheProgramFileHoweverItIsStarted)
{
    // The edition must come from the program file's own location, not from the current folder or
    // the folder of a link that started it.
    enum class Start
    {
        ByPath,
        ThroughPath,
        ThroughALinkOnPath
    };
    const struct
    {
        const char* name;
        Start start;
    } cases[] = {
        {"by its path", Start::ByPath},
        {"through PATH from another folder", Start::ThroughPath},
        {"through a link in a folder on PATH", Start::ThroughALinkOnPath},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        PorticoSandbox sandbox(QStringLiteral("Korvel"));
        if (c.start == Start::ThroughPath)
            sandbox.startThroughShell(QStringLiteral("portico"), sandbox.installationFolder() + QStringLiteral("bin"));
        if (c.start == Start::ThroughALinkOnPath)
        {
            const QString links = sandbox.root() + QStringLiteral("/links");
            ASSERT_TRUE(QDir().mkpath(links));
            // The link's folder carries no edition name, so the expected edition can only come
            // from the file the link points to.
            ASSERT_TRUE(QFile::link(sandbox.programPath(), links + QStringLiteral("/portico")));
            sandbox.startThroughShell(QStringLiteral("portico"), links);
        }
        EXPECT_TRUE(sandbox.run({QStringLiteral("-v")}).out.startsWith("Korvel API Service: Korvel API HTTP service"));

        // The unit starts the program file itself, so that the service finds the same edition.
        ASSERT_EQ(sandbox.run({QStringLiteral("-i")}).exitCode, 0);
        // The unit file is named after the edition's service, and its ExecStart must quote the
        // program file's path rather than the link or PATH name used to start it.
        const QByteArray unit = porticotest::readFile(sandbox.unitDirectory() + QStringLiteral("/korvel-api-service.service"));
        EXPECT_TRUE(unit.contains("ExecStart=\"" + sandbox.programPath().toUtf8() + "\"\n")) << unit.constData();
        // Uninstalling after each case lets the next case install again.
        EXPECT_EQ(sandbox.run({QStringLiteral("-u")}).exitCode, 0);

        // The edition's configuration folder and authentication text.
        FakeAuthServer auth;
        ASSERT_TRUE(auth.listen());
        const quint16 configured = porticotest::freePort();
        sandbox.writeConfig(baseConfig(sandbox, configured) + "<kvJServerAuth port=\"" + QByteArray::number(auth.port())
                            + "\"/>");
        PorticoProcess portico(sandbox);
        ASSERT_TRUE(portico.start({QStringLiteral("-e")}));
        EXPECT_EQ(portico.awaitReady(), configured);
        // The same bytes as the default-text test expects for this edition without a secret, which
        // shows the edition's authentication text was used.
        EXPECT_EQ(auth.received().toHex(), QByteArray("93b9b4af5f43b7fb595db3de948e5dc4"));
    }
}

TEST_F(ProgramTest, DebugDumpHoldsNumberedLengthPrefixedRecordsOfOneRun)
{
    PorticoSandbox sandbox;
    const QString dump = sandbox.root() + QStringLiteral("/dump.bin");
    // Leftover content in the dump file must not survive the run: only this run's two records may
    // be read back.
    ASSERT_TRUE(writeFile(dump, "records of an earlier run"));
    sandbox.writeConfig(baseConfig(sandbox, 0, QByteArray(), "<debugDump" + attribute("file", dump) + "/>"));
    PorticoProcess portico(sandbox);
    ASSERT_TRUE(portico.start({QStringLiteral("-e")}));
    const quint16 port = portico.awaitReady();
    ASSERT_NE(port, 0);
    EXPECT_EQ(curl({QStringLiteral("--data-binary"), QStringLiteral("{\"dump\":1}"), url(port)}).out,
              QByteArray("{\"dump\":1}"));
    // Stopping portico before reading the file means every record has been written.
    EXPECT_EQ(sandbox.run({QStringLiteral("-t")}).exitCode, 0);
    ASSERT_TRUE(portico.awaitFinished());

    QFile file(dump);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // QDataStream reads each QByteArray as a 4-byte big-endian length followed by that many bytes,
    // matching the record format the dump is expected to use.
    QDataStream stream(bytes);
    QList<QByteArray> records;
    while (!stream.atEnd())
    {
        QByteArray record;
        stream >> record;
        // A record cut short sets a status other than Ok, so a truncated or foreign file fails
        // here rather than producing a wrong count.
        ASSERT_EQ(stream.status(), QDataStream::Ok);
        records << record;
    }
    ASSERT_EQ(records.size(), 2);
    // 0x17 is 23, the length of the first record: "0: ToServer\n" (12 bytes), "{\"dump\":1}" (10
    // bytes) and the closing "\n" (1 byte).
    EXPECT_EQ(bytes.left(4), QByteArray("\0\0\0\x17", 4));  // 4-byte big-endian length
    EXPECT_EQ(records.at(0), QByteArray("0: ToServer\n{\"dump\":1}\n"));
    EXPECT_TRUE(records.at(1).startsWith("1: ToBrowser\nHTTP/1.1 200 OK\r\nConnection: close\r\n"));
    EXPECT_TRUE(records.at(1).endsWith("\r\n\r\n{\"dump\":1}\n"));
}

TEST_F(ProgramTest, StartAuthenticatesWithTheConfiguredTextBeforeListening)
{
    FakeAuthServer auth;
    ASSERT_TRUE(auth.listen());
    // The challenge mixes bytes above 0x7f with ASCII letters, and the secret holds a two-byte
    // UTF-8 character, so the answer depends on the exact bytes used.
    auth.setChallenge({"\x01\xff\x80" "abc"});
    PorticoSandbox sandbox;
    sandbox.writeConfig(baseConfig(sandbox, 0) + "<kvJServerAuth port=\"" + QByteArray::number(auth.port())
                        + "\" secret=\"s3cr\xc3\xa9t\"/>");
    PorticoProcess portico(sandbox);
    ASSERT_TRUE(portico.start({QStringLiteral("-e")}));
    ASSERT_NE(portico.awaitReady(), 0);
    // awaitReady returning means portico is listening, and by then the fake server has already
    // received the answer, which shows authentication comes first.
    EXPECT_EQ(auth.received().toHex(), QByteArray("a51da2e0460cf06f1cfe4497ba0875cc"));
    EXPECT_TRUE(auth.clientConnected());
    EXPECT_FALSE(portico.standardError().contains("s3cr"));  // the text is never logged
}

TEST_F(ProgramTest, DefaultAuthenticationTextOfTheEditionIsUsedWithoutASecret)
{
    FakeAuthServer auth;
    ASSERT_TRUE(auth.listen());
    PorticoSandbox sandbox(QStringLiteral("Korvel"));
    sandbox.writeConfig(baseConfig(sandbox, 0) + "<kvJServerAuth port=\"" + QByteArray::number(auth.port()) + "\"/>");
    PorticoProcess portico(sandbox);
    ASSERT_TRUE(portico.start({QStringLiteral("-e")}));
    ASSERT_NE(portico.awaitReady(), 0);
    EXPECT_EQ(auth.received().toHex(), QByteArray("93b9b4af5f43b7fb595db3de948e5dc4"));
}

TEST_F(ProgramTest, FilesComeFromTheInstallationFolderWhenNoRootIsConfigured)
{
    PorticoSandbox sandbox;
    // With no rootDirectory and no script server configured, files are looked up in the
    // installation folder.
    sandbox.writeConfig("<portico host=\"localhost\" port=\"0\"/>");
    ASSERT_TRUE(writeFile(sandbox.installationFolder() + QStringLiteral("index.html"), "installation index"));
    ASSERT_TRUE(writeFile(sandbox.installationFolder() + QStringLiteral("APISDK/kwLibrary/kw.js"), "library script"));
    PorticoProcess portico(sandbox);
    ASSERT_TRUE(portico.start({QStringLiteral("-e")}));
    const quint16 port = portico.awaitReady();
    ASSERT_NE(port, 0);
    EXPECT_EQ(curl({url(port, "/index.html")}).out, QByteArray("installation index"));
    // A request for kw.js under an unrelated folder is expected to return the file stored under
    // APISDK/kwLibrary.
    EXPECT_EQ(curl({url(port, "/some/folder/kw.js")}).out, QByteArray("library script"));
}

TEST_F(ProgramTest, RequestTargetsOutsideTheRootFolderAreNotServed)
{
    PorticoSandbox sandbox;
    // The root is ".../www", so a plain string join with the target "-private/secret.html" would
    // reach the sibling folder ".../www-private"; both escape attempts must give an empty body.
    sandbox.writeConfig(baseConfig(sandbox, 0));  // the root folder is configured without a trailing "/"
    ASSERT_TRUE(writeFile(sandbox.root() + QStringLiteral("/www/index.html"), "index"));
    ASSERT_TRUE(writeFile(sandbox.root() + QStringLiteral("/www-private/secret.html"), "secret"));
    PorticoProcess portico(sandbox);
    ASSERT_TRUE(portico.start({QStringLiteral("-e")}));
    const quint16 port = portico.awaitReady();
    ASSERT_NE(port, 0);
    const struct
    {
        const char* target;
        const char* page;
    } cases[] = {
        {"/index.html", "index"},
        {"-private/secret.html", ""},
        {"/../www-private/secret.html", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.target);
        // --request-target sends the target as written, and --path-as-is stops curl from
        // collapsing "/../" before sending it.
        EXPECT_EQ(curl({QStringLiteral("--path-as-is"), QStringLiteral("--request-target"), QString::fromLatin1(c.target),
                        url(port)})
                      .out,
                  QByteArray(c.page));
    }
}

TEST_F(ProgramTest, CurlSeesTheAnswersOnTheWire)
{
    const QByteArray nonAscii = "{\"t\":\"caf\xc3\xa9 \xe2\x82\xac\"}";
    // The answer holds two- and three-byte UTF-8 characters, so its byte count differs from its
    // character count.
    script.setResponder(FakeScriptServer::answer(nonAscii));
    PorticoSandbox sandbox;
    sandbox.writeConfig(baseConfig(sandbox, 0, QByteArray(), "<trustedSite site=\"http://app.example\"/>"));
    PorticoProcess portico(sandbox);
    ASSERT_TRUE(portico.start({QStringLiteral("-e")}));
    const quint16 port = portico.awaitReady();
    ASSERT_NE(port, 0);

    const QString answerFile = sandbox.root() + QStringLiteral("/answer.bin");
    // -D - writes the headers to standard output and -o writes the body to a file, so the headers
    // and the exact body bytes can be checked apart.
    const ProgramResult relayed = curl({QStringLiteral("-D"), QStringLiteral("-"), QStringLiteral("-o"), answerFile,
                                        QStringLiteral("--data-binary"), QStringLiteral("{\"q\":1}"), url(port)});
    EXPECT_EQ(porticotest::readFile(answerFile), nonAscii);
    // Content-Length must count bytes: the é and € make it larger than the number of characters.
    EXPECT_TRUE(relayed.out.contains("Content-Length: " + QByteArray::number(nonAscii.size()) + "\r\n"));
    EXPECT_TRUE(relayed.out.contains("Access-Control-Allow-Origin: *\r\n"));

    const ProgramResult preflight =
        curl({QStringLiteral("-i"), QStringLiteral("-X"), QStringLiteral("OPTIONS"), QStringLiteral("-H"),
              QStringLiteral("Origin: http://app.example"), QStringLiteral("-H"),
              QStringLiteral("Access-Control-Request-Method: POST"), QStringLiteral("-H"),
              QStringLiteral("Access-Control-Request-Headers: x-token"), url(port)});
    // The preflight answer allows POST and repeats the requested header name in
    // Access-Control-Allow-Headers.
    EXPECT_TRUE(preflight.out.contains("Access-Control-Allow-Methods: POST\r\nAccess-Control-Allow-Headers: x-token\r\n"));

    const ProgramResult untrusted = curl({QStringLiteral("-H"), QStringLiteral("Origin: http://evil.example"),
                                          QStringLiteral("--data-binary"), QStringLiteral("{}"), url(port)});
    EXPECT_EQ(untrusted.out,
              QByteArray("{\"name\":\"kvHTTPDataError\", \"message\":\"Accessed from untrusted Site: http://evil.example\\n\"}"));
    const ProgramResult sandboxed = curl({QStringLiteral("-H"), QStringLiteral("Origin: null"),
                                          QStringLiteral("--data-binary"), QStringLiteral("{}"), url(port)});
    // The "null" origin of sandboxed frames is refused unless the configuration allows it.
    EXPECT_TRUE(sandboxed.out.contains("untrusted Site: null"));
    const ProgramResult rebound =
        curl({QStringLiteral("-H"), QStringLiteral("Host: rebound.example:%1").arg(port), QStringLiteral("--data-binary"),
              QStringLiteral("{}"), url(port)});
    // A Host header naming a host other than the configured one is refused even though the
    // connection reaches the right port.
    EXPECT_TRUE(rebound.out.contains("untrusted host"));
    // Only the first command reached the script server: the preflight and the three refused
    // requests were all answered by portico itself.
    EXPECT_EQ(script.commands().size(), 1);

    // Keep-alive: two commands over one connection.
    const ProgramResult twice = curl({QStringLiteral("-H"), QStringLiteral("Connection: keep-alive"),
                                      QStringLiteral("--data-binary"), QStringLiteral("{\"q\":2}"), url(port),
                                      QStringLiteral("--next"), QStringLiteral("-H"),
                                      QStringLiteral("Connection: keep-alive"), QStringLiteral("--data-binary"),
                                      QStringLiteral("{\"q\":3}"), url(port)});
    EXPECT_EQ(twice.out, nonAscii + nonAscii);
    const QByteArray log = portico.standardError();
    // Relayed, preflight, untrusted origin, null origin and foreign host each open their own
    // connection (five), and the two keep-alive commands share a sixth.
    EXPECT_EQ(log.count("New Connection"), 6);  // five single requests, then one for both
}

TEST_F(ProgramTest, SiteServedUnderTheConfiguredHostNameIsUsable)
{
    PorticoSandbox sandbox;
    QByteArray config = baseConfig(sandbox, 0);
    // Only the host attribute changes, so the site must work under a name other than localhost.
    config.replace("host=\"localhost\"", "host=\"portico.test\"");
    sandbox.writeConfig(config);
    ASSERT_TRUE(writeFile(sandbox.root() + QStringLiteral("/www/index.html"), "index"));
    PorticoProcess portico(sandbox);
    ASSERT_TRUE(portico.start({QStringLiteral("-e")}));
    const quint16 port = portico.awaitReady();
    ASSERT_NE(port, 0);
    // curl sends "Host: portico.test:PORT" and connects to 127.0.0.1.
    const QStringList resolve{QStringLiteral("--resolve"), QStringLiteral("portico.test:%1:127.0.0.1").arg(port)};
    const QString site = QStringLiteral("http://portico.test:%1/").arg(port);
    EXPECT_EQ(curl(resolve + QStringList{site + QStringLiteral("index.html")}).out, QByteArray("index"));
    EXPECT_EQ(curl(resolve + QStringList{QStringLiteral("--data-binary"), QStringLiteral("{\"named\":1}"), site}).out,
              QByteArray("{\"named\":1}"));
    EXPECT_EQ(script.commands(), QList<QByteArray>{"{\"named\":1}"});
}

TEST_F(ProgramTest, NullOriginIsAcceptedWhenTheConfigurationAllowsIt)
{
    PorticoSandbox sandbox;
    // porticoExtra starts with a space because it is placed inside the portico start tag.
    sandbox.writeConfig(baseConfig(sandbox, 0, " allowNullOrigin=\"true\""));
    PorticoProcess portico(sandbox);
    ASSERT_TRUE(portico.start({QStringLiteral("-e")}));
    const quint16 port = portico.awaitReady();
    ASSERT_NE(port, 0);
    EXPECT_EQ(curl({QStringLiteral("-H"), QStringLiteral("Origin: null"), QStringLiteral("--data-binary"),
                    QStringLiteral("{\"sandboxed\":1}"), url(port)})
                  .out,
              QByteArray("{\"sandboxed\":1}"));
}
} // namespace
