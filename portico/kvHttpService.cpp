// The portico service: authenticates to the script server, then serves HTTP on 127.0.0.1 and
// connects the command link; pause and resume reach the HTTP server.
#include "kvHttpService.h"

#include "kvAuthClient.h"
#include "kvHttpDaemon.h"
#include "kvServiceSettings.h"
#include "kvTcpClient.h"

#include <QCoreApplication>
#include <QHostAddress>

// CanBeSuspended lets the service manager send pause and resume.
kvHttpService::kvHttpService(int argc, char** argv, const QString& name, const QString& productName)
    : kvServiceBase(argc, argv, name)
    , m_productName(productName)
{
    setServiceDescription(descriptionFor(productName));
    setServiceFlags(CanBeSuspended);
}

// The edition check on the product name chooses between the two names.
QString kvHttpService::serviceNameFor(const QString& productName)
{
    return kvServiceSettings::isFirstEdition(productName) ? QStringLiteral("Quillane API Service")
                                                          : QStringLiteral("Korvel API Service");
}

QString kvHttpService::descriptionFor(const QString& productName)
{
    return kvServiceSettings::isFirstEdition(productName) ? QStringLiteral("Quillane API HTTP service")
                                                          : QStringLiteral("Korvel API HTTP service");
}

// Listening starts only when authentication reports finished, so no browser is served before it.
// The client is parented to the service parent.
void kvHttpService::start()
{
    // Each run starts a new dump; done here so that control switches leave a running dump alone.
    kvServiceSettings::instance()->deleteDebugDump();
    m_auth = new kvAuthClient(serviceParent());
    QObject::connect(m_auth, &kvAuthClient::finished, serviceParent(), [this] { listenForBrowsers(); });
    m_auth->authenticate();
}

// The first argument after the program name overrides the configured port. toUShort() yields 0 for
// text that is not a number, and QTcpServer then picks a free port, which is why the status line
// reports serverPort() rather than port.
void kvHttpService::listenForBrowsers()
{
    const quint16 port = arguments().size() >= 2 ? arguments().at(1).toUShort()
                                               : static_cast<quint16>(kvServiceSettings::instance()->httpPort);
    m_daemon = new kvHttpDaemon(serviceParent());
    m_daemon->listen(QHostAddress(QHostAddress::LocalHost), port);
    m_daemon->link()->ensureConnected();
    if (!m_daemon->isListening())
    {
        logMessage(QStringLiteral("Failed to bind to port %1").arg(port), kvEventLog::Error);
        quitWithError(1);
        return;
    }
    const QString status = QStringLiteral("Listening on 127.0.0.1:%1").arg(m_daemon->serverPort());
    logMessage(status, kvEventLog::Information);
    reportReady(status);
}

// Before listenForBrowsers() has run, m_daemon is null, so a pause does nothing.
void kvHttpService::pause()
{
    if (m_daemon)
        m_daemon->setPaused(true);
}

// As with pause(), a resume before the daemon exists is ignored.
void kvHttpService::resume()
{
    if (m_daemon)
        m_daemon->setPaused(false);
}
