// The README's walk-through of mcell props and mcell set runs as written: every mcell line of the
// block under its marker succeeds, with the files it names in a folder of the test's own.
#include "ToolsTestSupport.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{
const QString kSources = QStringLiteral(MC_TEST_DATA_DIR "/../../");

/// The mcell command lines of the README block that follows the walk-through marker, without their
/// comments.
QList<QStringList> walkthroughLines()
{
    QFile readme(kSources + QStringLiteral("README.md"));
    EXPECT_TRUE(readme.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lines = QString::fromUtf8(readme.readAll()).split(QLatin1Char('\n'));
    QList<QStringList> commands;
    bool inBlock = false;
    for (const QString& line : lines)
    {
        if (line.startsWith(QLatin1String("<!-- walk-through:")))
            inBlock = true;
        else if (inBlock && line.startsWith(QLatin1String("    mcell ")))
            commands.append(line.section(QStringLiteral("  #"), 0, 0).split(QLatin1Char(' '), Qt::SkipEmptyParts).mid(1));
        else if (inBlock && !commands.isEmpty() && line.isEmpty())
            break;
    }
    return commands;
}

/// argument with the files of the walk-through placed: the clone's files from the sources, the
/// walk-through's own in dir.
QString placed(const QString& argument, const QString& dir)
{
    static const QRegularExpression file(QStringLiteral(R"(^[\w.-]+\.(dxf|mcd|png|svg)$)"));
    if (argument.startsWith(QLatin1String("tools/")))
        return kSources + argument;
    return file.match(argument).hasMatch() ? dir + QLatin1Char('/') + argument : argument;
}
} // namespace

TEST(McReadmeWalkthrough, RunsAsWritten)
{
    const QList<QStringList> commands = walkthroughLines();
    ASSERT_GE(commands.size(), 5);
    QTemporaryDir dir;
    QString lastProps;
    for (const QStringList& command : commands)
    {
        QStringList arguments;
        for (const QString& argument : command)
            arguments.append(placed(argument, dir.path()));
        SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
        const toolstest::McellRun run = toolstest::runMcell(arguments);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
        if (command.first() == QLatin1String("props"))
            lastProps = run.out;
    }
    EXPECT_TRUE(lastProps.startsWith(QStringLiteral("D DOOR (shows *U"))) << lastProps.toStdString();
    EXPECT_TRUE(lastProps.contains(QStringLiteral("Distance1 = 11"))) << lastProps.toStdString();
    EXPECT_GT(QFile(dir.path() + QStringLiteral("/door-set.png")).size(), 0);
}
