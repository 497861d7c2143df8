// ezdxf as the independent reader and writer: it opens every kind of DXF file this library writes
// (audit without errors or fixes) and sees the blocks, insertions, coordinates and insertion base
// ($INSBASE) we have; a drawing ezdxf writes, with kinds this library does not model, loads here,
// compares, and goes back to ezdxf with nothing lost, down to block units, true colours and
// dimension text positions. The test starts ezdxf (/usr/bin/python3 with python3-ezdxf) itself.
#include "DrawingSummary.h"
#include "DxfSampleDrawing.h"
#include "DxfTestObjects.h"
#include "EzdxfPeer.h"
#include "dxf/OdDbDrawingFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

using namespace dxftest;
namespace fs = std::filesystem;

namespace
{
const std::string kScript = peerScript("ezdxf_peer.py");

PeerRun runPeer(const std::string& command, const fs::path& file)
{
    return runPeerScript(kScript, command, file.string());
}

// The peer's line of the insertion base ($INSBASE), made from our model space's origin.
std::string insertionBaseLine(OdDbDatabase* db)
{
    OdDbBlockTableRecordPtr modelSpace = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject());
    return "INSBASE " + pt(modelSpace->origin());
}

bool hasLine(const PeerRun& run, const std::string& line)
{
    return std::find(run.lines.begin(), run.lines.end(), line) != run.lines.end();
}

// The first line where two texts differ, with its number, as "line N: 'a' | 'b'".
std::string firstDifference(const std::string& a, const std::string& b)
{
    std::istringstream inA(a);
    std::istringstream inB(b);
    std::string lineA;
    std::string lineB;
    for (int number = 1;; ++number)
    {
        const bool moreA = static_cast<bool>(std::getline(inA, lineA));
        const bool moreB = static_cast<bool>(std::getline(inB, lineB));
        if (!moreA && !moreB)
            return "none";
        if (moreA != moreB || lineA != lineB)
            return "line " + std::to_string(number) + ": '" + (moreA ? lineA : "") + "' | '" + (moreB ? lineB : "") + "'";
    }
}

class EzdxfPeerTest : public PeerFolderTest
{
};
} // namespace

TEST_F(EzdxfPeerTest, EzdxfOpensEveryKindOfDrawingWeWriteAndSeesWhatWeHave)
{
    struct Case
    {
        const char* name;
        std::function<OdDbDatabasePtr()> make;
    };
    const Case cases[] = {
        {"empty", [] { return OdDbDatabase::createObject(); }},
        {"moved insertion base", [] {
             OdDbDatabasePtr db = OdDbDatabase::createObject();
             OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite))
                 ->setOrigin(OdGePoint3d(4.5, -2, 1));
             return db;
         }},
        {"sample", [] { return SampleDrawing().db; }},
        {"sample read back", [] {
             std::string text;
             OdDbDatabasePtr db = SampleDrawing().db;
             OdDbDxfFile::write(db, text);
             OdDbDatabasePtr back;
             OdDbDrawingMessages messages;
             OdDbDxfFile::read(text, back, messages);
             return back;
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        OdDbDatabasePtr db = c.make();
        ASSERT_FALSE(db.isNull());
        const OdString path = file((std::string(c.name) + ".dxf").c_str());
        OdDbDrawingMessages messages;
        ASSERT_EQ(odWriteDrawing(db, path, &messages), eOk);
        for (const OdDbDrawingMessage& message : messages)
            ADD_FAILURE() << message.format(path).toUtf8();
        const PeerRun run = runPeer("check", path.toUtf8());
        expectCleanAudit(run);
        expectSameBlocks(summaryOf(db), blockLines(run.lines));
        EXPECT_TRUE(hasLine(run, insertionBaseLine(db))) << insertionBaseLine(db) << " in\n" << joined(run.lines);
    }
}

TEST_F(EzdxfPeerTest, ADrawingEzdxfWritesLoadsComparesAndGoesBackWithNothingLost)
{
    const OdString in = file("ezdxf.dxf");
    const PeerRun written = runPeer("write", in.toUtf8());
    ASSERT_EQ(written.status, 0) << joined(written.lines);

    OdDbDatabasePtr db;
    OdDbDrawingMessages messages;
    ASSERT_EQ(odReadDrawing(in, db, messages), eOk);
    const std::vector<std::string> ours = summaryOf(db);
    expectSameBlocks(ours, blockLines(written.lines));
    EXPECT_TRUE(hasLine(written, insertionBaseLine(db))) << "the $INSBASE ezdxf wrote";
    // Every entity but the image is read as a kind of ours, so its whole line was compared.
    const auto unmodelled = std::count_if(ours.begin(), ours.end(), [](const std::string& line) {
        return line.size() > 4 && line.compare(line.size() - 4, 4, kUnmodelled) == 0;
    });
    EXPECT_EQ(unmodelled, 1) << joined(ours);
    // The kinds we keep without modelling them are reported.
    EXPECT_NE(findMessage(messages, OdDbDrawingMessage::kUnknownRecord, L"IMAGE"), nullptr);
    for (const wchar_t* modelled : {L"SPLINE", L"3DFACE", L"SOLID", L"POLYLINE", L"VERTEX", L"LEADER", L"INSERT"})
        EXPECT_EQ(findMessage(messages, OdDbDrawingMessage::kUnknownRecord, modelled), nullptr)
            << OdString(modelled).toUtf8();

    const OdString out = file("back.dxf");
    OdDbDrawingMessages notes;
    ASSERT_EQ(odWriteDrawing(db, out, &notes), eOk);
    for (const OdDbDrawingMessage& message : notes)
        ADD_FAILURE() << message.format(out).toUtf8();
    const PeerRun reread = runPeer("check", out.toUtf8());
    expectCleanAudit(reread);
    const std::vector<std::string> after(reread.lines.begin() + 1, reread.lines.end());
    EXPECT_EQ(joined(after), joined(written.lines));
}

TEST_F(EzdxfPeerTest, BlockUnitsTrueColoursAndDimensionTextComeBackAsReadAndSavingIsAFixedPoint)
{
    const OdString in = file("kept.dxf");
    const PeerRun written = runPeer("write-kept", in.toUtf8());
    ASSERT_EQ(written.status, 0) << joined(written.lines);

    OdDbDatabasePtr db;
    OdDbDrawingMessages messages;
    ASSERT_EQ(odReadDrawing(in, db, messages), eOk);
    const OdString out = file("back.dxf");
    ASSERT_EQ(odWriteDrawing(db, out, &messages), eOk);
    const PeerRun reread = runPeer("kept", out.toUtf8());
    expectCleanAudit(reread);
    const std::vector<std::string> after(reread.lines.begin() + 1, reread.lines.end());
    EXPECT_EQ(joined(after), joined(written.lines));

    // Written, read and written again: the same text.
    std::string first;
    ASSERT_EQ(OdDbDxfFile::write(db, first), eOk);
    OdDbDatabasePtr again;
    ASSERT_EQ(OdDbDxfFile::read(first, again, messages), eOk);
    std::string second;
    ASSERT_EQ(OdDbDxfFile::write(again, second), eOk);
    EXPECT_TRUE(first == second) << "the second text differs from the first:\n" << firstDifference(first, second);
}
