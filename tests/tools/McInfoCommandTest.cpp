// `mcell info` on a known drawing: the JSON report (schema mcell-info/1) member by member and in
// its exact stable form, the text report, in both file formats; what reading a file reports, in the
// JSON and on standard error.
#include "ToolsTestSupport.h"

#include "McDemoBuilder.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
/// Block BOX (base point (1, 2, 0): two lines and the attribute definition ID) inserted three
/// times, an anonymous block with a circle inserted once, and a circle in model space.
OdDbDatabasePtr knownDrawing()
{
    McDemoBuilder builder;
    using B = McDemoBuilder;
    // McDemoBuilder builds every entity here, and the counts in kExpectedJson and the text test
    // follow from exactly these calls. Changing one call means changing those expectations as
    // well.
    builder.defineBlock(L"BOX", OdGePoint3d(1, 2, 0),
                        {B::line(OdGePoint2d(0, 0), OdGePoint2d(4, 0)), B::line(OdGePoint2d(4, 0), OdGePoint2d(4, 3)),
                         B::attributeDefinition(L"ID", L"Identifier", L"?", OdGePoint2d(0.5, 0.5), 1.0)});
    // The block is defined as *U, yet the insertion below and the report call it *U1. The report
    // lists it with kind "anonymous".
    builder.defineBlock(L"*U", OdGePoint3d::kOrigin, {B::circle(OdGePoint2d(0, 0), 1.0)});
    // Only this insertion gives ID a value, yet the report counts three ATTRIB entities, one for
    // each BOX insertion.
    builder.insert(L"BOX", {OdGePoint3d(0, 0, 0)}, {{L"ID", L"first"}});
    builder.insert(L"BOX", {OdGePoint3d(10, 0, 0), 0.5});
    // The x scale of -1 mirrors this reference, and it still counts as the third of BOX's
    // insertions.
    builder.insert(L"BOX", {OdGePoint3d(20, 0, 0), 0.0, OdGeScale3d(-1, 1, 1)});
    builder.insert(L"*U1", {OdGePoint3d(0, 10, 0)});
    // Model space ends with the four INSERTs and this CIRCLE, the 5 entities reported for
    // *Model_Space.
    builder.addToModelSpace(B::circle(OdGePoint2d(5, 5), 2.0, 1).get());
    return builder.database();
}

// The tests replace FILE and FORMAT with the temporary path and the case's format name. The totals
// work out as follows: insertions 4 = 3 of BOX + 1 of *U1, and entities 12 = 5 + 0 + 3 + 1 block
// entities plus the 3 ATTRIBs. The ATTRIBs appear only in the drawing-wide entityCounts, never in
// a block's own counts. Each entityCounts has its keys in alphabetical order, and the two layouts
// come before the blocks.
const char kExpectedJson[] = R"({
  "schema": "mcell-info/1",
  "file": "FILE",
  "format": "FORMAT",
  "blocks": [
    {
      "name": "*Model_Space",
      "kind": "layout",
      "origin": [0.0, 0.0, 0.0],
      "entities": 5,
      "entityCounts": {
        "CIRCLE": 1,
        "INSERT": 4
      },
      "insertions": 0,
      "attributeTags": []
    },
    {
      "name": "*Paper_Space",
      "kind": "layout",
      "origin": [0.0, 0.0, 0.0],
      "entities": 0,
      "entityCounts": {},
      "insertions": 0,
      "attributeTags": []
    },
    {
      "name": "BOX",
      "kind": "block",
      "origin": [1.0, 2.0, 0.0],
      "entities": 3,
      "entityCounts": {
        "ATTDEF": 1,
        "LINE": 2
      },
      "insertions": 3,
      "attributeTags": ["ID"]
    },
    {
      "name": "*U1",
      "kind": "anonymous",
      "origin": [0.0, 0.0, 0.0],
      "entities": 1,
      "entityCounts": {
        "CIRCLE": 1
      },
      "insertions": 1,
      "attributeTags": []
    }
  ],
  "insertions": 4,
  "entities": 12,
  "entityCounts": {
    "ATTDEF": 1,
    "ATTRIB": 3,
    "CIRCLE": 2,
    "INSERT": 4,
    "LINE": 2
  },
  "messages": []
}
)";

// One drawing file format under test: the extension of the file written and the format name the
// report must give for it.
struct FormatCase
{
    const char* extension;
    const char* formatName;
};

// gtest uses this to print the parameter, so a failing case is named by its format instead of by
// raw bytes.
void PrintTo(const FormatCase& c, std::ostream* os)
{
    *os << c.formatName;
}

class McInfoCommandTest : public ::testing::TestWithParam<FormatCase>
{
protected:
    // Each test gets a fresh temporary directory and writes the known drawing into it in the
    // case's format, before any mcell run.
    void SetUp() override
    {
        // Without a usable directory the path and the write below mean nothing, so the test stops
        // here.
        ASSERT_TRUE(m_dir.isValid());
        // The extension is all that differs between the two cases: "known.mcd" for native and
        // "known.dxf" for dxf.
        m_path = m_dir.filePath(QStringLiteral("known.") + QLatin1String(GetParam().extension));
        toolstest::writeDrawing(knownDrawing().get(), m_path);
    }

    // Its contents are removed with it when the test's fixture object is destroyed.
    QTemporaryDir m_dir;
    QString m_path;
};

TEST_P(McInfoCommandTest, JsonIsTheDocumentedStableForm)
{
    const toolstest::McellRun run = toolstest::runMcell({QStringLiteral("info"), QStringLiteral("--json"), m_path});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // A clean read yields no messages, which matches "messages": [] in the expected JSON.
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    const QString expected = QString::fromUtf8(kExpectedJson)
                                 .replace(QStringLiteral("FILE"), m_path)
                                 .replace(QStringLiteral("FORMAT"), QLatin1String(GetParam().formatName));
    // The whole text is compared, so indentation, member order, numbers written as 0.0 and the
    // final newline are all checked.
    EXPECT_EQ(run.out.toStdString(), expected.toStdString());
}

TEST_P(McInfoCommandTest, JsonMembersParse)
{
    const toolstest::McellRun run = toolstest::runMcell({QStringLiteral("info"), QStringLiteral("--json"), m_path});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Output that does not parse gives an empty object, which the next assertion reports together
    // with the raw output.
    const QJsonObject json = QJsonDocument::fromJson(run.out.toUtf8()).object();
    ASSERT_FALSE(json.isEmpty()) << run.out.toStdString();
    EXPECT_EQ(json.value(QStringLiteral("format")).toString(), QLatin1String(GetParam().formatName));
    EXPECT_EQ(json.value(QStringLiteral("insertions")).toInt(), 4);
    const QJsonArray blocks = json.value(QStringLiteral("blocks")).toArray();
    ASSERT_EQ(blocks.size(), 4);
    // Index 2 relies on the two layouts coming first, as in kExpectedJson.
    const QJsonObject box = blocks[2].toObject();
    EXPECT_EQ(box.value(QStringLiteral("name")).toString(), QStringLiteral("BOX"));
    EXPECT_EQ(box.value(QStringLiteral("insertions")).toInt(), 3);
    // Element 1 of origin is y, the 2 of BOX's base point (1, 2, 0).
    EXPECT_EQ(box.value(QStringLiteral("origin")).toArray().at(1).toDouble(), 2.0);
    EXPECT_EQ(json.value(QStringLiteral("entityCounts")).toObject().value(QStringLiteral("ATTRIB")).toInt(), 3);
}

TEST_P(McInfoCommandTest, TextNamesBlocksInsertionsAndKinds)
{
    const toolstest::McellRun run = toolstest::runMcell({QStringLiteral("info"), m_path});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The text report opens with the path and then the format name in parentheses, for example
    // "PATH (dxf)".
    EXPECT_TRUE(run.out.startsWith(m_path + QStringLiteral(" (") + QLatin1String(GetParam().formatName) + QStringLiteral(")\n")))
        << run.out.toStdString();
    // Each line is only searched for. Their order, and lines not listed such as those of the
    // layouts, go unchecked.
    for (const char* line : {"blocks: 4\n", "  BOX [block] origin (1.0, 2.0, 0.0): 3 entities, 3 insertions\n",
                             "    entities: 1 ATTDEF, 2 LINE\n", "    attribute tags: ID\n",
                             "  *U1 [anonymous] origin (0.0, 0.0, 0.0): 1 entities, 1 insertions\n", "insertions: 4\n",
                             "entities: 12 (1 ATTDEF, 3 ATTRIB, 2 CIRCLE, 4 INSERT, 2 LINE)\n"})
        EXPECT_TRUE(run.out.contains(QLatin1String(line))) << line << " in\n" << run.out.toStdString();
}

TEST(McInfoCommandMessages, WhatReadingReportsIsInTheJsonWithItsKindLineAndHandle)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // This test is not parameterised because only a hand-written DXF provokes these read messages.
    const QString path = dir.filePath(QStringLiteral("foreign.dxf"));
    // An object of a kind not modelled (line 5), an Xrecord its class cannot read (handle B, the
    // value on line 22), and no EOF record after ENDSEC (line 25), read with --recover.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The content is pairs of lines: a group code, then its value.
    file.write("  0\nSECTION\n  2\nOBJECTS\n"
               "  0\nIMAGEDEF\n  5\nA\n330\n0\n100\nAcDbRasterImageDef\n"
               "  0\nXRECORD\n  5\nB\n330\n0\n100\nAcDbXrecord\n280\nabc\n"
               "  0\nENDSEC\n");
    file.close();

    const toolstest::McellRun run =
        toolstest::runMcell({QStringLiteral("info"), QStringLiteral("--json"), QStringLiteral("--recover"), path});
    // With --recover, these problems are reported but the command still succeeds.
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonArray messages =
        QJsonDocument::fromJson(run.out.toUtf8()).object().value(QStringLiteral("messages")).toArray();
    ASSERT_FALSE(messages.isEmpty()) << run.out.toStdString();
    struct Expected
    {
        const char* kind;
        QJsonValue line;
        QJsonValue handle;
    };
    // QJsonValue equality compares type as well as value. A Null here therefore needs the member
    // to be present with the value null; an absent member reads as Undefined and does not match.
    const Expected expected[] = {
        {"unknown-record", 5, QJsonValue::Null},
        {"kept-as-read", 22, QStringLiteral("B")},
        {"repaired", 25, QJsonValue::Null},
    };
    for (const Expected& e : expected)
    {
        SCOPED_TRACE(e.kind);
        // A message may match in any position, and extra messages do not fail the test.
        const bool found = std::any_of(messages.begin(), messages.end(), [&](const QJsonValue& value) {
            const QJsonObject message = value.toObject();
            return message.value(QStringLiteral("kind")).toString() == QLatin1String(e.kind) &&
                   message.value(QStringLiteral("line")) == e.line && message.value(QStringLiteral("handle")) == e.handle;
        });
        EXPECT_TRUE(found) << run.out.toStdString();
    }
    // Standard error carries every message, a line each, with the file and line.
    for (const QJsonValue& value : messages)
    {
        const QJsonObject message = value.toObject();
        EXPECT_FALSE(message.value(QStringLiteral("text")).toString().isEmpty());
        const QJsonValue line = message.value(QStringLiteral("line"));
        const QString where = line.isNull() ? path + QStringLiteral(": ")
                                            : path + QStringLiteral(":%1: ").arg(line.toInt());
        EXPECT_TRUE(run.err.contains(QStringLiteral("mcell: ") + where + message.value(QStringLiteral("text")).toString()))
            << run.err.toStdString();
    }
}

// The instances are named after formatName, so they run as .../native and .../dxf.
INSTANTIATE_TEST_SUITE_P(Formats, McInfoCommandTest,
                         ::testing::Values(FormatCase{"mcd", "native"}, FormatCase{"dxf", "dxf"}),
                         [](const ::testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.formatName); });
} // namespace
