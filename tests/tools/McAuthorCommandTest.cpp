// `mcell author`: a description becomes a drawing that ezdxf reads clean; every kind of bad input
// gets one error naming the JSON path of the offending item, its exit status, and no file.
#include "ToolsTestSupport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{
/// A small valid description: a panel whose width stretches, with one insertion given a value.
const char* const kPanel = R"({
  "block": "PANEL",
  "entities": [
    {"id": "bottom", "type": "line", "start": [0, 0], "end": [10, 0]},
    {"id": "knob", "type": "circle", "center": [9, 1], "radius": 0.5}
  ],
  "parameters": [
    {"id": "width", "type": "linear", "points": [[0, 0], [10, 0]],
     "values": {"distance": {"minimum": 5, "maximum": 20}}}
  ],
  "actions": [
    {"id": "widen", "type": "stretch", "parameter": "width", "point": 1,
     "selection": [{"entities": ["bottom", "knob"], "frame": {"polygon": [[8, -1], [12, -1], [12, 2], [8, 2]]}}]}
  ],
  "insertions": [
    {"position": [0, 0]},
    {"position": [30, 0], "values": {"width": {"distance": 15}}}
  ]
})";

// Each test gets its own temporary directory. The description and the outputs go there, and
// QTemporaryDir removes it when the fixture is destroyed.
class McAuthorCommandTest : public ::testing::Test
{
protected:
    // The description is always written to block.json in the directory, truncating any earlier
    // one, so the cases in a loop overwrite each other. If the file cannot be opened, the test
    // fails but goes on.
    QString writeDescription(const QString& text)
    {
        const QString path = m_dir.filePath(QStringLiteral("block.json"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
        return path;
    }

    // Outputs live in the same directory. By default the output is block.dxf, the path the error
    // cases check has not been created.
    QString output(const char* name = "block.dxf") const { return m_dir.filePath(QLatin1String(name)); }

    QTemporaryDir m_dir;
};
} // namespace

TEST_F(McAuthorCommandTest, WritesTheBlockAndItsInsertionsForEzdxf)
{
    const QString description = writeDescription(QString::fromUtf8(kPanel));
    // Both output extensions must succeed, and mcell info must read each result back. Only
    // block.dxf goes on to ezdxf below.
    for (const char* name : {"block.dxf", "block.mcd"})
    {
        SCOPED_TRACE(name);
        const toolstest::McellRun run = toolstest::runMcell({QStringLiteral("author"), description, QStringLiteral("-o"), output(name)});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
        const toolstest::McellRun info = toolstest::runMcell({QStringLiteral("info"), QStringLiteral("--json"), output(name)});
        ASSERT_EQ(info.exitCode, 0) << info.err.toStdString();
        // The JSON that info prints must carry the action's id, "widen", as its name.
        EXPECT_TRUE(info.out.contains(QStringLiteral("\"widen\""))) << "the action keeps its id as its name";
    }
    // output() with no argument is block.dxf, the file written by the first pass of the loop.
    const toolstest::EzdxfSummary peer = toolstest::ezdxfSummary(output());
    ASSERT_TRUE(peer.error.isEmpty()) << peer.error.toStdString();
    // The audit must report no errors. toInt(-1) means a missing auditFixes key fails the test
    // instead of reading as 0.
    EXPECT_EQ(peer.json.value(QStringLiteral("auditErrors")).toArray(), QJsonArray())
        << QJsonDocument(peer.json).toJson().toStdString();
    EXPECT_EQ(peer.json.value(QStringLiteral("auditFixes")).toInt(-1), 0);
    // The master, and the block instance of the insertion that has a value of its own.
    EXPECT_EQ(peer.json.value(QStringLiteral("blocks")).toArray(), QJsonArray({QStringLiteral("*U1"), QStringLiteral("PANEL")}));
    // One INSERT is expected for each of the two insertions in kPanel.
    EXPECT_EQ(peer.json.value(QStringLiteral("modelSpace")).toObject().value(QStringLiteral("INSERT")).toInt(), 2);
}

TEST_F(McAuthorCommandTest, BadInputIsNamedByItsPathAndWritesNothing)
{
    const struct
    {
        const char* name;
        /// The description is kPanel with from replaced by to (the first occurrence).
        const char* from;
        const char* to;
        // path is the JSON path that the single error line must name. "$" stands for the whole
        // document, which is used when the text does not parse.
        const char* path;
        // message is a substring the error line must contain, not the whole message.
        const char* message;
    } cases[] = {
        {"not JSON", "\"block\": \"PANEL\",", "\"block\": \"PANEL\"", "$", "not JSON"},
        {"an unknown key", "\"block\": \"PANEL\",", "\"block\": \"PANEL\", \"colour\": 3,", "$.colour", "unknown key"},
        {"an unknown key deep down", "\"frame\": {", "\"frame\": {\"circle\": 1, ", "$.actions[0].selection[0].frame.circle",
         "unknown key"},
        {"a missing member", "\"block\": \"PANEL\",", "", "$.block", "missing"},
        {"a wrong type", "\"point\": 1", "\"point\": \"end\"", "$.actions[0].point", "expected a finite number"},
        {"a point of one coordinate", "[0, 0], [10, 0]]", "[0], [10, 0]]", "$.parameters[0].points[0]",
         "expected a point"},
        {"an unknown entity type", "\"type\": \"circle\"", "\"type\": \"ellipse\"", "$.entities[1].type", "unknown type"},
        {"a dangling parameter", "\"parameter\": \"width\"", "\"parameter\": \"height\"", "$.actions[0].parameter",
         "no parameter with the id 'height'"},
        {"an entity where a parameter is wanted", "\"parameter\": \"width\"", "\"parameter\": \"knob\"",
         "$.actions[0].parameter", "no parameter"},
        {"a dangling entity", "[\"bottom\", \"knob\"]", "[\"bottom\", \"handle\"]", "$.actions[0].selection[0].entities[1]",
         "no entity with the id 'handle'"},
        {"a value of an unknown parameter", "{\"width\": {\"distance\": 15}}", "{\"depth\": {\"distance\": 15}}",
         "$.insertions[1].values.depth", "no parameter"},
        {"an id used twice", "\"id\": \"knob\"", "\"id\": \"bottom\"", "$.entities[1].id", "taken"},
        {"a parameter the action cannot follow", "\"type\": \"stretch\"", "\"type\": \"rotate\"", "$.actions[0].parameter",
         "cannot drive"},
        {"a polygon frame of two points", "[[8, -1], [12, -1], [12, 2], [8, 2]]", "[[8, -1], [12, 2]]",
         "$.actions[0].selection[0].frame.polygon", "at least three points"},
        {"a frame enclosing no area", "[[8, -1], [12, -1], [12, 2], [8, 2]]", "[[8, 0], [10, 0], [12, 0]]",
         "$.actions[0].selection[0].frame.polygon", "encloses no area"},
        {"a point index beyond the parameter", "\"point\": 1", "\"point\": 2", "$.actions[0].point", "from 0 to 1"},
        {"a modifier of another kind", "\"point\": 1", "\"point\": 1, \"baseOffset\": [1, 1]", "$.actions[0].baseOffset",
         "not a modifier"},
        {"a value above the maximum", "\"distance\": 15", "\"distance\": 25", "$.insertions[1].values.width.distance",
         "out of range"},
        {"a value the parameter does not have", "\"distance\": 15", "\"angle\": 15", "$.insertions[1].values.width.angle",
         "has no value 'angle'"},
        {"a radius of zero", "\"radius\": 0.5", "\"radius\": 0", "$.entities[1].radius", "out of range"},
        {"a minimum above the maximum", "\"minimum\": 5", "\"minimum\": 25", "$.parameters[0].values.distance.maximum",
         "out of range"},
        {"a number beyond a double", "\"radius\": 0.5", "\"radius\": 1e999", "$", "not JSON"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        QString text = QString::fromUtf8(kPanel);
        // Every from must occur in kPanel. Without the ASSERT, a case whose text had changed would
        // replace at index -1 and test the wrong input.
        const int at = text.indexOf(QLatin1String(c.from));
        ASSERT_GE(at, 0);
        // Only the span of the first match is replaced. For example, "\"point\": 1" becomes
        // "\"point\": 2" and nothing else in the text changes.
        text.replace(at, static_cast<int>(qstrlen(c.from)), QLatin1String(c.to));
        const QString description = writeDescription(text);
        const toolstest::McellRun run = toolstest::runMcell({QStringLiteral("author"), description, QStringLiteral("-o"), output()});
        // A description that is read but refused exits with status 1. Usage errors exit with 2, as
        // the next test shows.
        EXPECT_EQ(run.exitCode, 1);
        // SkipEmptyParts keeps the trailing newline from counting as a second line, so exactly one
        // error line is required.
        const QStringList lines = run.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 1) << run.err.toStdString();
        // The error line must give the description's file name followed by the JSON path, as in
        // "block.json: $.colour: ".
        EXPECT_TRUE(lines[0].contains(QStringLiteral("block.json: %1: ").arg(QLatin1String(c.path)))) << lines[0].toStdString();
        EXPECT_TRUE(lines[0].contains(QLatin1String(c.message))) << lines[0].toStdString();
        // No case may leave block.dxf behind. Because no earlier case should have written it
        // either, a file left here means this case or an earlier one wrote output despite the
        // error.
        EXPECT_FALSE(QFile::exists(output()));
    }
}

// A malformed command line exits with 2. A description file that is not there is an input error
// and exits with 1.
TEST_F(McAuthorCommandTest, UsageErrorsAndUnreadableFiles)
{
    const QString description = writeDescription(QString::fromUtf8(kPanel));
    const struct
    {
        const char* name;
        QStringList arguments;
        int exitCode;
    } cases[] = {
        {"no description", {QStringLiteral("-o"), output()}, 2},
        {"no output", {description}, 2},
        {"an unknown output extension", {description, QStringLiteral("-o"), output("block.png")}, 2},
        {"two descriptions", {description, description, QStringLiteral("-o"), output()}, 2},
        {"a description that is not there", {m_dir.filePath(QStringLiteral("none.json")), QStringLiteral("-o"), output()}, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case's arguments follow "author" directly, so "no description" passes only the -o
        // option.
        const toolstest::McellRun run = toolstest::runMcell(QStringList{QStringLiteral("author")} + c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
        EXPECT_FALSE(run.err.isEmpty());
        EXPECT_FALSE(QFile::exists(output()));
        // block.png is checked as well, so that the unknown-extension case writes nothing under
        // the name it was given either.
        EXPECT_FALSE(QFile::exists(output("block.png")));
    }
}
