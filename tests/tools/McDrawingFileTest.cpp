// Every mcell command that reads drawings refuses a DXF file cut short, naming the line where it
// ends, and reads it as far as it goes with --recover, which its help lists.
#include "ToolsTestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{
TEST(McDrawingFileCommands, AFileCutShortIsRefusedWithItsLineUnlessRecovered)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("cut.dxf"));
    // Cut right after the ENDSEC of its entities: the EOF record would stand on line 29.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("  0\nSECTION\n  2\nENTITIES\n"
               "  0\nLINE\n  5\n2A\n100\nAcDbEntity\n  8\n0\n100\nAcDbLine\n"
               " 10\n0.0\n 20\n0.0\n 30\n0.0\n 11\n1.0\n 21\n1.0\n 31\n0.0\n"
               "  0\nENDSEC\n");
    file.close();
    const QString where = path + QStringLiteral(":29: ");
    struct Command
    {
        QStringList arguments;
        int recoveredExit;
    };
    const Command commands[] = {
        {{QStringLiteral("info"), path}, 0},
        {{QStringLiteral("convert"), path, dir.filePath(QStringLiteral("out.dxf"))}, 0},
        {{QStringLiteral("render"), path, QStringLiteral("-o"), dir.filePath(QStringLiteral("out.svg"))}, 0},
        {{QStringLiteral("props"), path}, 0},
        // Read, then nothing to change: the drawing holds no customizable block reference.
        {{QStringLiteral("set"), path, QStringLiteral("--ref"), QStringLiteral("2A"), QStringLiteral("W=1"),
          QStringLiteral("-o"), dir.filePath(QStringLiteral("set.dxf"))},
         1},
    };
    for (const Command& c : commands)
    {
        const QStringList& command = c.arguments;
        SCOPED_TRACE(command.first().toStdString());
        const toolstest::McellRun refused = toolstest::runMcell(command);
        EXPECT_EQ(refused.exitCode, 1) << refused.err.toStdString();
        EXPECT_TRUE(refused.err.contains(where)) << refused.err.toStdString();

        const toolstest::McellRun recovered = toolstest::runMcell(command + QStringList{QStringLiteral("--recover")});
        EXPECT_EQ(recovered.exitCode, c.recoveredExit) << recovered.err.toStdString();
        EXPECT_TRUE(recovered.err.contains(where)) << "the cut, reported: " << recovered.err.toStdString();

        const toolstest::McellRun help = toolstest::runMcell({command.first(), QStringLiteral("--help")});
        EXPECT_EQ(help.exitCode, 0);
        EXPECT_TRUE(help.out.contains(QStringLiteral("--recover"))) << help.out.toStdString();
    }
}
} // namespace
