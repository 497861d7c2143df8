// What `mcell info` says of a customizable block: its parameters with points, grips and value sets,
// its grips with where they stand and which parameter shows them, its actions with their parameter,
// modifiers and selection sets, as text and as JSON.
#include "ToolsTestSupport.h"

#include "McBlockGraphSummary.h"
#include "McDemoBuilder.h"
#include "McJsonWriter.h"
#include "McText.h"

#include "database/FxCustBlockAction.h"
#include "database/FxCustBlockActionImpl.h"
#include "database/FxCustBlockLinearGrip.h"
#include "database/FxCustBlockLinearParameter.h"
#include "database/FxCustBlockParameter.h"
#include "database/FxCustBlockParameterImpl.h"
#include "database/FxCustBlockParameterValueInfo.h"
#include "database/FxCustBlockVisibilityGrip.h"
#include "database/FxDbCustBlockGraph.h"
#include "database/FxDbCustBlockStorage.h"

#include "db/OdDbBlockTableRecord.h"
#include "entities/OdDbBlockReference.h"
#include "db/OdDbObjectIterator.h"
#include "db/OdResBuf.h"
#include "rx/OdRxClass.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Not in an anonymous namespace: the run-time members need not all be used.
namespace graphsummarytest
{
/// Two points; value 0 is their distance.
class WidthParameter : public CFxCustBlockParameter
{
    OD_RX_DECLARE_MEMBERS(WidthParameter);

public:
    // The implementation is given two points. The two value infos are created in order, so index 0
    // is the distance and index 1 is the angle.
    WidthParameter() : CFxCustBlockParameter(new CFxCustBlockParameterImpl(2))
    {
        parameterImpl()->CreateValueInfo(CFxCustBlockParameterValueInfo::kDistance);
        parameterImpl()->CreateValueInfo(CFxCustBlockParameterValueInfo::kAngle);
    }
    OdString GetBaseName() const override { return L"Width"; }
    // Only value 0 is computed here, from the current positions of the two points. For example,
    // (0,0,0) and (9,0,0) give 9.0, the "= 9.0" in the text summary. The angle falls to the base
    // class, and the summary shows no definition for it.
    OdResBufPtr GetValue(unsigned int index) override
    {
        if (index != 0)
            return CFxCustBlockParameter::GetValue(index);
        return OdResBuf::newRb(OdResBuf::kRtDouble, GetUpdatedPosition(0).distanceTo(GetUpdatedPosition(1)));
    }
};
// The class is registered as a kind of CFxCustBlockParameter, so an action that accepts
// CFxCustBlockParameter accepts it too.
OD_RX_CONS_DEFINE_MEMBERS(WidthParameter, CFxCustBlockParameter)

/// An action with a framed set and an angle offset, and one with a base offset not driven by a
/// point (the concrete action kinds stand apart from this test).
class ShelfStretch : public CFxCustBlockAction
{
    OD_RX_DECLARE_MEMBERS(ShelfStretch);

public:
    ShelfStretch() : CFxCustBlockAction(new CFxCustBlockActionImpl(1, kAngleOffsetAndDistanceMultiplier)) {}
    // Every selection set of this action requires an area, so its set is defined by a frame.
    bool IsAreaRequired(unsigned int) const override { return true; }
    // Any CFxCustBlockParameter is accepted, including the linear parameter used below.
    OdArray<OdRxClass*> GetAcceptableParameters() const override { return {CFxCustBlockParameter::desc()}; }
};
OD_RX_CONS_DEFINE_MEMBERS(ShelfStretch, CFxCustBlockAction)

class ShelfScale : public CFxCustBlockAction
{
    OD_RX_DECLARE_MEMBERS(ShelfScale);

public:
    ShelfScale() : CFxCustBlockAction(new CFxCustBlockActionImpl(1, kBaseOffset)) {}
    // Without a parameter point index, the summary names only the parameter ("for #1"), and the
    // JSON "point" is null.
    bool HasParameterPointIndex() const override { return false; }
    bool IsAreaRequired(unsigned int) const override { return false; }
    OdArray<OdRxClass*> GetAcceptableParameters() const override { return {CFxCustBlockParameter::desc()}; }
};
OD_RX_CONS_DEFINE_MEMBERS(ShelfScale, CFxCustBlockAction)
} // namespace graphsummarytest

namespace
{
using graphsummarytest::WidthParameter;

/// A block "SHELF" whose graph holds a width parameter from (0,0,0) to (9,0,0) with a linear grip at
/// point 1 (drawn 0.5 above it), an increment value set and a listed angle, and a visibility grip
/// no parameter shows.
OdDbDatabasePtr shelfDrawing()
{
    // desc() is null until rxInit has run. The check lets both tests that build this drawing in
    // one process register WidthParameter only once.
    McBlockGraphSummary::registerModuleClasses();
    if (!WidthParameter::desc())
        WidthParameter::rxInit();
    McDemoBuilder builder;
    const OdDbObjectId block =
        builder.defineBlock(L"SHELF", OdGePoint3d::kOrigin, {McDemoBuilder::line(OdGePoint2d(0, 0), OdGePoint2d(9, 0))});
    OdDbDatabasePtr database = builder.database();
    CFxDbCustBlockGraphPtr graph = CFxDbCustBlockGraph::createObject();
    // The graph joins the database before any nodes are appended, and the block it describes is
    // set right after.
    database->addOdDbObject(graph);
    graph->SetBlockDefinitionId(block);

    // OdRxObjectImpl supplies the reference counting that the abstract parameter leaves open.
    OdSmartPtr<WidthParameter> width = OdRxObjectImpl<WidthParameter>::createObject();
    // Nodes are numbered in the order they are appended: the width is #1, the linear grip #2 and
    // the visibility grip #3, as the text summary shows.
    graph->AppendNode(width);
    // Only point 1 is moved, so point 0 stays at the origin and the distance comes to 9.
    width->SetDefinedPosition(1, OdGePoint3d(9, 0, 0));
    CFxCustBlockParameterValueInfo* value = width->GetValueInfoForModify(0);
    // The distance gets an increment of 0.5 and a minimum of 6 but no maximum, so the JSON
    // "maximum" is null and "limit" reads "increment".
    value->SetIncrement(0.5, width);
    value->SetMinimum(6, width);
    // Index 1 is the angle value, which is limited to the list 0 and 1.5.
    width->GetValueInfoForModify(1)->SetList({0.0, 1.5}, width);
    CFxCustBlockGripPtr grip = CFxCustBlockLinearGrip::createObject();
    graph->AppendNode(grip);
    grip->SetDefindedPosition(OdGePoint3d(9, 0, 0));
    // The offset of 0.5 in y places the grip at (9, 0.5, 0) in the summary, while its defined
    // position stays on the parameter's point.
    grip->SetDefinitionOffset(OdGeVector3d(0, 0.5, 0));
    // Tying point 1 to the grip gives "grip #2" after the second point and "for #1 point 1" on the
    // grip's line.
    width->SetGrip(1, grip->GetElementId());
    // No parameter shows this grip, so its line names no parameter and its JSON "parameter" is 0.
    graph->AppendNode(CFxCustBlockVisibilityGrip::createObject());
    return database;
}

TEST(McBlockGraphSummary, ListsParametersWithTheirValueSetsAndGripsWithTheirParameters)
{
    const OdDbDatabasePtr database = shelfDrawing();
    const QMap<OdUInt64, McBlockGraphSummary> graphs = McBlockGraphSummary::collect(database.get());
    // The drawing holds exactly one graph, which collect keys in its map.
    ASSERT_EQ(graphs.size(), 1);
    const McBlockGraphSummary& graph = graphs.first();

    EXPECT_EQ(graph.toText().toStdString(),
              "    graph (format 1.5): 1 parameters, 2 grips\n"
              "      parameter #1 Width1 (WidthParameter): (0.0, 0.0, 0.0), (9.0, 0.0, 0.0) grip #2\n"
              "        value Distance1 (Distance) = 9.0: increment 0.5, minimum 6.0\n"
              "        value Angle1 (Angle): list 0.0, 1.5\n"
              "      grip #2 LinearGrip1 (LinearGrip) at (9.0, 0.5, 0.0) for #1 point 1\n"
              "      grip #3 VisibilityGrip1 (VisibilityGrip) at (0.0, 0.0, 0.0)\n");

    McJsonWriter writer;
    graph.writeJson(writer);
    const QJsonObject json = QJsonDocument::fromJson(writer.text().toUtf8()).object();
    ASSERT_FALSE(json.isEmpty()) << writer.text().toStdString();
    EXPECT_EQ(json.value(QStringLiteral("format")).toString(), QStringLiteral("1.5"));
    const QJsonObject parameter = json.value(QStringLiteral("parameters")).toArray().at(0).toObject();
    EXPECT_EQ(parameter.value(QStringLiteral("kind")).toString(), QStringLiteral("WidthParameter"));
    // The list holds one entry per point: 0 where the point has no grip and 2 for the grip at
    // point 1.
    EXPECT_EQ(parameter.value(QStringLiteral("grips")).toArray(), QJsonArray({0, 2}));
    const QJsonArray values = parameter.value(QStringLiteral("values")).toArray();
    ASSERT_EQ(values.size(), 2);
    const QJsonObject distance = values.at(0).toObject();
    EXPECT_EQ(distance.value(QStringLiteral("limit")).toString(), QStringLiteral("increment"));
    // The definition 9.0 comes from WidthParameter::GetValue, computed from the two point
    // positions.
    EXPECT_EQ(distance.value(QStringLiteral("definition")).toDouble(), 9.0);
    EXPECT_EQ(distance.value(QStringLiteral("increment")).toDouble(), 0.5);
    EXPECT_TRUE(distance.value(QStringLiteral("maximum")).isNull());
    const QJsonObject angle = values.at(1).toObject();
    EXPECT_TRUE(angle.value(QStringLiteral("definition")).isNull()) << "the parameter gives no angle";
    EXPECT_EQ(angle.value(QStringLiteral("list")).toArray(), QJsonArray({0.0, 1.5}));
    const QJsonArray grips = json.value(QStringLiteral("grips")).toArray();
    ASSERT_EQ(grips.size(), 2);
    EXPECT_EQ(grips.at(0).toObject().value(QStringLiteral("parameter")).toInt(), 1);
    EXPECT_EQ(grips.at(0).toObject().value(QStringLiteral("position")).toArray(), QJsonArray({9.0, 0.5, 0.0}));
    EXPECT_EQ(grips.at(1).toObject().value(QStringLiteral("parameter")).toInt(), 0);
}

TEST(McBlockGraphSummary, ListsActionsWithTheirParameterModifiersAndSets)
{
    using graphsummarytest::ShelfScale;
    using graphsummarytest::ShelfStretch;
    McBlockGraphSummary::registerModuleClasses();
    // ShelfStretch and ShelfScale are registered together, so checking one desc() tells whether
    // both have been registered.
    if (!ShelfStretch::desc())
    {
        ShelfStretch::rxInit();
        ShelfScale::rxInit();
    }
    McDemoBuilder builder;
    const OdDbObjectId block = builder.defineBlock(L"SHELF", OdGePoint3d::kOrigin,
                                                   {McDemoBuilder::line(OdGePoint2d(0, 0), OdGePoint2d(9, 0)),
                                                    McDemoBuilder::line(OdGePoint2d(0, 1), OdGePoint2d(9, 1))});
    OdDbDatabasePtr database = builder.database();
    CFxDbCustBlockGraphPtr graph = CFxDbCustBlockGraph::createObject();
    database->addOdDbObject(graph);
    graph->SetBlockDefinitionId(block);
    CFxCustBlockLinearParameterPtr width = CFxCustBlockLinearParameter::createObject();
    graph->AppendNode(width);
    width->SetDefinedPosition(1, OdGePoint3d(9, 0, 0));

    OdSmartPtr<ShelfStretch> stretch = OdRxObjectImpl<ShelfStretch>::createObject();
    graph->AppendNode(stretch);
    // The stretch is driven by point 1 of the width, the point at (9, 0, 0).
    stretch->SetParameter(width->GetElementId());
    stretch->SetParameterPointIndex(1);
    OdArray<OdDbObjectId> lines;
    // Every entity of the block is collected, so both lines go into set 0.
    for (OdDbObjectIteratorPtr it = OdDbBlockTableRecord::cast(block.openObject())->newIterator(); !it->done(); it->step())
        lines.append(it->objectId());
    stretch->SetEntities(0, lines);
    stretch->SetElements(0, {width->GetElementId()});
    const OdArray<OdGePoint3d> frame = {{8, -1, 0}, {10, 2, 0}};
    // The two points are opposite corners of a frame running from (8, -1) to (10, 2), which the
    // summary lists as a rectangle with two frame points.
    stretch->SetSelectionDefinition(0, &frame, false);
    // Recomputing the set from the frame decides what is stretched. Both lines end at x = 9,
    // inside 8..10, with y at 0 and 1, inside -1..2, which gives "2 stretched".
    stretch->RecalculateSelectionSetByDefinition(0, OdGeVector3d());
    // The summary reports a distance multiplier of 2.0 and an angle offset of 0.5, so the first
    // argument is the multiplier and the second the angle offset.
    stretch->SetAngleOffsetAndDistanceMultiplier(2, 0.5, CFxCustBlockAction::kDistanceXOnly);
    OdSmartPtr<ShelfScale> scale = OdRxObjectImpl<ShelfScale>::createObject();
    graph->AppendNode(scale);
    scale->SetParameter(width->GetElementId());
    // With the flag false, the summary reports the base offset (1, 2, 0) as "independent", and the
    // JSON has independentBasePoint true.
    scale->SetBaseOffset(OdGeVector3d(1, 2, 0), false);

    const QMap<OdUInt64, McBlockGraphSummary> graphs = McBlockGraphSummary::collect(database.get());
    ASSERT_EQ(graphs.size(), 1);
    const McBlockGraphSummary& summary = graphs.first();
    // The linear parameter gets no grip here, hence "0 grips". The two actions are numbered #2 and
    // #3 after the parameter, in the order they were appended.
    EXPECT_EQ(summary.toText().toStdString(),
              "    graph (format 1.5): 1 parameters, 0 grips, 2 actions\n"
              "      parameter #1 Linear1 (LinearParameter): (0.0, 0.0, 0.0), (9.0, 0.0, 0.0)\n"
              "        value Distance1 (Distance) = 9.0: minimum 0.0\n"
              "      action #2 Element1 (ShelfStretch) for #1 point 1: angle offset 0.5, distance multiplier 2.0, xOnly\n"
              "        set 0: 2 entities (2 stretched), elements #1, rectangle frame (8.0, -1.0, 0.0), (10.0, 2.0, 0.0)\n"
              "      action #3 Element2 (ShelfScale) for #1: base offset (1.0, 2.0, 0.0) independent\n"
              "        set 0: 0 entities\n");

    McJsonWriter writer;
    summary.writeJson(writer);
    const QJsonObject json = QJsonDocument::fromJson(writer.text().toUtf8()).object();
    const QJsonArray actions = json.value(QStringLiteral("actions")).toArray();
    ASSERT_EQ(actions.size(), 2) << writer.text().toStdString();
    const QJsonObject first = actions.at(0).toObject();
    EXPECT_EQ(first.value(QStringLiteral("kind")).toString(), QStringLiteral("ShelfStretch"));
    EXPECT_EQ(first.value(QStringLiteral("point")).toInt(), 1);
    EXPECT_EQ(first.value(QStringLiteral("distanceType")).toString(), QStringLiteral("xOnly"));
    // The stretch's modifier is an angle offset and distance multiplier, so it has no base offset.
    // The scale has the reverse, which is checked below.
    EXPECT_TRUE(first.value(QStringLiteral("baseOffset")).isNull());
    const QJsonObject set = first.value(QStringLiteral("sets")).toArray().at(0).toObject();
    EXPECT_EQ(set.value(QStringLiteral("entities")).toInt(), 2);
    EXPECT_EQ(set.value(QStringLiteral("stretched")).toInt(), 2);
    EXPECT_EQ(set.value(QStringLiteral("elements")).toArray(), QJsonArray({1}));
    EXPECT_EQ(set.value(QStringLiteral("frame")).toString(), QStringLiteral("rectangle"));
    EXPECT_EQ(set.value(QStringLiteral("framePoints")).toArray().size(), 2);
    const QJsonObject second = actions.at(1).toObject();
    EXPECT_TRUE(second.value(QStringLiteral("point")).isNull());
    EXPECT_TRUE(second.value(QStringLiteral("angleOffset")).isNull());
    EXPECT_EQ(second.value(QStringLiteral("baseOffset")).toArray(), QJsonArray({1.0, 2.0, 0.0}));
    EXPECT_TRUE(second.value(QStringLiteral("independentBasePoint")).toBool());
}

TEST(McBlockGraphSummary, InfoOfTheDemoDrawingListsTheDoorsParametersAndGrips)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // mcell demo writes demo.dxf into the folder, and this test reads that file back with info.
    const toolstest::McellRun demo = toolstest::runMcell({QStringLiteral("demo"), folder.path()});
    ASSERT_EQ(demo.exitCode, 0) << demo.err.toStdString();
    const QString drawing = folder.filePath(QStringLiteral("demo.dxf"));

    const toolstest::McellRun text = toolstest::runMcell({QStringLiteral("info"), drawing});
    ASSERT_EQ(text.exitCode, 0) << text.err.toStdString();
    // Each of these lines must appear in the text output. Other blocks and lines around them are
    // not checked.
    for (const char* line : {"    graph (format 1.5): 2 parameters, 2 grips\n",
                             "      parameter #1 Base Point1 (BasePointParameter): (0.0, 0.0, 0.0) grip #2\n",
                             "      parameter #3 Alignment1 (AlignmentParameter): (0.0, 0.0, 0.0) grip #4, "
                             "(9.0, 0.0, 0.0), (0.0, 0.0, 0.0)\n",
                             "      grip #4 AlignmentGrip1 (AlignmentGrip) at (0.0, 0.0, 0.0) for #3 point 0\n"})
        EXPECT_TRUE(text.out.contains(QLatin1String(line))) << line << " in\n" << text.out.toStdString();

    const toolstest::McellRun json = toolstest::runMcell({QStringLiteral("info"), QStringLiteral("--json"), drawing});
    ASSERT_EQ(json.exitCode, 0) << json.err.toStdString();
    int withGraph = 0;
    // Blocks without a graph are skipped. Exactly one block has a graph, and it must be DOOR, with
    // two parameters and two grips.
    for (const QJsonValue block : QJsonDocument::fromJson(json.out.toUtf8()).object().value(QStringLiteral("blocks")).toArray())
    {
        const QJsonObject graph = block.toObject().value(QStringLiteral("graph")).toObject();
        if (graph.isEmpty())
            continue;
        ++withGraph;
        EXPECT_EQ(block.toObject().value(QStringLiteral("name")).toString(), QStringLiteral("DOOR"));
        EXPECT_EQ(graph.value(QStringLiteral("parameters")).toArray().size(), 2);
        EXPECT_EQ(graph.value(QStringLiteral("grips")).toArray().size(), 2);
    }
    EXPECT_EQ(withGraph, 1);
}

TEST(McBlockGraphSummary, InfoListsEachMastersBlockInstancesWithTheirReferences)
{
    // A master "SHELF" (made a master by the drawing's storage) with two block instances: one
    // inserted twice, one once; and one insertion of the master itself.
    const OdDbDatabasePtr database = shelfDrawing();
    OdDbObjectId graphId;
    // Handles below the handseed are searched in turn for the graph object that shelfDrawing
    // created, and the search stops at the first one found.
    for (OdUInt64 handle = 1; handle < database->handseed().value() && graphId.isNull(); ++handle)
    {
        const OdDbObjectId id = database->getOdDbObjectId(OdDbHandle(handle));
        if (!CFxDbCustBlockGraph::cast(id.openObject()).isNull())
            graphId = id;
    }
    const OdDbObjectId shelf = CFxDbCustBlockGraph::cast(graphId.openObject())->GetBlockDefinitionId();
    // The drawing's storage is opened for write. Making SHELF a master with its graph lets block
    // instances be created from it.
    CFxDbCustBlockStoragePtr storage = CFxDbCustBlockStorage::GetStorage(database, OdDb::kForWrite, true);
    ASSERT_TRUE(storage->AppendMasterBlock(shelf, graphId));
    OdDbObjectId wide, narrow;
    // Two block instances of SHELF are created. Their names are assigned by the storage, so they
    // are read back below instead of being written out here.
    ASSERT_TRUE(storage->CreateBlockInstance(shelf, wide));
    ASSERT_TRUE(storage->CreateBlockInstance(shelf, narrow));
    // The test drops its reference to the storage before the insertions are added and the drawing
    // is written.
    storage.release();
    const auto insert = [&database](const OdDbObjectId& block) {
        OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
        reference->setBlockTableRecord(block);
        // Model space is opened for write anew for each insertion, and the reference is appended
        // to it.
        OdDbBlockTableRecord::cast(database->getModelSpaceId().openObject(OdDb::kForWrite))->appendOdDbEntity(reference);
    };
    // wide is inserted twice and narrow once, giving the 2 and 1 references expected, and SHELF
    // itself is inserted once, giving "1 insertions".
    for (const OdDbObjectId& block : {wide, wide, narrow, shelf})
        insert(block);
    const auto nameOf = [](const OdDbObjectId& block) {
        return mcQString(OdDbBlockTableRecord::cast(block.openObject())->getName());
    };
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("shelves.dxf"));
    toolstest::writeDrawing(database, path);

    const toolstest::McellRun text = toolstest::runMcell({QStringLiteral("info"), path});
    ASSERT_EQ(text.exitCode, 0) << text.err.toStdString();
    for (const QString& line : {QStringLiteral("      block instance %1: 2 references\n").arg(nameOf(wide)),
                                QStringLiteral("      block instance %1: 1 references\n").arg(nameOf(narrow)),
                                QStringLiteral("  SHELF [block] origin (0.0, 0.0, 0.0): 1 entities, 1 insertions\n"),
                                QStringLiteral("    block instance of SHELF\n")})
        EXPECT_TRUE(text.out.contains(line)) << line.toStdString() << " in\n" << text.out.toStdString();

    const toolstest::McellRun json = toolstest::runMcell({QStringLiteral("info"), QStringLiteral("--json"), path});
    ASSERT_EQ(json.exitCode, 0) << json.err.toStdString();
    QJsonArray instances;
    QStringList instancesOfShelf;
    for (const QJsonValue value : QJsonDocument::fromJson(json.out.toUtf8()).object().value(QStringLiteral("blocks")).toArray())
    {
        const QJsonObject block = value.toObject();
        if (block.value(QStringLiteral("name")).toString() == QStringLiteral("SHELF"))
        {
            instances = block.value(QStringLiteral("graph")).toObject().value(QStringLiteral("instances")).toArray();
            EXPECT_EQ(block.value(QStringLiteral("graph")).toObject().value(QStringLiteral("format")).toString(),
                      QStringLiteral("1.5"));
            // Only block instances carry a "master" key. The master itself has none and lists its
            // instances in its graph instead.
            EXPECT_FALSE(block.contains(QStringLiteral("master")));
        }
        if (block.value(QStringLiteral("master")).toString() == QStringLiteral("SHELF"))
            instancesOfShelf.append(block.value(QStringLiteral("name")).toString());
    }
    const QJsonArray expected = {QJsonObject{{QStringLiteral("name"), nameOf(wide)}, {QStringLiteral("references"), 2}},
                                 QJsonObject{{QStringLiteral("name"), nameOf(narrow)}, {QStringLiteral("references"), 1}}};
    EXPECT_EQ(instances, expected);
    // Instances are expected in the order they were created, wide before narrow, both in the
    // graph's list and among the blocks.
    EXPECT_EQ(instancesOfShelf, (QStringList{nameOf(wide), nameOf(narrow)}));
}
} // namespace
