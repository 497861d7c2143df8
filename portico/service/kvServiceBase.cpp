// The service component: interprets the service switches, runs the service under systemd or in
// the console, and hands start, stop, pause, resume and commands to the derived service.
#include "kvServiceBase.h"

#include "kvServiceControlServer.h"
#include "kvServiceController.h"
#include "kvServiceUnit.h"
#include "kvTerminationWatcher.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTimer>

#include <cstdio>
#include <systemd/sd-daemon.h>

#ifndef PORTICO_VERSION
// Version shown by -version when the build defines none.
#define PORTICO_VERSION "0"
#endif

namespace
{
// Only these exact spellings count: "--exec" or "-E" is no switch and falls through to running as
// a service.
bool isSwitch(const QString& argument, const char* shortForm, const char* longForm)
{
    return argument == QLatin1String(shortForm) || argument == QLatin1String(longForm);
}

// Writes the text in the locale's encoding with no formatting, so a '%' in a service name prints
// as it is.
void print(FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
}
} // namespace

// Copies every argument, argv[0] included, decoded from the locale's encoding; argv itself is not
// kept.
kvServiceBase::kvServiceBase(int argc, char** argv, const QString& name)
    : m_name(name)
{
    for (int i = 0; i < argc; ++i)
        m_commandLine << QString::fromLocal8Bit(argv[i]);
}

kvServiceBase::~kvServiceBase() = default;

void kvServiceBase::logMessage(const QString& message, kvEventLog::MessageType type)
{
    kvEventLog::write(message, type);
}

// Only the first argument after the program is looked at; an unknown one, or none, runs the
// service. Switches that need no running instance come before the controller is built. Exit codes:
// 0 on success, 1 for a failed switch, -4 when a service run ends with a nonzero code.
int kvServiceBase::exec()
{
    const QString option = m_commandLine.value(1);
    if (isSwitch(option, "-e", "-exec"))
    {
        // Drops the switch, so that arguments() of the run start with the program and then
        // whatever followed -e, e.g. "portico -e 8080" gives ("portico", "8080").
        QStringList arguments = m_commandLine;
        arguments.removeAt(1);
        const int code = run(true, arguments);
        if (code != 0)
            print(stderr, QStringLiteral("The service could not be executed.\n"));
        return code;
    }
    if (isSwitch(option, "-i", "-install"))
        return install(m_commandLine.value(2));
    if (isSwitch(option, "-u", "-uninstall"))
        return uninstall();
    if (isSwitch(option, "-v", "-version"))
        return printVersion();
    if (isSwitch(option, "-h", "-help"))
        return printHelp();

    const kvServiceController controller(m_name);
    if (isSwitch(option, "-t", "-terminate"))
        return control(controller.terminate(), "The service could not be stopped.\n");
    if (isSwitch(option, "-p", "-pause"))
        return control(controller.pause(), "The service could not be paused.\n");
    if (isSwitch(option, "-r", "-resume"))
        return control(controller.resume(), "The service could not be resumed.\n");
    if (isSwitch(option, "-c", "-command"))
    {
        bool isNumber = false;
        // A missing or non-numeric code ("-c" alone, "-c abc") fails before anything is sent,
        // because && stops at isNumber.
        const int code = m_commandLine.value(2).toInt(&isNumber);
        return control(isNumber && controller.sendCommand(code), "The command could not be sent to the service.\n");
    }

    // A run ended through quitWithError also lands in the failure branch, since the code is what
    // the event loop returned.
    const int code = run(false, m_commandLine);
    if (code == 0)
        return 0;
    print(stderr, QStringLiteral("The service %1 could not start\n").arg(m_name));
    return -4;
}

// Returns 1 when there is no application object. The log is opened before anything can log. The
// termination watcher and the control server live on this stack for the whole run. A control
// socket that cannot listen only costs a warning, and the run goes on without remote control.
int kvServiceBase::run(bool console, const QStringList& arguments)
{
    m_application = QCoreApplication::instance();
    if (!m_application)
        return 1;
    m_arguments = arguments;
    kvEventLog::open(m_name, console);

    kvTerminationWatcher termination;
    // SIGTERM from systemd and Ctrl+C both end up in requestStop on the event loop, never inside a
    // signal handler.
    QObject::connect(&termination, &kvTerminationWatcher::terminationRequested, &termination, [this] { requestStop(); });
    kvServiceControlServer control(m_name, [this](const QByteArray& request) { return handleControlRequest(request); });
    QString reason;
    if (!control.listen(&reason))
        logMessage(reason, kvEventLog::Warning);

    int code = 0;
    {
        // The service's objects go while the application still exists: a socket that is still
        // looking up a host name needs it to cancel the lookup.
        QObject serviceParent;
        m_serviceParent = &serviceParent;
        // Queued rather than called, so start() runs inside the event loop, where reportReady and
        // quitWithError can take effect.
        QTimer::singleShot(0, &serviceParent, [this] { start(); });
        code = m_application->exec();
        // Cleared before the parent object goes out of scope, so serviceParent() never hands out a
        // pointer to a destroyed object.
        m_serviceParent = nullptr;
    }
    m_application = nullptr;
    return code;
}

void kvServiceBase::reportReady(const QString& status)
{
    // READY=1 and the status go in one message; under Type=notify systemd counts the unit as
    // started only after this.
    sd_notify(0, (QStringLiteral("READY=1\nSTATUS=") + status).toUtf8().constData());
}

// Does nothing outside a run.
void kvServiceBase::quitWithError(int exitCode)
{
    if (m_application)
        m_application->exit(exitCode);
}

// Tells systemd first, then lets the derived service stop, then leaves the event loop with code 0.
// The objects under serviceParent are deleted only after exec returns.
void kvServiceBase::requestStop()
{
    sd_notify(0, "STOPPING=1");
    stop();
    if (m_application)
        m_application->quit();
}

// Replies "running" for status, "ok" on success, and "refused" for pause or resume without
// CanBeSuspended or for a non-numeric command. Anything else gets "unknown". The controller counts
// only "ok" as success, and any nonempty reply to status as running.
QByteArray kvServiceBase::handleControlRequest(const QByteArray& request)
{
    if (request == "status")
        return QByteArrayLiteral("running");
    if (request == "terminate")
    {
        // After the reply has gone out.
        QTimer::singleShot(0, m_application, [this] { requestStop(); });
        return QByteArrayLiteral("ok");
    }
    if (request == "pause" || request == "resume")
    {
        // Without CanBeSuspended the derived pause and resume are never called and the systemd
        // status stays unchanged.
        if (!(m_flags & CanBeSuspended))
            return QByteArrayLiteral("refused");
        const bool pausing = request == "pause";
        if (pausing)
            pause();
        else
            resume();
        sd_notify(0, pausing ? "STATUS=Paused" : "STATUS=Running");
        return QByteArrayLiteral("ok");
    }
    if (request.startsWith("command "))
    {
        bool isNumber = false;
        // Skips the eight characters of "command ": "command 42" gives 42, while "command x" is
        // refused.
        const int code = request.mid(8).toInt(&isNumber);
        if (!isNumber)
            return QByteArrayLiteral("refused");
        processCommand(code);
        return QByteArrayLiteral("ok");
    }
    return QByteArrayLiteral("unknown");
}

// Maps a controller result to an exit code: 0, or 1 after printing the message.
int kvServiceBase::control(bool succeeded, const char* failure)
{
    if (succeeded)
        return 0;
    print(stderr, QString::fromLatin1(failure));
    return 1;
}

// Refuses to overwrite an existing unit; kvServiceUnit::install checks the account, if one is
// given.
int kvServiceBase::install(const QString& account)
{
    const kvServiceUnit unit(m_name, m_description);
    if (unit.isInstalled())
    {
        print(stderr, QStringLiteral("The service %1 is already installed\n").arg(m_name));
        return 1;
    }
    // The program file itself, the one the edition was read from: started through PATH,
    // argv[0] names no folder.
    const QString program = QCoreApplication::applicationFilePath();
    if (!unit.install(program, account))
    {
        print(stderr, QStringLiteral("The service %1 could not be installed\n").arg(m_name));
        return 1;
    }
    print(stdout, QStringLiteral("The service %1 has been installed under: %2\n").arg(m_name, unit.filePath()));
    return 0;
}

int kvServiceBase::uninstall()
{
    const kvServiceUnit unit(m_name, m_description);
    if (!unit.isInstalled())
    {
        print(stderr, QStringLiteral("The service %1 is not installed\n").arg(m_name));
        return 1;
    }
    if (!unit.uninstall())
    {
        print(stderr, QStringLiteral("The service %1 could not be uninstalled\n").arg(m_name));
        return 1;
    }
    print(stdout, QStringLiteral("The service %1 has been uninstalled.\n").arg(m_name));
    return 0;
}

int kvServiceBase::printVersion()
{
    // Both checks are fresh: the unit file on disk, and whether the control socket answers within
    // the controller's timeouts.
    const bool installed = kvServiceUnit(m_name, m_description).isInstalled();
    const bool running = kvServiceController(m_name).isRunning();
    print(stdout, QStringLiteral("%1: %2 (portico %3)\nThe service is %4 and %5.\n")
                      .arg(m_name, m_description, QStringLiteral(PORTICO_VERSION),
                           installed ? QStringLiteral("installed") : QStringLiteral("not installed"),
                           running ? QStringLiteral("running") : QStringLiteral("not running")));
    return 0;
}

int kvServiceBase::printHelp()
{
    // Only the file name of argv[0], so the usage line reads the same whatever path the program
    // was started through.
    const QString program = QFileInfo(m_commandLine.value(0)).fileName();
    print(stdout, QStringLiteral("%1: %2\n\n"
                                 "Usage: %3 [switch]\n"
                                 "  -i, -install [account] [password]  install the systemd unit (the password is not used)\n"
                                 "  -u, -uninstall                     remove the systemd unit\n"
                                 "  -e, -exec [port]                   run in the console\n"
                                 "  -t, -terminate                     stop the running service\n"
                                 "  -p, -pause                         pause the running service\n"
                                 "  -r, -resume                        resume the paused service\n"
                                 "  -c, -command num                   send a command code to the running service\n"
                                 "  -v, -version                       print name, description and state\n"
                                 "  -h, -help                          print this text\n"
                                 "  (no switch)                        run as a systemd service\n")
                      .arg(m_name, m_description, program));
    return 0;
}
