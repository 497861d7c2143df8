// Speed of portico's request handling: framing and reading a request, the origin check, error
// bodies, and whole round trips (a command, a static file) through the front end on loopback.
#include "kvEventLog.h"
#include "kvHttpDaemon.h"
#include "kvHttpRequest.h"
#include "kvHttpResponse.h"
#include "kvRequestFramer.h"
#include "kvServiceSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
const QByteArray kCommand = "{\"cmd\":\"getProperty\",\"args\":{\"handle\":\"1F3\",\"name\":\"Length\"}}";

QByteArray commandRequest(quint16 port)
{
    // The Host header names the given port, and Content-Length is the size of kCommand, so the
    // framer can find the end of the body.
    return "POST /api HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port)
        + "\r\nConnection: keep-alive\r\nContent-Type: application/json\r\nOrigin: http://localhost:7776\r\n"
          "User-Agent: Mozilla/5.0 (X11; Linux x86_64) Chrome/120.0 Safari/537.36\r\nAccept: */*\r\n"
          "Content-Length: "
        + QByteArray::number(kCommand.size()) + "\r\n\r\n" + kCommand;
}

void BM_FrameAndReadCommand(benchmark::State& state)
{
    const QByteArray request = commandRequest(7776);
    for (auto _ : state)
    {
        // A fresh framer each pass. take hands over the framed request, which kvHttpRequest
        // parses.
        kvRequestFramer framer;
        framer.append(request);
        const kvHttpRequest parsed(framer.take());
        benchmark::DoNotOptimize(parsed.keepAlive());
        benchmark::DoNotOptimize(parsed.origin());
        benchmark::DoNotOptimize(parsed.namesThisHost(7776, QString()));
        benchmark::DoNotOptimize(parsed.body());
    }
}
BENCHMARK(BM_FrameAndReadCommand);

void BM_TrustedSiteCheck(benchmark::State& state)
{
    kvServiceSettings settings(QStringLiteral("/bench/Quillane/bin/portico"));
    // The eight prepended sites lengthen the list the origin is checked against.
    for (int i = 0; i < 8; ++i)
        settings.trustedSites.prepend(QStringLiteral("https://www.site%1.example").arg(i));
    for (auto _ : state)
    {
        QString origin = QStringLiteral("http://localhost:7776");
        benchmark::DoNotOptimize(settings.isTrustedSite(origin));
    }
}
BENCHMARK(BM_TrustedSiteCheck);

void BM_ErrorBody(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(kvHttpResponse::json(
            kvHttpResponse::errorBody(QStringLiteral("kvHTTPDataError"),
                                      QStringLiteral("Accessed from untrusted Site: https://unknown.example")),
            true));
}
BENCHMARK(BM_ErrorBody);

/// A daemon on loopback with an echoing script server, and one keep-alive browser connection.
class LoopbackRig
{
public:
    LoopbackRig()
        : m_settings(QStringLiteral("/bench/Quillane/bin/portico"))
    {
        // Port 0 lets the system choose a free port. serverPort reads it back for the settings.
        m_script.listen(QHostAddress(QHostAddress::LocalHost), 0);
        QObject::connect(&m_script, &QTcpServer::newConnection, [this] {
            QTcpSocket* peer = m_script.nextPendingConnection();
            // LowDelayOption sends small writes at once instead of holding them back for more
            // data.
            peer->setSocketOption(QAbstractSocket::LowDelayOption, 1);
            // Each chunk received is written straight back, so a command comes back unchanged.
            QObject::connect(peer, &QTcpSocket::readyRead, peer, [peer] { peer->write(peer->readAll()); });
        });
        m_settings.scriptServerPort = m_script.serverPort();
        m_settings.rootDirectory = m_folder.path();
        m_settings.libraryDirectory = m_folder.path();
        QFile page(m_folder.path() + QStringLiteral("/index.html"));
        page.open(QIODevice::WriteOnly);
        page.write(QByteArray(2048, 'x'));
        page.close();
        // The settings are installed before the daemon is created. They must outlive the daemon,
        // so the destructor clears them only after the daemon is gone.
        kvServiceSettings::setInstance(&m_settings);
        m_daemon = std::make_unique<kvHttpDaemon>(nullptr);
        m_daemon->listen(QHostAddress(QHostAddress::LocalHost), 0);
        m_browser.connectToHost(QHostAddress(QHostAddress::LocalHost), m_daemon->serverPort());
        m_browser.setSocketOption(QAbstractSocket::LowDelayOption, 1);
        // Runs the event loop until the connection is accepted, so the first timed round trip does
        // not include connecting.
        while (m_browser.state() != QAbstractSocket::ConnectedState)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }

    ~LoopbackRig()
    {
        m_browser.abort();
        // The daemon is destroyed before its settings instance is cleared.
        m_daemon.reset();
        kvServiceSettings::setInstance(nullptr);
    }

    quint16 port() const { return m_daemon->serverPort(); }

    /// Sends one request and runs the event loop until the whole answer is back.
    void roundTrip(const QByteArray& request)
    {
        m_browser.write(request);
        m_browser.flush();
        QByteArray answer;
        for (;;)
        {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            answer += m_browser.readAll();
            // Waits until the whole header has arrived before looking for the body length.
            const int headEnd = answer.indexOf("\r\n\r\n");
            if (headEnd < 0)
                continue;
            const int at = answer.indexOf("Content-Length: ");
            const int length = answer.mid(at + 16, answer.indexOf('\r', at) - at - 16).toInt();
            // Returns once the header, the blank line and the body are all in. For example, a
            // header ending at 100 with length 60 needs 164 bytes.
            if (answer.size() >= headEnd + 4 + length)
                return;
        }
    }

private:
    // Members are destroyed in reverse order: the browser first, then the daemon, then the servers
    // and folder it uses.
    QTemporaryDir m_folder;
    kvServiceSettings m_settings;
    QTcpServer m_script;
    std::unique_ptr<kvHttpDaemon> m_daemon;
    QTcpSocket m_browser;
};

void BM_CommandRoundTrip(benchmark::State& state)
{
    // One rig per benchmark, set up outside the loop, so every pass reuses one keep-alive
    // connection.
    LoopbackRig rig;
    const QByteArray request = commandRequest(rig.port());
    for (auto _ : state)
        rig.roundTrip(request);
}
// Real time is used because most of each pass is spent waiting on sockets, not on this thread's
// CPU.
BENCHMARK(BM_CommandRoundTrip)->UseRealTime();

void BM_StaticFileRoundTrip(benchmark::State& state)
{
    LoopbackRig rig;
    // A GET with no body, answered with the 2048-byte page.
    const QByteArray request = "GET /index.html HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(rig.port()) + "\r\n\r\n";
    for (auto _ : state)
        rig.roundTrip(request);
}
BENCHMARK(BM_StaticFileRoundTrip)->UseRealTime();
} // namespace

int main(int argc, char** argv)
{
    // The application object provides the event loop that the sockets and the daemon run on.
    QCoreApplication application(argc, argv);
    // The sink drops every log message, so logging adds no cost to the timings.
    kvEventLog::setSink([](const QString&, kvEventLog::MessageType) {});
    benchmark::Initialize(&argc, argv);
    // Exits with 1 when an argument is not recognized.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
