// The portico program in a throw-away tree: the program under <root>/<product>/bin/, its own
// configuration, runtime and unit folders, and a notify socket that receives its readiness.
#include "PorticoSandbox.h"

#include "PorticoTestSupport.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSocketNotifier>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace porticotest
{
QString porticoProgram()
{
    // PORTICO_PROGRAM is a compile-time macro holding the path of the built program.
    return QStringLiteral(PORTICO_PROGRAM);
}

PorticoSandbox::PorticoSandbox(const QString& product)
    : m_product(product)
{
    // The bin folder must exist before the link or the copy can be made inside it.
    QDir().mkpath(installationFolder() + QStringLiteral("bin"));
    QDir().mkpath(runtimeDirectory());
    // When the hard link cannot be made, a plain copy takes its place.
    if (::link(QFile::encodeName(porticoProgram()).constData(), QFile::encodeName(programPath()).constData()) != 0)
        QFile::copy(porticoProgram(), programPath());
}

QString PorticoSandbox::programPath() const
{
    return installationFolder() + QStringLiteral("bin/portico");
}

QString PorticoSandbox::installationFolder() const
{
    return root() + QLatin1Char('/') + m_product + QLatin1Char('/');
}

QString PorticoSandbox::configFile() const
{
    // The organisation folder depends on the product name: one name maps to the first folder,
    // every other name to the second.
    const QString organisation = m_product == QLatin1String("Quillane") ? QStringLiteral("Orvandel")
                                                                        : QStringLiteral("Brunholt");
    // The file lies under root/config, the folder that environment() gives the program as
    // XDG_CONFIG_DIRS.
    return root() + QStringLiteral("/config/") + organisation + QLatin1Char('/') + m_product
        + QStringLiteral("/addinConfigs/kvJServerAddin.xml");
}

QString PorticoSandbox::unitDirectory() const
{
    return root() + QStringLiteral("/units");
}

QString PorticoSandbox::runtimeDirectory() const
{
    return root() + QStringLiteral("/run");
}

void PorticoSandbox::writeConfig(const QByteArray& webserviceChildren) const
{
    // The given children are placed verbatim inside a fixed outer element chain; writeFile creates
    // the missing folders.
    writeFile(configFile(), "<?xml version=\"1.0\"?>\n<addinmanager><quillane><webservice>\n" + webserviceChildren
                                + "\n</webservice></quillane></addinmanager>\n");
}

QProcessEnvironment PorticoSandbox::environment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_DIRS"), root() + QStringLiteral("/config"));
    environment.insert(QStringLiteral("PORTICO_RUNTIME_DIR"), runtimeDirectory());
    environment.insert(QStringLiteral("PORTICO_UNIT_DIR"), unitDirectory());
    // An inherited notify socket is removed so that only PorticoProcess::start, which sets its
    // own, gives the program one.
    environment.remove(QStringLiteral("NOTIFY_SOCKET"));
    // The search folder is placed first, so with "/tmp/x" and a PATH of "/usr/bin" the result is
    // "/tmp/x:/usr/bin".
    if (!m_searchFolder.isEmpty())
        environment.insert(QStringLiteral("PATH"),
                           m_searchFolder + QLatin1Char(':') + environment.value(QStringLiteral("PATH")));
    return environment;
}

void PorticoSandbox::startThroughShell(const QString& command, const QString& searchFolder)
{
    m_shellCommand = command;
    m_searchFolder = searchFolder;
}

QString PorticoSandbox::launcher() const
{
    return m_shellCommand.isEmpty() ? programPath() : QStringLiteral("/bin/sh");
}

QStringList PorticoSandbox::launcherArguments(const QStringList& arguments) const
{
    // With a shell command such as "portico" and the arguments {"--help"}, the result starts
    // /bin/sh -c 'cd / && exec "$0" "$@"' portico --help. Here $0 is the command and "$@" carries
    // the arguments unchanged, and cd / moves the working folder away from the installation
    // folder.
    if (m_shellCommand.isEmpty())
        return arguments;
    // exec keeps the process id, and the program sees argv[0] exactly as typed.
    return QStringList{QStringLiteral("-c"), QStringLiteral("cd / && exec \"$0\" \"$@\""), m_shellCommand}
        + arguments;
}

ProgramResult PorticoSandbox::run(const QStringList& arguments, int timeoutMs) const
{
    return runProgram(launcher(), launcherArguments(arguments), environment(), timeoutMs);
}

ProgramResult runProgram(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment,
                         int timeoutMs)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    ProgramResult result;
    // Waiting through waitUntil keeps the event loop running, so fake servers in this process can
    // answer the program while it runs.
    result.finished = waitUntil([&] { return process.state() == QProcess::NotRunning; }, timeoutMs);
    if (!result.finished)
    {
        // On timeout the process is killed and given up to 5 s to be reaped, and finished stays
        // false.
        process.kill();
        process.waitForFinished(5000);
    }
    result.exitCode = process.exitCode();
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

PorticoProcess::PorticoProcess(const PorticoSandbox& sandbox)
    : m_sandbox(sandbox)
{
    m_notifyPath = sandbox.root() + QStringLiteral("/notify.sock");
    // A socket file left from an earlier run would make bind fail, so it is removed first.
    QFile::remove(m_notifyPath);
    // The socket is non-blocking, so readNotifications can drain it until recv reports that
    // nothing is left.
    m_notifyFd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    const QByteArray path = m_notifyPath.toLocal8Bit();
    // Copying at most size − 1 bytes into the zero-filled address keeps sun_path terminated.
    std::strncpy(address.sun_path, path.constData(), sizeof(address.sun_path) - 1);
    ::bind(m_notifyFd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    m_notifier = std::make_unique<QSocketNotifier>(m_notifyFd, QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] { readNotifications(); });
    // Standard error is collected as it arrives, so it survives after the process has ended.
    QObject::connect(&m_process, &QProcess::readyReadStandardError,
                     [this] { m_stderr += m_process.readAllStandardError(); });
}

PorticoProcess::~PorticoProcess()
{
    // The process gets up to 10 s to end after terminate, with the event loop running, before it
    // is killed.
    if (m_process.state() != QProcess::NotRunning)
    {
        m_process.terminate();
        if (!awaitFinished(10000))
        {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    // The notifier is destroyed before the descriptor is closed, so it never watches a closed
    // descriptor.
    m_notifier.reset();
    ::close(m_notifyFd);
}

bool PorticoProcess::start(const QStringList& arguments)
{
    QProcessEnvironment environment = m_sandbox.environment();
    // Only this process gets NOTIFY_SOCKET; run() starts the program without one.
    environment.insert(QStringLiteral("NOTIFY_SOCKET"), m_notifyPath);
    m_process.setProcessEnvironment(environment);
    m_process.start(m_sandbox.launcher(), m_sandbox.launcherArguments(arguments));
    // Success means the process left the Starting state within 10 s and is then Running. A failed
    // start ends in NotRunning and yields false.
    return waitUntil([this] { return m_process.state() != QProcess::Starting; }, 10000)
        && m_process.state() == QProcess::Running;
}

void PorticoProcess::readNotifications()
{
    char datagram[4096];
    ssize_t size = 0;
    // Each datagram becomes one message. The loop stops when recv returns 0 or −1, which is the
    // case once the non-blocking socket is empty.
    while ((size = ::recv(m_notifyFd, datagram, sizeof(datagram), 0)) > 0)
        m_notifications << QString::fromUtf8(datagram, int(size));
}

quint16 PorticoProcess::awaitReady(int timeoutMs)
{
    const auto readyMessage = [this]() -> QString {
        for (const QString& message : m_notifications)
            if (message.split(QLatin1Char('\n')).contains(QStringLiteral("READY=1")))
                return message;
        return QString();
    };
    const bool ready = waitUntil([&] {
        // Waiting also ends when the process exits, so a program that dies early does not use up
        // the whole timeout.
        return !readyMessage().isEmpty() || m_process.state() == QProcess::NotRunning;
    }, timeoutMs);
    if (!ready || readyMessage().isEmpty())
        return 0;
    static const QRegularExpression portPattern(QStringLiteral("127\\.0\\.0\\.1:(\\d+)"));
    return quint16(portPattern.match(readyMessage()).captured(1).toUInt());
}

bool PorticoProcess::awaitFinished(int timeoutMs)
{
    return waitUntil([this] { return m_process.state() == QProcess::NotRunning; }, timeoutMs);
}

QByteArray PorticoProcess::standardError()
{
    // Output still buffered since the last readyRead signal is added before returning.
    m_stderr += m_process.readAllStandardError();
    return m_stderr;
}
} // namespace porticotest
