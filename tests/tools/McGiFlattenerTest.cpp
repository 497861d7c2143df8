// Drawing a DXF file another program wrote (ezdxf, in the test): "by layer" takes the layer's
// colour, attributes their own colour (or the reference's "by block"), texts show what their
// control codes stand for, and an absurdly long text is drawn cut with a note from mcell render.
#include "ToolsTestSupport.h"

#include "McDrawingFile.h"
#include "McGiFlattener.h"
#include "McGiSink.h"
#include "McLayerColors.h"
#include "McTextCodes.h"

#include "db/OdDbBlockTableRecord.h"
#include "db/OdDbEntity.h"
#include "db/OdDbObjectIterator.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{
/// Each primitive as "kind colour [text]".
class RecordingSink : public McGiSink
{
public:
    void polyline(const QPolygonF&, bool, const QColor& color) override { lines.append("line " + color.name()); }
    void filledPolygon(const QPolygonF&, const QColor& color) override { lines.append("fill " + color.name()); }
    void text(const QTransform&, const QString& text, const QColor& color) override
    {
        lines.append("text " + color.name() + " " + (text.size() > 40 ? QString::number(text.size()) + " characters" : text));
    }

    QStringList lines;
};

const QString kDrawing = QStringLiteral(R"(
doc = ezdxf.new("R2000")
doc.layers.add("RED", color=1)
doc.layers.add("GREEN", color=3)
msp = doc.modelspace()
msp.add_line((0, 0), (1, 0), dxfattribs={"layer": "RED"})
msp.add_line((0, 1), (1, 1), dxfattribs={"layer": "red"})
msp.add_line((0, 2), (1, 2))
tag = doc.blocks.new("TAG")
tag.add_circle((0, 0), 3)
ref = msp.add_blockref("TAG", (20, 5), dxfattribs={"color": 6, "layer": "GREEN"})
ref.add_attrib("NO", "17", (20, 4), dxfattribs={"height": 2, "color": 5})
ref.add_attrib("BY", "by block", (20, 2), dxfattribs={"height": 2, "color": 0})
ref.add_attrib("LAYER", "by layer", (20, 0), dxfattribs={"height": 2, "layer": "RED"})
msp.add_text("%%uAB%%U 45%%d %%C10 %%p0.1 100%%% %%O%%065 5%%", dxfattribs={"insert": (0, -10), "height": 2})
msp.add_text("x" * 20000, dxfattribs={"insert": (0, -20)})
doc.saveas(sys.argv[1])
)");

TEST(McGiFlattenerTest, ADrawingFromAnotherProgramDrawsInItsOwnColoursAndShowsItsTexts)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("picture.dxf"));
    const QString error = toolstest::runEzdxfScript(kDrawing, path);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    OdDbDatabasePtr db;
    OdDbDrawingMessages messages;
    ASSERT_TRUE(McDrawingFile::read(path, db, messages));

    RecordingSink sink;
    McGiFlattener flattener(sink);
    const McLayerColors layers(db.get());
    flattener.setLayerColors(&layers);
    OdDbBlockTableRecordPtr modelSpace = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject());
    for (OdDbObjectIteratorPtr it = modelSpace->newIterator(); !it->done(); it->step())
        flattener.drawEntity(it->entity().get());

    const QStringList expected = {
        "line #ff0000",                   // by layer on RED
        "line #ff0000",                   // the layer named with other case
        "line #000000",                   // by layer on "0" (colour 7): the foreground
        "line #00ff00",                   // in the block, on "0": the reference's layer GREEN
        "text #0000ff 17",                // the attribute's own colour, not the reference's
        "text #ff00ff by block",          // "by block": the reference's magenta
        "text #ff0000 by layer",          // "by layer": its own layer
        QString::fromUtf8("text #000000 AB 45\u00b0 \u230010 \u00b10.1 100% A 5%%"),
        "text #000000 10000 characters",  // cut
    };
    EXPECT_EQ(sink.lines, expected) << sink.lines.join('\n').toStdString();
    EXPECT_EQ(flattener.cutTextCount(), 1);

    const QString picture = dir.filePath(QStringLiteral("picture.svg"));
    const toolstest::McellRun run = toolstest::runMcell({QStringLiteral("render"), path, QStringLiteral("-o"), picture});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("1 text(s) longer than %1 characters").arg(McTextCodes::kMaxDrawnCharacters)))
        << run.err.toStdString();
}
} // namespace
