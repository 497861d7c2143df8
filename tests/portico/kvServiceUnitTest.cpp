// The systemd unit: its name from the service name, and unit text that stays valid for any
// program path.
#include "kvServiceUnit.h"

#include <QTemporaryDir>

#include "PorticoTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// systemName lowercases, turns each run of other characters into one dash and trims dashes at both
// ends. A name with nothing left falls back to "portico"; with spaces around a slash, two words
// collapse to "word-word".
TEST(kvServiceUnitTest, SystemNameIsTheServiceNameInLowerCaseWithDashes)
{
    EXPECT_EQ(kvServiceUnit::systemName(QStringLiteral("Quillane API Service")), QStringLiteral("quillane-api-service"));
    EXPECT_EQ(kvServiceUnit::systemName(QStringLiteral("  Korvel / API  ")), QStringLiteral("korvel-api"));
    EXPECT_EQ(kvServiceUnit::systemName(QStringLiteral("***")), QStringLiteral("portico"));
}

TEST(kvServiceUnitTest, ProgramPathsWithSpacesQuotesAndPercentAreQuoted)
{
    // ExecStart wraps the path in double quotes and escapes inner quotes and backslashes with a
    // backslash. Each % is doubled, as systemd's specifier escape requires, in the path and in the
    // description alike.
    const kvServiceUnit unit(QStringLiteral("Quillane API Service"), QStringLiteral("100% local"));
    const QByteArray text = unit.contents(QStringLiteral("/opt/My \"Q\" 50%\\bin/portico"), QString());
    EXPECT_TRUE(text.contains("ExecStart=\"/opt/My \\\"Q\\\" 50%%\\\\bin/portico\"\n")) << text.constData();
    EXPECT_TRUE(text.contains("Description=100%% local\n"));
}

TEST(kvServiceUnitTest, InstallRefusesTextsThatWouldBreakTheUnit)
{
    QTemporaryDir units;
    // The environment variable redirects where unit files are written, so the test stays inside
    // its temporary folder; it is unset at the end.
    qputenv("PORTICO_UNIT_DIR", units.path().toLocal8Bit());
    const kvServiceUnit unit(QStringLiteral("Quillane API Service"), QStringLiteral("d"));
    // A newline in the program path or the user name would start a new unit directive, so install
    // refuses, and nothing is written, as isInstalled shows.
    EXPECT_FALSE(unit.install(QStringLiteral("/opt/Quillane/bin/portico\nExecStartPre=/bin/evil"), QString()));
    EXPECT_FALSE(unit.install(QStringLiteral("/opt/Quillane/bin/portico"), QStringLiteral("root\nExecStartPre=x")));
    EXPECT_FALSE(unit.isInstalled());
    EXPECT_TRUE(unit.install(QStringLiteral("/opt/Quillane/bin/portico"), QStringLiteral("svc_user-1")));
    // The file name is systemName of the service name plus ".service".
    EXPECT_EQ(unit.filePath(), units.path() + QStringLiteral("/quillane-api-service.service"));
    EXPECT_TRUE(unit.isInstalled());
    EXPECT_TRUE(unit.uninstall());
    qunsetenv("PORTICO_UNIT_DIR");
}
} // namespace
