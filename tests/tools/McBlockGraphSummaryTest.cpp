// What `mcell info` says of a customizable block: its parameters with points, grips and value sets,
// its grips with where they stand and which parameter shows them, as text and as JSON.
#include "ToolsTestSupport.h"

#include "McBlockGraphSummary.h"
#include "McDemoBuilder.h"
#include "McJsonWriter.h"

#include "database/FxCustBlockLinearGrip.h"
#include "database/FxCustBlockParameter.h"
#include "database/FxCustBlockParameterImpl.h"
#include "database/FxCustBlockParameterValueInfo.h"
#include "database/FxCustBlockVisibilityGrip.h"
#include "database/FxDbCustBlockGraph.h"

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
    WidthParameter() : CFxCustBlockParameter(new CFxCustBlockParameterImpl(2))
    {
        parameterImpl()->CreateValueInfo(CFxCustBlockParameterValueInfo::kDistance);
        parameterImpl()->CreateValueInfo(CFxCustBlockParameterValueInfo::kAngle);
    }
    OdString GetBaseName() const override { return L"Width"; }
    OdResBufPtr GetValue(unsigned int index) override
    {
        if (index != 0)
            return CFxCustBlockParameter::GetValue(index);
        return OdResBuf::newRb(OdResBuf::kRtDouble, GetUpdatedPosition(0).distanceTo(GetUpdatedPosition(1)));
    }
};
OD_RX_CONS_DEFINE_MEMBERS(WidthParameter, CFxCustBlockParameter)
} // namespace graphsummarytest

namespace
{
using graphsummarytest::WidthParameter;

/// A block "SHELF" whose graph holds a width parameter from (0,0,0) to (9,0,0) with a linear grip at
/// point 1 (drawn 0.5 above it), an increment value set and a listed angle, and a visibility grip
/// no parameter shows.
OdDbDatabasePtr shelfDrawing()
{
    McBlockGraphSummary::registerModuleClasses();
    if (!WidthParameter::desc())
        WidthParameter::rxInit();
    McDemoBuilder builder;
    const OdDbObjectId block =
        builder.defineBlock(L"SHELF", OdGePoint3d::kOrigin, {McDemoBuilder::line(OdGePoint2d(0, 0), OdGePoint2d(9, 0))});
    OdDbDatabasePtr database = builder.database();
    CFxDbCustBlockGraphPtr graph = CFxDbCustBlockGraph::createObject();
    database->addOdDbObject(graph);
    graph->SetBlockDefinitionId(block);

    OdSmartPtr<WidthParameter> width = OdRxObjectImpl<WidthParameter>::createObject();
    graph->AppendNode(width);
    width->SetDefinedPosition(1, OdGePoint3d(9, 0, 0));
    CFxCustBlockParameterValueInfo* value = width->GetValueInfoForModify(0);
    value->SetIncrement(0.5, width);
    value->SetMinimum(6, width);
    width->GetValueInfoForModify(1)->SetList({0.0, 1.5}, width);
    CFxCustBlockGripPtr grip = CFxCustBlockLinearGrip::createObject();
    graph->AppendNode(grip);
    grip->SetDefindedPosition(OdGePoint3d(9, 0, 0));
    grip->SetDefinitionOffset(OdGeVector3d(0, 0.5, 0));
    width->SetGrip(1, grip->GetElementId());
    graph->AppendNode(CFxCustBlockVisibilityGrip::createObject());
    return database;
}

TEST(McBlockGraphSummary, ListsParametersWithTheirValueSetsAndGripsWithTheirParameters)
{
    const OdDbDatabasePtr database = shelfDrawing();
    const QMap<OdUInt64, McBlockGraphSummary> graphs = McBlockGraphSummary::collect(database.get());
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
    EXPECT_EQ(parameter.value(QStringLiteral("grips")).toArray(), QJsonArray({0, 2}));
    const QJsonArray values = parameter.value(QStringLiteral("values")).toArray();
    ASSERT_EQ(values.size(), 2);
    const QJsonObject distance = values.at(0).toObject();
    EXPECT_EQ(distance.value(QStringLiteral("limit")).toString(), QStringLiteral("increment"));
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

TEST(McBlockGraphSummary, InfoOfTheDemoDrawingListsTheDoorsParametersAndGrips)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const toolstest::McellRun demo = toolstest::runMcell({QStringLiteral("demo"), folder.path()});
    ASSERT_EQ(demo.exitCode, 0) << demo.err.toStdString();
    const QString drawing = folder.filePath(QStringLiteral("demo.dxf"));

    const toolstest::McellRun text = toolstest::runMcell({QStringLiteral("info"), drawing});
    ASSERT_EQ(text.exitCode, 0) << text.err.toStdString();
    for (const char* line : {"    graph (format 1.5): 2 parameters, 2 grips\n",
                             "      parameter #1 Base Point1 (BasePointParameter): (0.0, 0.0, 0.0) grip #2\n",
                             "      parameter #3 Alignment1 (AlignmentParameter): (0.0, 0.0, 0.0) grip #4, "
                             "(9.0, 0.0, 0.0), (0.0, 0.0, 0.0)\n",
                             "      grip #4 AlignmentGrip1 (AlignmentGrip) at (0.0, 0.0, 0.0) for #3 point 0\n"})
        EXPECT_TRUE(text.out.contains(QLatin1String(line))) << line << " in\n" << text.out.toStdString();

    const toolstest::McellRun json = toolstest::runMcell({QStringLiteral("info"), QStringLiteral("--json"), drawing});
    ASSERT_EQ(json.exitCode, 0) << json.err.toStdString();
    int withGraph = 0;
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
} // namespace
