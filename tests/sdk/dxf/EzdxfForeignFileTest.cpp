// ezdxf writes DXF files as other programs do: release 12 without subclass markers, text in a code
// page, comment lines between records, objects of kinds this library does not model. Each loads
// here with its entities, insertions, table records and texts, and goes back to ezdxf, which reads
// it strictly, audits it clean and sees the same drawing. The test starts ezdxf itself.
#include "DrawingSummary.h"
#include "DxfTestObjects.h"
#include "EzdxfPeer.h"
#include "dxf/OdDbDrawingFile.h"

#include <gtest/gtest.h>

using namespace dxftest;

namespace
{
const std::string kScript = peerScript("ezdxf_foreign.py");

class EzdxfForeignFileTest : public PeerFolderTest
{
};
} // namespace

TEST_F(EzdxfForeignFileTest, FilesOfOtherProgramsLoadAndGoBackWithNothingLost)
{
    struct Case
    {
        const char* command;
        /// A text of the drawing that must read as these characters.
        const wchar_t* text;
        /// The record its class cannot read (then kept as read and written back whole).
        const wchar_t* keptAsRead;
    };
    const Case cases[] = {
        {"write-r12", L"Grüße, Ж", nullptr},
        {"write-codepage", L"Привет, мир", nullptr},
        {"write-comments", L"Hello", nullptr},
        {"write-foreign", nullptr, L"XRECORD"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.command);
        const OdString in = file(std::string(c.command) + ".dxf");
        const PeerRun written = runPeerScript(kScript, c.command, in.toUtf8());
        ASSERT_EQ(written.status, 0) << joined(written.lines);

        OdDbDatabasePtr db;
        OdDbDrawingMessages messages;
        ASSERT_EQ(odReadDrawing(in, db, messages), eOk);
        // Every record is read by its class or kept whole: nothing cut, nothing left out.
        for (const OdDbDrawingMessage& message : messages)
            EXPECT_TRUE(message.kind == OdDbDrawingMessage::kUnknownRecord || message.kind == OdDbDrawingMessage::kNotice ||
                        (message.kind == OdDbDrawingMessage::kKeptAsRead && c.keptAsRead && message.record == c.keptAsRead))
                << message.format(in).toUtf8();
        expectSameBlocks(summaryOf(db), blockLines(written.lines));
        if (c.text)
        {
            bool found = false;
            for (const std::string& line : summaryOf(db))
                found = found || line.find("'" + OdString(c.text).toUtf8() + "'") != std::string::npos;
            EXPECT_TRUE(found) << OdString(c.text).toUtf8() << " in\n" << joined(summaryOf(db));
        }

        const OdString out = file(std::string(c.command) + "-back.dxf");
        OdDbDrawingMessages notes;
        ASSERT_EQ(odWriteDrawing(db, out, &notes), eOk);
        for (const OdDbDrawingMessage& message : notes)
            ADD_FAILURE() << message.format(out).toUtf8();
        const PeerRun reread = runPeerScript(kScript, "check", out.toUtf8());
        expectCleanAudit(reread);
        const std::vector<std::string> after(reread.lines.begin() + 1, reread.lines.end());
        EXPECT_EQ(joined(after), joined(written.lines));
    }
}
