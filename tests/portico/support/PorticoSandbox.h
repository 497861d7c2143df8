// The portico program in a throw-away tree: the program under <root>/<product>/bin/, its own
// configuration, runtime and unit folders, and a notify socket that receives its readiness.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class QSocketNotifier;

namespace porticotest
{
/// Outcome of a run to completion.
struct ProgramResult
{
    bool finished = false;
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

class PorticoSandbox
{
public:
    /// The program file is a hard link to the one under test (a copy across file systems), not
    /// a symbolic link: portico takes its edition and installation folder from its own file.
    explicit PorticoSandbox(const QString& product = QStringLiteral("Quillane"));

    QString root() const { return m_dir.path(); }
    QString product() const { return m_product; }
    QString programPath() const;
    /// <root>/<product>/ : the installation folder of the program.
    QString installationFolder() const;
    QString configFile() const;
    QString unitDirectory() const;
    QString runtimeDirectory() const;
    /// Writes the configuration file with these children of the "webservice" element.
    void writeConfig(const QByteArray& webserviceChildren) const;
    QProcessEnvironment environment() const;
    /// From now on the program is started the way a shell in another folder starts it: by
    /// `command` (a name is looked up through PATH, which gets `searchFolder` first).
    void startThroughShell(const QString& command, const QString& searchFolder = QString());
    /// What to start for the program with these arguments.
    QString launcher() const;
    QStringList launcherArguments(const QStringList& arguments) const;

    /// Runs the program to the end (the event loop keeps running meanwhile).
    ProgramResult run(const QStringList& arguments, int timeoutMs = 15000) const;

private:
    QTemporaryDir m_dir;
    QString m_product;
    QString m_shellCommand;  // empty: the program is started by its path
    QString m_searchFolder;
};

/// A long-running portico started by a test; terminated when the object goes.
class PorticoProcess
{
public:
    explicit PorticoProcess(const PorticoSandbox& sandbox);
    ~PorticoProcess();

    bool start(const QStringList& arguments);
    /// Waits for READY=1 on the notify socket; the listening port from its status, 0 when none.
    quint16 awaitReady(int timeoutMs = 15000);
    bool awaitFinished(int timeoutMs = 15000);
    int exitCode() const { return m_process.exitCode(); }
    QProcess::ExitStatus exitStatus() const { return m_process.exitStatus(); }
    QByteArray standardError();
    const QStringList& notifications() const { return m_notifications; }
    QProcess& process() { return m_process; }

private:
    void readNotifications();

    const PorticoSandbox& m_sandbox;
    QProcess m_process;
    QByteArray m_stderr;
    QStringList m_notifications;
    QString m_notifyPath;
    int m_notifyFd = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

/// Path of the portico program under test.
QString porticoProgram();
/// Runs any program to the end while the event loop keeps running (in-process peers answer).
ProgramResult runProgram(const QString& program, const QStringList& arguments,
                         const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
                         int timeoutMs = 15000);
} // namespace porticotest
