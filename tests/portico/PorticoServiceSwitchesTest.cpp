// The service switches: installing and removing the systemd unit, and terminating, pausing,
// resuming, commanding and querying a running instance over its control socket.
#include "PorticoSandbox.h"
#include "PorticoTestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

namespace
{
using porticotest::PorticoProcess;
using porticotest::PorticoSandbox;
using porticotest::ProgramResult;
using porticotest::runProgram;

// Unit file name that a default sandbox installs under; the account test below builds the name for
// another edition by hand.
const QString kUnitName = QStringLiteral("quillane-api-service.service");

// The whole cycle runs in one sandbox: install, a refused second install, status, uninstall and a
// refused second uninstall. Each step relies on the state the step before it left.
TEST(ServiceSwitchesTest, InstallWritesANotifyUnitAndUninstallRemovesIt)
{
    PorticoSandbox sandbox;
    // The expected unit path is rebuilt from the sandbox's unit directory, so the success message
    // and the file checks compare against one string.
    const QString unitFile = sandbox.unitDirectory() + QLatin1Char('/') + kUnitName;

    const ProgramResult installed = sandbox.run({QStringLiteral("-i")});
    EXPECT_EQ(installed.exitCode, 0);
    EXPECT_EQ(QString::fromLocal8Bit(installed.out),
              QStringLiteral("The service Quillane API Service has been installed under: %1\n").arg(unitFile));
    const QByteArray unit = porticotest::readFile(unitFile);
    // The match needs Type=notify on the line right after the [Service] header, so any key written
    // between them fails the check.
    EXPECT_TRUE(unit.contains("[Service]\nType=notify\n"));
    // The program path as invoked, so that the edition is read from the same folders.
    EXPECT_TRUE(unit.contains("ExecStart=\"" + sandbox.programPath().toUtf8() + "\"\n")) << unit.constData();
    EXPECT_TRUE(unit.contains("Description=Quillane API HTTP service\n"));
    EXPECT_TRUE(unit.contains("WantedBy=multi-user.target\n"));
    // With no account argument, the unit must carry no User= line at all.
    EXPECT_FALSE(unit.contains("User="));

    // The long spelling is used here so that both spellings of the switch are covered; the refusal
    // goes to stderr with a non-zero exit.
    const ProgramResult again = sandbox.run({QStringLiteral("-install")});
    EXPECT_NE(again.exitCode, 0);
    EXPECT_EQ(again.err, QByteArray("The service Quillane API Service is already installed\n"));
    // With the unit present and no instance started, -v reports installed and not running.
    EXPECT_TRUE(sandbox.run({QStringLiteral("-v")}).out.contains("The service is installed and not running."));

    const ProgramResult removed = sandbox.run({QStringLiteral("-u")});
    EXPECT_EQ(removed.exitCode, 0);
    EXPECT_EQ(removed.out, QByteArray("The service Quillane API Service has been uninstalled.\n"));
    // The unit file itself must be gone after uninstall, not just reported as removed.
    EXPECT_FALSE(QFile::exists(unitFile));
    // A second uninstall, through the long spelling, finds no unit and fails on stderr.
    const ProgramResult missing = sandbox.run({QStringLiteral("-uninstall")});
    EXPECT_NE(missing.exitCode, 0);
    EXPECT_EQ(missing.err, QByteArray("The service Quillane API Service is not installed\n"));
}

// The sandbox argument selects another edition. The unit file name below is that edition name
// lower-cased, followed by "-api-service.service", and the description follows the same edition
// name.
TEST(ServiceSwitchesTest, InstallUnderAnAccountNamesItsUser)
{
    PorticoSandbox sandbox(QStringLiteral("Korvel"));
    // Only the first argument after -i is taken as the account; the extra trailing argument must
    // not make the install fail.
    EXPECT_EQ(sandbox.run({QStringLiteral("-i"), QStringLiteral("portico-svc"), QStringLiteral("ignored")}).exitCode, 0);
    const QByteArray unit = porticotest::readFile(sandbox.unitDirectory() + QStringLiteral("/korvel-api-service.service"));
    // The leading newline in the match makes sure User= begins its own line.
    EXPECT_TRUE(unit.contains("\nUser=portico-svc\n"));
    EXPECT_TRUE(unit.contains("Description=Korvel API HTTP service\n"));

    PorticoSandbox other;
    // An account text holding a line break would put a second User= line into the unit; the
    // install must refuse it with the generic failure message.
    const ProgramResult refused = other.run({QStringLiteral("-i"), QStringLiteral("bad\nUser=root")});
    EXPECT_NE(refused.exitCode, 0);
    EXPECT_EQ(refused.err, QByteArray("The service Quillane API Service could not be installed\n"));
}

// A live instance is started with -e, and separate runs of the program reach it over the control
// socket. The test checks both HTTP reachability and the status that -v reports.
TEST(ServiceSwitchesTest, ControlSwitchesReachTheRunningInstance)
{
    PorticoSandbox sandbox;
    // Port 0 leaves the port choice to the system; awaitReady returns the bound port, and 0 there
    // means the instance never became ready.
    sandbox.writeConfig("<portico host=\"localhost\" port=\"0\"/>");
    PorticoProcess portico(sandbox);
    ASSERT_TRUE(portico.start({QStringLiteral("-e")}));
    const quint16 port = portico.awaitReady();
    ASSERT_NE(port, 0);
    const QString page = QStringLiteral("http://127.0.0.1:%1/").arg(port);
    // curl writes only the HTTP status code; it prints "000" when no HTTP response arrives.
    const auto fetch = [&] {
        return runProgram(QStringLiteral("curl"), {QStringLiteral("-s"), QStringLiteral("-o"), QStringLiteral("/dev/null"),
                                                   QStringLiteral("-w"), QStringLiteral("%{http_code}"), page})
            .out;
    };

    // Started directly rather than through the unit, the instance is running while nothing is
    // installed.
    EXPECT_TRUE(sandbox.run({QStringLiteral("-v")}).out.contains("The service is not installed and running."));
    EXPECT_EQ(fetch(), QByteArray("200"));

    EXPECT_EQ(sandbox.run({QStringLiteral("-p")}).exitCode, 0);
    EXPECT_EQ(fetch(), QByteArray("000"));  // new connections are closed while paused
    // The pause is also reported to the service manager as a notify STATUS line, which the test
    // process captures.
    EXPECT_TRUE(portico.notifications().join(QLatin1Char('\n')).contains(QStringLiteral("STATUS=Paused")));
    EXPECT_EQ(sandbox.run({QStringLiteral("-resume")}).exitCode, 0);
    EXPECT_EQ(fetch(), QByteArray("200"));

    // A numeric command code is sent and succeeds although it changes nothing observable.
    EXPECT_EQ(sandbox.run({QStringLiteral("-c"), QStringLiteral("128")}).exitCode, 0);  // accepted, ignored
    // A non-numeric code fails with the send error on stderr.
    const ProgramResult noCode = sandbox.run({QStringLiteral("-command"), QStringLiteral("x")});
    EXPECT_NE(noCode.exitCode, 0);
    EXPECT_EQ(noCode.err, QByteArray("The command could not be sent to the service.\n"));

    // Terminate must make the instance exit on its own with code 0; awaitFinished bounds the wait
    // so that a hang fails the test.
    EXPECT_EQ(sandbox.run({QStringLiteral("-terminate")}).exitCode, 0);
    ASSERT_TRUE(portico.awaitFinished());
    EXPECT_EQ(portico.exitCode(), 0);
    EXPECT_TRUE(sandbox.run({QStringLiteral("-v")}).out.contains("The service is not installed and not running."));
}

// With no instance listening, terminate, pause and resume each fail with their own message. The
// short spellings are used here, while the test above uses the long ones.
TEST(ServiceSwitchesTest, ControlSwitchesWithoutARunningInstanceFail)
{
    PorticoSandbox sandbox;
    const struct
    {
        const char* option;
        const char* message;
    } cases[] = {
        {"-t", "The service could not be stopped.\n"},
        {"-p", "The service could not be paused.\n"},
        {"-r", "The service could not be resumed.\n"},
    };
    for (const auto& c : cases)
    {
        // Labels any failure with the switch being tried.
        SCOPED_TRACE(c.option);
        const ProgramResult result = sandbox.run({QString::fromLatin1(c.option)});
        EXPECT_NE(result.exitCode, 0);
        EXPECT_EQ(result.err, QByteArray(c.message));
    }
}

TEST(ServiceSwitchesTest, HelpListsEverySwitch)
{
    PorticoSandbox sandbox;
    const ProgramResult help = sandbox.run({QStringLiteral("-h")});
    EXPECT_EQ(help.exitCode, 0);
    // Each entry pins the short and long spelling of a switch, joined by a comma and a space.
    for (const char* option : {"-i, -install", "-u, -uninstall", "-e, -exec", "-t, -terminate", "-p, -pause",
                               "-r, -resume", "-c, -command", "-v, -version", "-h, -help"})
        EXPECT_TRUE(help.out.contains(option)) << option;
    // The long spelling prints the same help, which opens with the service name and its
    // description.
    EXPECT_TRUE(sandbox.run({QStringLiteral("-help")}).out.startsWith("Quillane API Service: Quillane API HTTP service"));
}
} // namespace
