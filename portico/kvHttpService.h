// The portico service: authenticates to the script server, then serves HTTP on 127.0.0.1 and
// connects the command link; pause and resume reach the HTTP server.
#pragma once

#include "kvServiceBase.h"

class kvAuthClient;
class kvHttpDaemon;

/// The service the entry point runs; the edition's product name selects its texts.
class kvHttpService : public kvServiceBase
{
public:
    kvHttpService(int argc, char** argv, const QString& name, const QString& productName);

    /// Service name of the edition ("Quillane API Service" or "Korvel API Service").
    static QString serviceNameFor(const QString& productName);
    /// Service description of the edition.
    static QString descriptionFor(const QString& productName);

protected:
    void start() override;
    void pause() override;
    void resume() override;

private:
    void listenForBrowsers();

    kvHttpDaemon* m_daemon = nullptr;  // a child of the service parent
    QString m_productName;
    kvAuthClient* m_auth = nullptr;    // a child of the service parent; its connection stays open
};
