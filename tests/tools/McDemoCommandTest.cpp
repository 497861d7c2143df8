// `mcell demo`: the sample drawing as DXF that ezdxf reads and audits clean, with the expected
// blocks, insertions and attribute values, and its SVG picture.
#include "ToolsTestSupport.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{
class McDemoCommandTest : public ::testing::Test
{
protected:
    // The demo runs once before any test of the suite. Each test first asserts its exit code,
    // since a failed run leaves no files worth inspecting.
    static void SetUpTestSuite()
    {
        // The folder must exist before folder() builds paths under it, and the run below uses
        // those paths.
        s_dir = new QTemporaryDir;
        s_run = new toolstest::McellRun(toolstest::runMcell({QStringLiteral("demo"), folder()}));
    }
    static void TearDownTestSuite()
    {
        // Deleting s_dir removes the temporary folder with everything the demo wrote into it.
        delete s_run;
        delete s_dir;
    }

    /// A folder the command has to create.
    static QString folder() { return s_dir->filePath(QStringLiteral("out/demo")); }
    // The four files the command must write inside folder(), in the order it prints them.
    static QString drawing() { return folder() + QStringLiteral("/demo.dxf"); }
    static QString picture() { return folder() + QStringLiteral("/demo.svg"); }
    static QString sheet() { return folder() + QStringLiteral("/blocks.dxf"); }
    static QString sheetPicture() { return folder() + QStringLiteral("/blocks.svg"); }

    // Shared by all tests. RunningAgainReplacesTheFiles rewrites these files in place, so later
    // tests read the second run's output.
    static QTemporaryDir* s_dir;
    static toolstest::McellRun* s_run;
};

QTemporaryDir* McDemoCommandTest::s_dir = nullptr;
toolstest::McellRun* McDemoCommandTest::s_run = nullptr;

TEST_F(McDemoCommandTest, PrintsThePathsOfWhatItWrote)
{
    ASSERT_EQ(s_run->exitCode, 0) << s_run->err.toStdString();
    // Each path ends with a newline. Joining the four paths and an empty string gives
    // "a\nb\nc\nd\n", so exactly one trailing newline and nothing else is accepted.
    EXPECT_EQ(s_run->out, QStringList({drawing(), picture(), sheet(), sheetPicture(), QString()}).join(QLatin1Char('\n')));
    EXPECT_TRUE(s_run->err.isEmpty()) << s_run->err.toStdString();
    for (const QString& path : {drawing(), picture(), sheet(), sheetPicture()})
        EXPECT_GT(QFileInfo(path).size(), 0) << path.toStdString();
}

TEST_F(McDemoCommandTest, TheSheetShowsEachCustomizableBlockAtSeveralValues)
{
    ASSERT_EQ(s_run->exitCode, 0) << s_run->err.toStdString();
    const toolstest::EzdxfSummary peer = toolstest::ezdxfSummary(sheet());
    ASSERT_TRUE(peer.error.isEmpty()) << peer.error.toStdString();
    const std::string report = QJsonDocument(peer.json).toJson().toStdString();
    // Five masters, each inserted once as it is and four times with values of its own (a block
    // instance each).
    const QJsonArray blocks = peer.json.value(QStringLiteral("blocks")).toArray();
    // Five masters plus five times four instances gives 25 block names.
    EXPECT_EQ(blocks.size(), 25) << report;
    // The masters must be among the 25 names. The instance names are not checked.
    for (const char* master : {"ARM", "DESK", "DOOR", "FITTING", "TABLE"})
        EXPECT_TRUE(blocks.contains(QLatin1String(master))) << master;
    // Model space must hold exactly these entity types: one INSERT per block and one TEXT per
    // master, with nothing else.
    EXPECT_EQ(peer.json.value(QStringLiteral("modelSpace")).toObject(),
              QJsonObject({{QStringLiteral("INSERT"), 25}, {QStringLiteral("TEXT"), 5}}))
        << report;
    // The sheet's SVG texts must come in this order, which differs from the alphabetical master
    // list above.
    EXPECT_EQ(toolstest::svgTexts(sheetPicture()),
              (QStringList{QStringLiteral("DOOR"), QStringLiteral("TABLE"), QStringLiteral("FITTING"), QStringLiteral("DESK"),
                           QStringLiteral("ARM")}));
}

TEST_F(McDemoCommandTest, EzdxfAuditsTheDrawingClean)
{
    ASSERT_EQ(s_run->exitCode, 0) << s_run->err.toStdString();
    for (const QString& path : {drawing(), sheet()})
    {
        SCOPED_TRACE(path.toStdString());
        const toolstest::EzdxfSummary peer = toolstest::ezdxfSummary(path);
        ASSERT_TRUE(peer.error.isEmpty()) << peer.error.toStdString();
        const std::string report = QJsonDocument(peer.json).toJson().toStdString();
        EXPECT_TRUE(peer.json.value(QStringLiteral("auditErrors")).toArray().isEmpty()) << report;
        // Zero fixes means ezdxf repaired nothing, which is stricter than an empty error list.
        EXPECT_EQ(peer.json.value(QStringLiteral("auditFixes")).toInt(), 0) << report;
    }
}

TEST_F(McDemoCommandTest, EzdxfSeesTheBlocksAndInsertions)
{
    ASSERT_EQ(s_run->exitCode, 0) << s_run->err.toStdString();
    const toolstest::EzdxfSummary peer = toolstest::ezdxfSummary(drawing());
    ASSERT_TRUE(peer.error.isEmpty()) << peer.error.toStdString();
    const std::string report = QJsonDocument(peer.json).toJson().toStdString();
    // Compared as an array, so the block names must come in this order.
    EXPECT_EQ(peer.json.value(QStringLiteral("blocks")).toArray(),
              QJsonArray({QStringLiteral("CHAIR"), QStringLiteral("DESK"), QStringLiteral("DOOR"), QStringLiteral("PLANT"),
                          QStringLiteral("TAG")}))
        << report;
    const QJsonObject insertions = peer.json.value(QStringLiteral("insertions")).toObject();
    // QJsonObject equality ignores key order. The counts total 13 insertions, and no other block
    // may appear.
    EXPECT_EQ(insertions, QJsonObject({{QStringLiteral("DESK"), 3},
                                       {QStringLiteral("CHAIR"), 4},
                                       {QStringLiteral("DOOR"), 2},
                                       {QStringLiteral("TAG"), 2},
                                       {QStringLiteral("PLANT"), 2}}))
        << report;
    const QJsonObject attributes = peer.json.value(QStringLiteral("attributes")).toObject();
    // The DESK attribute values in the order ezdxf reports them: one per DESK insertion, three in
    // all.
    EXPECT_EQ(attributes.value(QStringLiteral("DESK")).toArray(),
              QJsonArray({QStringLiteral("Ada"), QStringLiteral("Grace"), QStringLiteral("free")}))
        << report;
    EXPECT_EQ(attributes.value(QStringLiteral("TAG")).toArray(), QJsonArray({QStringLiteral("101"), QStringLiteral("102")}))
        << report;
}

TEST_F(McDemoCommandTest, InfoAgreesWithEzdxf)
{
    ASSERT_EQ(s_run->exitCode, 0) << s_run->err.toStdString();
    const toolstest::McellRun info = toolstest::runMcell({QStringLiteral("info"), QStringLiteral("--json"), drawing()});
    ASSERT_EQ(info.exitCode, 0) << info.err.toStdString();
    // mcell's own report of the same file, compared block by block against ezdxf's insertion
    // counts.
    const QJsonObject ours = QJsonDocument::fromJson(info.out.toUtf8()).object();
    const toolstest::EzdxfSummary peer = toolstest::ezdxfSummary(drawing());
    ASSERT_TRUE(peer.error.isEmpty()) << peer.error.toStdString();
    const QJsonObject theirs = peer.json.value(QStringLiteral("insertions")).toObject();
    int named = 0;
    for (const QJsonValue& value : ours.value(QStringLiteral("blocks")).toArray())
    {
        const QJsonObject block = value.toObject();
        // Entries whose kind is not "block" are skipped and do not count toward named.
        if (block.value(QStringLiteral("kind")).toString() != QLatin1String("block"))
            continue;
        ++named;
        const QString name = block.value(QStringLiteral("name")).toString();
        // A name that ezdxf lacks reads as 0 through toInt, so it fails unless mcell also reports
        // no insertions for it.
        EXPECT_EQ(block.value(QStringLiteral("insertions")).toInt(), theirs.value(name).toInt()) << name.toStdString();
    }
    // Guards against the loop passing vacuously: exactly five named blocks must be checked, as
    // many as ezdxf lists.
    EXPECT_EQ(named, 5);
}

TEST_F(McDemoCommandTest, PictureShowsTheDrawing)
{
    ASSERT_EQ(s_run->exitCode, 0) << s_run->err.toStdString();
    const QMap<QString, int> counts = toolstest::svgElementCounts(picture());
    // An empty map means the file could not be read as SVG, so the checks below would be
    // meaningless.
    ASSERT_FALSE(counts.isEmpty()) << "not an SVG file";
    // Exactly two path elements are expected; the polyline count is only a lower bound.
    EXPECT_EQ(counts.value(QStringLiteral("path")), 2) << "the two plants' filled hatches";
    EXPECT_GE(counts.value(QStringLiteral("polyline")), 25) << "walls, furniture, doors, tags";
    // The title and all five attribute values, exactly and in this order.
    EXPECT_EQ(toolstest::svgTexts(picture()),
              (QStringList{QStringLiteral("Morphcell demo: office plan"), QStringLiteral("Ada"), QStringLiteral("Grace"),
                           QStringLiteral("free"), QStringLiteral("101"), QStringLiteral("102")}));
}

TEST_F(McDemoCommandTest, RunningAgainReplacesTheFiles)
{
    ASSERT_EQ(s_run->exitCode, 0) << s_run->err.toStdString();
    // The folder and its files now exist. A second run must succeed, print the same paths and
    // leave a DXF file that ezdxf still reads.
    const toolstest::McellRun again = toolstest::runMcell({QStringLiteral("demo"), folder()});
    ASSERT_EQ(again.exitCode, 0) << again.err.toStdString();
    EXPECT_EQ(again.out, s_run->out);
    const toolstest::EzdxfSummary peer = toolstest::ezdxfSummary(drawing());
    EXPECT_TRUE(peer.error.isEmpty()) << peer.error.toStdString();
}
} // namespace
