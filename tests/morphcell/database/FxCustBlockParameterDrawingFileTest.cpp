// A block with parameters and grips in a drawing file: DXF and the native format bring back every
// element with its id, name, connections and filed values, and ezdxf (started here with
// /usr/bin/python3) reads the DXF without audit errors.
#include "../support/ParameterTestSupport.h"

#include "database/FxCustBlockAlignmentGrip.h"
#include "database/FxCustBlockAlignmentParameter.h"
#include "database/FxCustBlockBaseGrip.h"
#include "database/FxCustBlockBasePointParameter.h"
#include "database/FxCustBlockFlipGrip.h"
#include "database/FxCustBlockLinearGrip.h"
#include "database/FxCustBlockProxyElement.h"
#include "database/FxCustBlockRotationGrip.h"
#include "database/FxCustBlockVisibilityGrip.h"
#include "database/FxCustBlockXYGrip.h"

#include "db/OdDbBlockTable.h"
#include "db/OdDbBlockTableRecord.h"
#include "dxf/OdDbDrawingFile.h"
#include "dxf/OdDbDxfFile.h"
#include "entities/OdDbBlockReference.h"
#include "entities/OdDbLine.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace graphtest;
using namespace paramtest;

namespace
{
template <class T> OdSmartPtr<T> open(const OdDbObjectId& id, OdDb::OpenMode mode = OdDb::kForRead)
{
    return T::cast(id.openObject(mode));
}

/// A drawing with a block "DOOR" (one line), one reference to it, and a graph for the block holding
/// a base point, an alignment, a distance with a value set, an angle with a list and a position,
/// with grips of every kind that has a place here.
struct DoorDrawing : Drawing
{
    DoorDrawing()
    {
        registerParameterClasses();
        OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::createObject();
        record->setName(L"DOOR");
        blockId = open<OdDbBlockTable>(db->getBlockTableId(), OdDb::kForWrite)->add(record);
        OdDbLinePtr line = OdDbLine::createObject();
        line->setEndPoint(OdGePoint3d(9, 0, 0));
        open<OdDbBlockTableRecord>(blockId, OdDb::kForWrite)->appendOdDbEntity(line);
        OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
        reference->setBlockTableRecord(blockId);
        reference->setPosition(OdGePoint3d(20, 10, 0));
        open<OdDbBlockTableRecord>(db->getModelSpaceId(), OdDb::kForWrite)->appendOdDbEntity(reference);

        CFxDbCustBlockGraphPtr g = graph();
        g->SetBlockDefinitionId(blockId);
        const auto withGrip = [&g](CFxCustBlockParameter* parameter, unsigned int index, const CFxCustBlockGripPtr& grip) {
            g->AppendNode(grip);
            grip->SetDefindedPosition(parameter->GetDefinedPosition(index));
            parameter->SetGrip(index, grip->GetElementId());
        };

        CFxCustBlockBasePointParameterPtr basePoint = CFxCustBlockBasePointParameter::createObject();
        g->AppendNode(basePoint);
        withGrip(basePoint, 0, CFxCustBlockBaseGrip::createObject());

        CFxCustBlockAlignmentParameterPtr alignment = CFxCustBlockAlignmentParameter::createObject();
        g->AppendNode(alignment);
        alignment->SetDefinedPosition(1, OdGePoint3d(9, 0, 0));
        alignment->SetAlignmentType(CFxCustBlockAlignmentParameter::kAlignParallel);
        withGrip(alignment, 0, CFxCustBlockAlignmentGrip::createObject());

        DistanceParameterPtr width = make<DistanceParameter>();
        width->define(OdGePoint3d::kOrigin, OdGePoint3d(9, 0, 0));
        g->AppendNode(width);
        CFxCustBlockParameterValueInfo* widthValue = width->GetValueInfoForModify(0);
        widthValue->SetName(L"Width", width);
        widthValue->SetDescription(L"leaf width");
        widthValue->SetIncrement(0.5, width);
        widthValue->SetMinimum(6, width);
        const double widest = 12;
        widthValue->SetMaximum(&widest, width);
        width->SetActivityIconPosition(OdGePoint3d(4.5, -1, 0));
        withGrip(width, 0, CFxCustBlockLinearGrip::createObject());
        withGrip(width, 1, CFxCustBlockLinearGrip::createObject());
        CFxCustBlockGripPtr(CFxCustBlockGrip::cast(g->GetNode(width->GetGrip(1))))
            ->SetDefinitionOffset(OdGeVector3d(0, 0.5, 0));

        AngleParameterPtr swing = make<AngleParameter>();
        swing->define(0);
        g->AppendNode(swing);
        swing->GetValueInfoForModify(0)->SetList({degrees(90), degrees(180)}, swing);
        withGrip(swing, 1, CFxCustBlockRotationGrip::createObject());

        PositionParameterPtr handle = make<PositionParameter>();
        g->AppendNode(handle);
        handle->SetDefinedPosition(0, OdGePoint3d(8, 0.2, 0));
        withGrip(handle, 0, CFxCustBlockXYGrip::createObject());

        // Grips whose parameters come later stand on their own.
        CFxCustBlockGripPtr flip = CFxCustBlockFlipGrip::createObject();
        g->AppendNode(flip);
        flip->SetInsertionPointCyclingEnabled(false);
        g->AppendNode(CFxCustBlockVisibilityGrip::createObject());
        connectAction(g, width, 0);
        basePointId = basePoint->GetElementId();
        alignmentId = alignment->GetElementId();
        widthId = width->GetElementId();
    }

    OdDbObjectId blockId;
    int basePointId = 0;
    int alignmentId = 0;
    int widthId = 0;
};

/// Every element of the graph as its filed form: class, id, name, visibility, connections and bytes.
std::vector<std::string> filedForms(const CFxDbCustBlockGraph* graph)
{
    std::vector<std::string> forms;
    for (int id : graph->GetAllNodeIds())
    {
        const CFxCustBlockElementPtr element = graph->GetNode(id);
        const CFxCustBlockProxyElementPtr proxy = CFxCustBlockProxyElement::CreateProxyFromElement(element, graph);
        std::string form = proxy->GetOriginalClassName().toUtf8() + " #" + std::to_string(id) + " '" +
                           element->GetName().toUtf8() + "' visible=" + std::to_string(element->IsVisible());
        OdArray<int> connections;
        element->GetConnections(connections, true, false);
        form += " in:";
        for (int other : connections)
            form += " " + std::to_string(other);
        connections.clear();
        element->GetConnections(connections, false, true);
        form += " out:";
        for (int other : connections)
            form += " " + std::to_string(other);
        form += " bytes:";
        for (OdUInt8 byte : proxy->GetData())
            form += " " + std::to_string(byte);
        forms.push_back(form);
    }
    return forms;
}

CFxDbCustBlockGraphPtr graphIn(const OdDbDatabasePtr& db, const OdDbObjectId& original)
{
    return CFxDbCustBlockGraph::cast(db->getOdDbObjectId(original.getHandle()).openObject());
}

void expectSameGraph(const OdDbDatabasePtr& copy, const DoorDrawing& drawing)
{
    const CFxDbCustBlockGraphPtr original = drawing.graph(OdDb::kForRead);
    const CFxDbCustBlockGraphPtr graph = graphIn(copy, drawing.graphId);
    ASSERT_FALSE(graph.isNull());
    EXPECT_EQ(graph->GetGuid(), original->GetGuid());
    EXPECT_EQ(graph->GetBlockDefinitionId().getHandle(), drawing.blockId.getHandle());
    EXPECT_EQ(filedForms(graph), filedForms(original));

    // Read back as their own classes, with their values.
    const DistanceParameterPtr width = DistanceParameter::cast(graph->GetNode(drawing.widthId));
    ASSERT_FALSE(width.isNull());
    const CFxCustBlockParameterValueInfo* value = width->GetValueInfo(0);
    EXPECT_EQ(value->GetName(), L"Width");
    EXPECT_EQ(value->GetDescription(), L"leaf width");
    EXPECT_EQ(value->GetClosestValue(9.8, width), 10.0);
    EXPECT_EQ(value->GetClosestValue(40, width), 12.0);
    const CFxCustBlockGripPtr grip = CFxCustBlockLinearGrip::cast(graph->GetNode(width->GetGrip(1)));
    ASSERT_FALSE(grip.isNull());
    EXPECT_EQ(grip->GetDefinitionOffset(), OdGeVector3d(0, 0.5, 0));
    const CFxCustBlockAlignmentParameterPtr alignment = CFxCustBlockAlignmentParameter::cast(graph->GetNode(drawing.alignmentId));
    ASSERT_FALSE(alignment.isNull());
    EXPECT_EQ(alignment->GetAlignmentType(), CFxCustBlockAlignmentParameter::kAlignParallel);
    EXPECT_FALSE(CFxCustBlockBasePointParameter::cast(graph->GetNode(drawing.basePointId)).isNull());
}
} // namespace

TEST(ParameterDrawingFile, TheNativeFormatKeepsEveryElement)
{
    DoorDrawing drawing;
    const OdDbDatabasePtr copy = reloaded(savedBytes(drawing.db));
    ASSERT_FALSE(copy.isNull());
    expectSameGraph(copy, drawing);
}

TEST(ParameterDrawingFile, DxfKeepsEveryElement)
{
    DoorDrawing drawing;
    std::string text;
    ASSERT_EQ(OdDbDxfFile::write(drawing.db, text), eOk);
    OdDbDatabasePtr copy;
    OdDbDrawingMessages messages;
    ASSERT_EQ(OdDbDxfFile::read(text, copy, messages), eOk);
    for (const OdDbDrawingMessage& message : messages)
        ADD_FAILURE() << message.format(L"door.dxf").toUtf8();
    expectSameGraph(copy, drawing);
    std::string again;
    ASSERT_EQ(OdDbDxfFile::write(copy, again), eOk);
    EXPECT_EQ(again, text);
}

TEST(ParameterDrawingFile, EzdxfReadsTheDxfClean)
{
    DoorDrawing drawing;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("door.dxf"));
    ASSERT_EQ(odWriteDrawing(drawing.db, OdString(path.toStdWString())), eOk);

    QProcess peer;
    const QString script = QStringLiteral(MC_TEST_DATA_DIR "/../tools/support/ezdxf_summary.py");
    peer.start(QStringLiteral("/usr/bin/python3"), {script, path});
    ASSERT_TRUE(peer.waitForFinished(60000));
    ASSERT_EQ(peer.exitCode(), 0) << peer.readAllStandardError().toStdString();
    const QJsonObject summary = QJsonDocument::fromJson(peer.readAllStandardOutput()).object();
    EXPECT_EQ(summary.value(QStringLiteral("auditErrors")).toArray(), QJsonArray())
        << QJsonDocument(summary).toJson().toStdString();
    EXPECT_EQ(summary.value(QStringLiteral("auditFixes")).toInt(-1), 0);
    EXPECT_EQ(summary.value(QStringLiteral("blocks")).toArray(), QJsonArray({QStringLiteral("DOOR")}));
    EXPECT_EQ(summary.value(QStringLiteral("insertions")).toObject().value(QStringLiteral("DOOR")).toInt(), 1);
}
