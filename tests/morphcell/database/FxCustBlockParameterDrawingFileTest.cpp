// A block with parameters of every kind, grips and actions in a drawing file: DXF and the native
// format bring back every element with its id, name, connections and filed values, and ezdxf
// (started here with /usr/bin/python3) reads the DXF without audit errors.
#include "../support/ActionTestSupport.h"
#include "../support/DxfRoundTrip.h"
#include "../support/EzdxfSummary.h"

#include "database/FxCustBlockAlignmentGrip.h"
#include "database/FxCustBlockAlignmentParameter.h"
#include "database/FxCustBlockBaseGrip.h"
#include "database/FxCustBlockBasePointParameter.h"
#include "database/FxCustBlockFlipGrip.h"
#include "database/FxCustBlockLinearGrip.h"
#include "database/FxCustBlockLinearParameter.h"
#include "database/FxCustBlockPointParameter.h"
#include "database/FxCustBlockPolarGrip.h"
#include "database/FxCustBlockPolarParameter.h"
#include "database/FxCustBlockProxyElement.h"
#include "database/FxCustBlockRotationGrip.h"
#include "database/FxCustBlockRotationParameter.h"
#include "database/FxCustBlockVisibilityGrip.h"
#include "database/FxCustBlockXYGrip.h"
#include "database/FxCustBlockXYParameter.h"

#include "db/OdDbBlockTable.h"
#include "db/OdDbBlockTableRecord.h"
#include "db/OdDbObjectIterator.h"
#include "dxf/OdDbDrawingFile.h"
#include "dxf/OdDbDxfFile.h"
#include "entities/OdDbBlockReference.h"
#include "entities/OdDbLine.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace graphtest;
using namespace paramtest;

namespace
{
// Opens the object and casts it to T; the mode defaults to read.
template <class T> OdSmartPtr<T> open(const OdDbObjectId& id, OdDb::OpenMode mode = OdDb::kForRead)
{
    return T::cast(id.openObject(mode));
}

/// A drawing with a block "DOOR" (one line), one reference to it, and a graph for the block holding
/// a base point, an alignment, a distance with a value set, an angle with a list and a position,
/// with grips of every kind that has a place here; then a linear, a point, an XY, a polar and a
/// rotation parameter with their grips and value sets, a framed stretch action on the line and the
/// linear parameter, and a scale action with a base offset.
struct DoorDrawing : Drawing
{
    // The block, its line and a model-space reference are made first, so the graph can be tied to
    // the block id before any element is added.
    DoorDrawing()
    {
        actiontest::registerActionClasses();
        OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::createObject();
        record->setName(L"DOOR");
        // add returns the new record's id, which the graph and the later handle check use.
        blockId = open<OdDbBlockTable>(db->getBlockTableId(), OdDb::kForWrite)->add(record);
        OdDbLinePtr line = OdDbLine::createObject();
        // The line keeps its default start and ends at (9,0,0), inside the stretch frame set
        // further down.
        line->setEndPoint(OdGePoint3d(9, 0, 0));
        open<OdDbBlockTableRecord>(blockId, OdDb::kForWrite)->appendOdDbEntity(line);
        OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
        reference->setBlockTableRecord(blockId);
        reference->setPosition(OdGePoint3d(20, 10, 0));
        open<OdDbBlockTableRecord>(db->getModelSpaceId(), OdDb::kForWrite)->appendOdDbEntity(reference);

        CFxDbCustBlockGraphPtr g = graph();
        g->SetBlockDefinitionId(blockId);
        // Appends the grip, places it on the parameter's defined point at that index and links it
        // by element id; the parameter must already be in the graph.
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
        // The width gets steps of 0.5 from a minimum of 6 up to 12, checked after reload: 9.8
        // gives 10 and 40 gives 12.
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
        // The grip offset is set after the grip is linked, by looking the grip up again through
        // the parameter.
        CFxCustBlockGripPtr(CFxCustBlockGrip::cast(g->GetNode(width->GetGrip(1))))
            ->SetDefinitionOffset(OdGeVector3d(0, 0.5, 0));

        AngleParameterPtr swing = make<AngleParameter>();
        swing->define(0);
        g->AppendNode(swing);
        // The list is in radians via degrees().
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
        // Ids are stored as plain ints so they can be looked up again in the graph read from the
        // copy.
        basePointId = basePoint->GetElementId();
        alignmentId = alignment->GetElementId();
        widthId = width->GetElementId();
        addGeometricParameters(g.get(), withGrip);
    }

    template <class WithGrip> void addGeometricParameters(CFxDbCustBlockGraph* g, const WithGrip& withGrip)
    {
        // Each grip is made from its class description, one for every point the parameter reports,
        // including points it derives.
        const auto add = [&g, &withGrip](CFxCustBlockParameter* parameter, std::vector<OdGePoint3d> points,
                                         OdRxClass* gripClass) {
            g->AppendNode(parameter);
            for (unsigned int i = 0; i < points.size(); ++i)
                parameter->SetDefinedPosition(i, points[i]);
            for (unsigned int i = 0; i < parameter->GetPointCount(); ++i)
                withGrip(parameter, i, CFxCustBlockGrip::cast(gripClass->create().get()));
            return parameter->GetElementId();
        };
        CFxCustBlockLinearParameterPtr leaf = CFxCustBlockLinearParameter::createObject();
        leaf->SetBasePosition(CFxCustBlockLinearParameter::kMiddle);
        linearId = add(leaf, {{0, 0, 0}, {9, 0, 0}}, CFxCustBlockLinearGrip::desc());
        // The increment is set after the parameter is in the graph; read back, 9.3 snaps to 9.25.
        leaf->GetValueInfoForModify(0)->SetIncrement(0.25, leaf);
        pointId = add(CFxCustBlockPointParameter::createObject(), {{4, 1, 0}}, CFxCustBlockXYGrip::desc());
        // Only base and end are given; the point at index 2 is derived as (9,0,0), taking the
        // end's X and the base's Y.
        xyId = add(CFxCustBlockXYParameter::createObject(), {{0, 0, 0}, {9, 2, 0}}, CFxCustBlockXYGrip::desc());
        CFxCustBlockPolarParameterPtr swing = CFxCustBlockPolarParameter::createObject();
        polarId = add(swing, {{0, 0, 0}, {0, 9, 0}}, CFxCustBlockPolarGrip::desc());
        // The angle value, index 1, gets a list of 0 and 45 degrees, so 40 degrees snaps to 45
        // after reload.
        swing->GetValueInfoForModify(1)->SetList({0.0, degrees(45)}, swing);
        CFxCustBlockRotationParameterPtr turn = CFxCustBlockRotationParameter::createObject();
        // Base at the origin, base arm along X and angle arm along Y, so the value reads 90
        // degrees.
        rotationId = add(turn, {{0, 0, 0}, {9, 0, 0}, {0, 9, 0}}, CFxCustBlockRotationGrip::desc());
        turn->SetDefinedAngleDirection(true);

        actiontest::StretchActionPtr stretch = actiontest::appendAction<actiontest::StretchAction>(g, leaf, 1);
        OdDbObjectIteratorPtr it = open<OdDbBlockTableRecord>(blockId)->newIterator();
        // The same one-entry index list goes with the entity and with the element, and comes back
        // as {{1}}.
        const OdArray<OdArray<int>> endOnly = {{1}};
        // The block's first entity, the line, is the stretched entity.
        stretch->SetEntities(0, {it->objectId()}, &endOnly);
        stretch->SetElements(0, {xyId}, &endOnly);
        // The frame spans X 7 to 11 and Y -1 to 3, so it holds the line's end at (9,0) but not its
        // start.
        const OdArray<OdGePoint3d> frame = {{7, -1, 0}, {11, -1, 0}, {11, 3, 0}, {7, 3, 0}};
        stretch->SetSelectionDefinition(0, &frame, true);
        // The angle 7.0 is larger than a full turn and reads back as 7 - 2π, about 0.717.
        stretch->SetAngleOffsetAndDistanceMultiplier(2.0, 7.0, CFxCustBlockAction::kDistanceYOnly);
        stretchId = stretch->GetElementId();
        actiontest::ScaleActionPtr scale = actiontest::appendAction<actiontest::ScaleAction>(g, turn);
        scale->SetBaseOffset(OdGeVector3d(1, 2, 0), false);
        scaleId = scale->GetElementId();
    }

    OdDbObjectId blockId;
    // Element ids inside the graph, zero until the constructor sets them.
    int basePointId = 0;
    int alignmentId = 0;
    int widthId = 0;
    int linearId = 0;
    int pointId = 0;
    int xyId = 0;
    int polarId = 0;
    int rotationId = 0;
    int stretchId = 0;
    int scaleId = 0;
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
        // The flag pairs (true,false) and (false,true) are the lists labelled "in" and "out".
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
    // Looks up the copy's object by the original's handle, so the handle must survive saving and
    // reading.
    return CFxDbCustBlockGraph::cast(db->getOdDbObjectId(original.getHandle()).openObject());
}

/// The parameter kinds and the actions of the drawing, read back as their classes with their values.
void expectGeometricParameters(const CFxDbCustBlockGraph* graph, const DoorDrawing& drawing)
{
    const CFxCustBlockLinearParameterPtr leaf = CFxCustBlockLinearParameter::cast(graph->GetNode(drawing.linearId));
    ASSERT_FALSE(leaf.isNull());
    EXPECT_EQ(leaf->GetBasePosition(), CFxCustBlockLinearParameter::kMiddle);
    EXPECT_EQ(leaf->GetValueInfo(0)->GetClosestValue(9.3, leaf), 9.25);
    const CFxCustBlockPointParameterPtr point = CFxCustBlockPointParameter::cast(graph->GetNode(drawing.pointId));
    ASSERT_FALSE(point.isNull());
    EXPECT_EQ(point->GetDefinedPosition(0), OdGePoint3d(4, 1, 0));
    const CFxCustBlockXYParameterPtr xy = CFxCustBlockXYParameter::cast(graph->GetNode(drawing.xyId));
    ASSERT_FALSE(xy.isNull());
    EXPECT_EQ(xy->GetDefinedPosition(2), OdGePoint3d(9, 0, 0));
    // The Y value of (0,0)-(9,2) is 2.
    EXPECT_EQ(xy->GetValue(1)->getDouble(), 2.0);
    const CFxCustBlockPolarParameterPtr swing = CFxCustBlockPolarParameter::cast(graph->GetNode(drawing.polarId));
    ASSERT_FALSE(swing.isNull());
    EXPECT_NEAR(swing->GetValueInfo(1)->GetClosestValue(degrees(40), swing), degrees(45), 1e-12);
    EXPECT_NEAR(swing->GetValue(1)->getDouble(), degrees(90), 1e-12);
    const CFxCustBlockRotationParameterPtr turn = CFxCustBlockRotationParameter::cast(graph->GetNode(drawing.rotationId));
    ASSERT_FALSE(turn.isNull());
    EXPECT_TRUE(turn->GetDefinedAngleDirection());
    EXPECT_NEAR(turn->GetValue(0)->getDouble(), degrees(90), 1e-12);

    const actiontest::StretchActionPtr stretch = actiontest::StretchAction::cast(graph->GetNode(drawing.stretchId));
    ASSERT_FALSE(stretch.isNull());
    EXPECT_EQ(stretch->GetParameter(), drawing.linearId);
    EXPECT_EQ(stretch->GetParameterPointIndex(), 1u);
    OdArray<OdArray<int>> indices;
    EXPECT_EQ(stretch->GetEntities(0, &indices).size(), 1u);
    EXPECT_EQ(indices, (OdArray<OdArray<int>>{{1}}));
    EXPECT_EQ(stretch->GetElements(0), (OdArray<int>{drawing.xyId}));
    EXPECT_TRUE(stretch->IsPolygonSelection(0));
    EXPECT_EQ(stretch->GetSelectionDefinition(0).size(), 4u);
    double multiplier = 0;
    double angle = 0;
    CFxCustBlockAction::DistanceType type = CFxCustBlockAction::kDistanceBoth;
    stretch->HasAngleOffsetAndDistanceMultiplier(&multiplier, &angle, &type);
    EXPECT_EQ(multiplier, 2.0);
    // 7.0 is stored less one full turn of 2π.
    EXPECT_NEAR(angle, 7.0 - 2 * kPi, 1e-12);
    EXPECT_EQ(type, CFxCustBlockAction::kDistanceYOnly);
    const actiontest::ScaleActionPtr scale = actiontest::ScaleAction::cast(graph->GetNode(drawing.scaleId));
    ASSERT_FALSE(scale.isNull());
    OdGeVector3d offset;
    bool relative = true;
    scale->HasBaseOffset(&offset, &relative);
    EXPECT_EQ(offset, OdGeVector3d(1, 2, 0));
    EXPECT_FALSE(relative);
}

void expectSameGraph(const OdDbDatabasePtr& copy, const DoorDrawing& drawing)
{
    const CFxDbCustBlockGraphPtr original = drawing.graph(OdDb::kForRead);
    const CFxDbCustBlockGraphPtr graph = graphIn(copy, drawing.graphId);
    ASSERT_FALSE(graph.isNull());
    EXPECT_EQ(graph->GetGuid(), original->GetGuid());
    EXPECT_EQ(graph->GetBlockDefinitionId().getHandle(), drawing.blockId.getHandle());
    // Equal filed forms mean each element came back with the same class, id, name, connections and
    // bytes.
    EXPECT_EQ(filedForms(graph), filedForms(original));

    // Read back as their own classes, with their values.
    const DistanceParameterPtr width = DistanceParameter::cast(graph->GetNode(drawing.widthId));
    ASSERT_FALSE(width.isNull());
    const CFxCustBlockParameterValueInfo* value = width->GetValueInfo(0);
    EXPECT_EQ(value->GetName(), L"Width");
    EXPECT_EQ(value->GetDescription(), L"leaf width");
    // Steps of 0.5 from 6 up to 12: 9.8 is nearer to 10 than to 9.5, and 40 is cut to 12.
    EXPECT_EQ(value->GetClosestValue(9.8, width), 10.0);
    EXPECT_EQ(value->GetClosestValue(40, width), 12.0);
    const CFxCustBlockGripPtr grip = CFxCustBlockLinearGrip::cast(graph->GetNode(width->GetGrip(1)));
    ASSERT_FALSE(grip.isNull());
    EXPECT_EQ(grip->GetDefinitionOffset(), OdGeVector3d(0, 0.5, 0));
    const CFxCustBlockAlignmentParameterPtr alignment = CFxCustBlockAlignmentParameter::cast(graph->GetNode(drawing.alignmentId));
    ASSERT_FALSE(alignment.isNull());
    EXPECT_EQ(alignment->GetAlignmentType(), CFxCustBlockAlignmentParameter::kAlignParallel);
    EXPECT_FALSE(CFxCustBlockBasePointParameter::cast(graph->GetNode(drawing.basePointId)).isNull());
    expectGeometricParameters(graph, drawing);
}
} // namespace

TEST(ParameterDrawingFile, TheNativeFormatKeepsEveryElement)
{
    DoorDrawing drawing;
    // The database is saved to bytes in memory and read back from them.
    const OdDbDatabasePtr copy = reloaded(savedBytes(drawing.db));
    ASSERT_FALSE(copy.isNull());
    expectSameGraph(copy, drawing);
}

TEST(ParameterDrawingFile, DxfKeepsEveryElement)
{
    DoorDrawing drawing;
    OdDbDatabasePtr copy;
    // The helper asserts inside itself, so ASSERT_NO_FATAL_FAILURE stops this test when the
    // read-back fails.
    ASSERT_NO_FATAL_FAILURE(graphtest::readBackThroughDxf(drawing.db, copy));
    expectSameGraph(copy, drawing);
}

TEST(ParameterDrawingFile, EzdxfReadsTheDxfClean)
{
    DoorDrawing drawing;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("door.dxf"));
    ASSERT_EQ(odWriteDrawing(drawing.db, OdString(path.toStdWString())), eOk);

    // The helper runs ezdxf on the written file and returns a JSON summary of blocks and
    // insertions.
    const QJsonObject summary = graphtest::ezdxfSummaryOfCleanFile(path);
    EXPECT_EQ(summary.value(QStringLiteral("blocks")).toArray(), QJsonArray({QStringLiteral("DOOR")}));
    EXPECT_EQ(summary.value(QStringLiteral("insertions")).toObject().value(QStringLiteral("DOOR")).toInt(), 1);
}
