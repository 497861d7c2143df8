// The service component: interprets the service switches, runs the service under systemd or in
// the console, and hands start, stop, pause, resume and commands to the derived service.
#pragma once

#include "kvEventLog.h"

#include <QString>
#include <QStringList>

class QCoreApplication;
class QObject;

/// Base of a Linux service with the switches -i, -u, -e, -t, -p, -r, -c, -v and -h. Without a
/// switch the program runs as a systemd service (Type=notify, log to syslog); with -e it runs in
/// the console (log to standard error). The running instance listens on a control socket named
/// after the service. The entry point makes the application object before exec().
class kvServiceBase
{
public:
    enum ServiceFlag
    {
        Default = 0x00,
        CanBeSuspended = 0x01  ///< pause and resume are honoured
    };

    kvServiceBase(int argc, char** argv, const QString& name);
    virtual ~kvServiceBase();
    kvServiceBase(const kvServiceBase&) = delete;
    kvServiceBase& operator=(const kvServiceBase&) = delete;

    /// Interprets the first argument after the program name and does what it asks; returns the
    /// exit code. Needs the application object.
    int exec();

    QString serviceName() const { return m_name; }
    QString serviceDescription() const { return m_description; }
    void setServiceDescription(const QString& description) { m_description = description; }
    int serviceFlags() const { return m_flags; }
    void setServiceFlags(int flags) { m_flags = flags; }

    /// Writes an entry to the service's event log.
    static void logMessage(const QString& message, kvEventLog::MessageType type = kvEventLog::Success);

protected:
    /// Called on the application thread once the application object exists.
    virtual void start() = 0;
    virtual void stop() {}
    virtual void pause() {}
    virtual void resume() {}
    virtual void processCommand(int code) { Q_UNUSED(code); }

    /// The running application; null outside a run.
    QCoreApplication* application() const { return m_application; }
    /// Parent for the objects the service makes during a run; they are deleted when the run
    /// ends, while the application still exists. Null outside a run.
    QObject* serviceParent() const { return m_serviceParent; }
    /// The arguments of the run: the program, then those after "-e" in the console, or all of
    /// them as a service.
    const QStringList& arguments() const { return m_arguments; }
    /// Tells systemd that the service is up, with a status line.
    void reportReady(const QString& status);
    /// Ends the run with an exit code (a service that cannot serve).
    void quitWithError(int exitCode);

private:
    int run(bool console, const QStringList& arguments);
    int install(const QString& account);
    int uninstall();
    int printVersion();
    int printHelp();
    int control(bool succeeded, const char* failure);
    void requestStop();
    QByteArray handleControlRequest(const QByteArray& request);

    QStringList m_commandLine;  // as the program was started
    QStringList m_arguments;
    QString m_name;
    QString m_description;
    int m_flags = Default;
    QCoreApplication* m_application = nullptr;
    QObject* m_serviceParent = nullptr;
};
