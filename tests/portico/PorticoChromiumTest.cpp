// A real browser against portico: Chromium headless loads pages and runs their scripts. A page
// served by portico sends a command that needs a preflight and reads the answer; a page of an
// untrusted local origin and a sandboxed iframe (origin "null") are refused.
#include "FakeScriptServer.h"
#include "PorticoSandbox.h"
#include "PorticoTestSupport.h"
#include "StaticPageServer.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{
using porticotest::FakeScriptServer;
using porticotest::PorticoProcess;
using porticotest::PorticoSandbox;
using porticotest::ProgramResult;
using porticotest::writeFile;

const QString kChromium = QStringLiteral("/usr/bin/chromium");

// The script of every page: send one command, show the answer (or the failure) in #result.
QByteArray commandScript(const QByteArray& url, const QByteArray& init, const QByteArray& report)
{
    return "fetch('" + url + "', " + init + ")"
           ".then(function (r) { return r.text(); })"
           ".then(function (t) { " + report + "('answer:' + t); })"
           ".catch(function (e) { " + report + "('failed:' + e); });";
}

QByteArray page(const QByteArray& body)
{
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body><pre id=\"result\">pending</pre>" + body
           + "<script>function show(t) { document.getElementById('result').textContent = t; }</script>"
             "</body></html>";
}

class ChromiumTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!QFileInfo::exists(kChromium))
            GTEST_SKIP() << "Chromium is not installed (scripts/deps.sh installs it)";
        ASSERT_TRUE(script.listen());
        dump = sandbox.root() + QStringLiteral("/dump.bin");
        // Pages of this service are trusted whatever port the system gives it.
        sandbox.writeConfig("<kvJServerAddin port=\"" + QByteArray::number(script.port()) + "\"/>"
                            "<portico host=\"localhost\" port=\"0\"><rootDirectory path=\"" + www().toUtf8() + "\"/>"
                            "<trustedSite site=\"http://localhost\"/><debugDump file=\"" + dump.toUtf8() + "\"/>"
                            "</portico>");
        ASSERT_TRUE(portico.start({QStringLiteral("-e")}));
        port = portico.awaitReady();
        ASSERT_NE(port, 0);
    }

    QString www() const { return sandbox.root() + QStringLiteral("/www"); }
    QByteArray origin(const char* host) const { return "http://" + QByteArray(host) + ":" + QByteArray::number(port); }

    /// Loads the page and returns the text its script left in #result.
    QString resultOf(const QString& url)
    {
        QTemporaryDir profile;
        const ProgramResult run = porticotest::runProgram(
            kChromium,
            {QStringLiteral("--headless"), QStringLiteral("--no-sandbox"), QStringLiteral("--disable-gpu"),
             QStringLiteral("--no-first-run"), QStringLiteral("--disable-background-networking"),
             QStringLiteral("--disable-component-update"), QStringLiteral("--disable-sync"),
             // A sandboxed frame gets a process of its own otherwise, and the virtual time that
             // holds the page open until its scripts are done does not wait for that process.
             QStringLiteral("--disable-features=IsolateSandboxedIframes"),
             QStringLiteral("--user-data-dir=") + profile.path(), QStringLiteral("--virtual-time-budget=15000"),
             QStringLiteral("--dump-dom"), url},
            QProcessEnvironment::systemEnvironment(), 60000);
        EXPECT_TRUE(run.finished);
        const QString dom = QString::fromUtf8(run.out);
        const int start = dom.indexOf(QStringLiteral("<pre id=\"result\">"));
        const int end = dom.indexOf(QStringLiteral("</pre>"), start);
        if (start < 0 || end < 0)
            return QStringLiteral("(no result) ") + dom + QString::fromUtf8(run.err.right(2000));
        return dom.mid(start + 17, end - start - 17);
    }

    PorticoSandbox sandbox;
    FakeScriptServer script;
    PorticoProcess portico{sandbox};
    QString dump;
    quint16 port = 0;
};

TEST_F(ChromiumTest, PageServedByPorticoSendsACommandThatNeedsAPreflightAndReadsTheAnswer)
{
    // Loaded from localhost, sent to 127.0.0.1: another origin, and the custom header makes the
    // browser ask first.
    const QByteArray init = "{method: 'POST', headers: {'Content-Type': 'application/json', 'X-Portico-Test': 'yes'},"
                            " body: JSON.stringify({cmd: 'ping', text: 'caf\\u00e9'})}";
    ASSERT_TRUE(writeFile(www() + QStringLiteral("/bridge.html"),
                          page("<script>" + commandScript(origin("127.0.0.1") + "/", init, "show") + "</script>")));
    const QString result = resultOf(QString::fromLatin1(origin("localhost") + "/bridge.html"));
    EXPECT_EQ(result, QString::fromUtf8("answer:{\"cmd\":\"ping\",\"text\":\"caf\xc3\xa9\"}"));
    EXPECT_EQ(script.commands(), QList<QByteArray>{"{\"cmd\":\"ping\",\"text\":\"caf\xc3\xa9\"}"});
    const QByteArray records = porticotest::readFile(dump);
    EXPECT_TRUE(records.contains("Access-Control-Allow-Methods: POST\r\nAccess-Control-Allow-Headers: "));
    EXPECT_TRUE(records.contains("x-portico-test"));
}

TEST_F(ChromiumTest, PageOfAnUntrustedLocalOriginIsRefused)
{
    // A plain request (no preflight): the browser sends it, and portico must refuse it itself.
    const QByteArray init = "{method: 'POST', body: '{\"cmd\":\"steal\"}'}";
    porticotest::StaticPageServer other(page("<script>" + commandScript(origin("127.0.0.1") + "/", init, "show")
                                             + "</script>"));
    ASSERT_TRUE(other.listen());
    const QString result = resultOf(QStringLiteral("http://127.0.0.1:%1/untrusted.html").arg(other.port()));
    EXPECT_EQ(result, QStringLiteral("answer:{\"name\":\"kvHTTPDataError\", \"message\":\"Accessed from untrusted Site: "
                                     "http://127.0.0.1:%1\\n\"}")
                          .arg(other.port()));
    EXPECT_TRUE(script.commands().isEmpty());
}

TEST_F(ChromiumTest, SandboxedIframeWithTheNullOriginIsRefusedByDefault)
{
    const QByteArray init = "{method: 'POST', body: '{\"cmd\":\"sandboxed\"}'}";
    QByteArray frameScript = commandScript(origin("localhost") + "/", init, "(function (m) { parent.postMessage(m, '*'); })");
    const QByteArray srcdoc = "<script>" + frameScript.replace("'", "&#39;").replace("\"", "&quot;") + "</script>";
    // The page itself is trusted; only the frame's opaque origin is refused.
    ASSERT_TRUE(writeFile(www() + QStringLiteral("/sandbox.html"),
                          page("<script>window.addEventListener('message', function (e) { show(e.data); });</script>"
                               "<iframe sandbox=\"allow-scripts\" srcdoc=\"" + srcdoc + "\"></iframe>")));
    const QString result = resultOf(QString::fromLatin1(origin("localhost") + "/sandbox.html"));
    EXPECT_EQ(result, QStringLiteral("answer:{\"name\":\"kvHTTPDataError\", \"message\":\"Accessed from untrusted Site: "
                                     "null\\n\"}"));
    EXPECT_TRUE(script.commands().isEmpty());
}
} // namespace
