// The action base on the entities of a block: stretch frames selecting stretch points, the
// transformation of a selection set (stretching, whole entities, elements, attributes of the
// reference under its block transform), entities that are gone or belong elsewhere, audit and
// clean-up of the sets.
#include "../support/ActionTestSupport.h"

#include "AssertionRecorder.h"

#include "database/FxCustBlockXYGrip.h"
#include "database/FxCustBlockXYParameter.h"
#include "database/FxDbCustBlockGraphImpl.h"
#include "database/FxDbCustBlockStorage.h"

#include "db/OdDbAuditInfo.h"
#include "db/OdDbBlockTable.h"
#include "db/OdDbBlockTableRecord.h"
#include "db/OdDbObjectIterator.h"
#include "entities/OdDbAttribute.h"
#include "entities/OdDbAttributeDefinition.h"
#include "entities/OdDbBlockReference.h"
#include "entities/OdDbCircle.h"
#include "entities/OdDbLine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace actiontest;
using namespace graphtest;

namespace
{
template <class T> OdSmartPtr<T> open(const OdDbObjectId& id, OdDb::OpenMode mode = OdDb::kForRead)
{
    return T::cast(id.openObject(mode));
}

/// A block holding a line crossing the frame x in [5, 15] (from (0,0) to (10,0)), a circle inside it
/// at (12,2), a line outside it (from (-10,5) to (-5,5)); a distance parameter from (0,3) to (8,3) whose
/// end lies inside the frame; and a stretch action whose set holds all of it with that frame as a
/// polygon. The block is a master of the drawing's block storage.
struct SelectionFixture : ::testing::Test
{
    void SetUp() override
    {
        registerActionClasses();
        OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::createObject();
        record->setName(L"PANEL");
        blockId = open<OdDbBlockTable>(drawing.db->getBlockTableId(), OdDb::kForWrite)->add(record);
        crossing = addLine({0, 0, 0}, {10, 0, 0});
        circle = append(blockId, OdDbCircle::createObject());
        open<OdDbCircle>(circle, OdDb::kForWrite)->setCenter({12, 2, 0});
        open<OdDbCircle>(circle, OdDb::kForWrite)->setRadius(1);
        outside = addLine({-10, 5, 0}, {-5, 5, 0});

        // The graph is the master graph the drawing's storage owns, as the audit expects.
        CFxDbCustBlockStoragePtr storage = CFxDbCustBlockStorage::GetStorage(drawing.db, OdDb::kForWrite, true);
        ASSERT_TRUE(storage->AppendMasterBlock(blockId, OdDbObjectId()));
        OdDbObjectId graphId;
        ASSERT_TRUE(storage->GetMasterBlockGraphId(blockId, graphId));
        graph = CFxDbCustBlockGraph::cast(graphId.openObject(OdDb::kForWrite));
        ASSERT_FALSE(graph.isNull());
        graph->SetBlockDefinitionId(blockId);
        parameter = make<paramtest::DistanceParameter>();
        graph->AppendNode(parameter);
        parameter->define({0, 3, 0}, {8, 3, 0});
        action = appendAction<StretchAction>(graph, parameter, 1);
        action->SetEntities(0, {crossing, circle, outside});
        action->SetElements(0, {parameter->GetElementId()});
        const OdArray<OdGePoint3d> frame = {{5, -1, 0}, {15, -1, 0}, {15, 4, 0}, {5, 4, 0}};
        EXPECT_TRUE(action->SetSelectionDefinition(0, &frame, true));
        action->RecalculateSelectionSetByDefinition(action->GetRequiredSelectionSetCount(), OdGeVector3d());
    }

    OdDbObjectId append(const OdDbObjectId& block, const OdDbEntityPtr& entity)
    {
        return open<OdDbBlockTableRecord>(block, OdDb::kForWrite)->appendOdDbEntity(entity);
    }

    OdDbObjectId addLine(const OdGePoint3d& start, const OdGePoint3d& end, OdDbObjectId block = OdDbObjectId())
    {
        OdDbLinePtr line = OdDbLine::createObject();
        line->setStartPoint(start);
        line->setEndPoint(end);
        return append(block.isNull() ? blockId : block, line);
    }

    OdDbLinePtr line(const OdDbObjectId& id) const { return open<OdDbLine>(id); }
    std::size_t pendingChanges() const { return CFxDbCustBlockGraphImpl::GetImpl(graph.get())->m_pendingChanges.size(); }

    Drawing drawing;
    OdDbObjectId blockId;
    OdDbObjectId crossing;
    OdDbObjectId circle;
    OdDbObjectId outside;
    CFxDbCustBlockGraphPtr graph;
    paramtest::DistanceParameterPtr parameter;
    StretchActionPtr action;
};
} // namespace

TEST_F(SelectionFixture, APolygonFrameStretchesOnlyThePointsInsideIt)
{
    OdArray<OdArray<int>> indices;
    action->GetEntities(0, &indices);
    // The crossing line keeps its end; the circle (its centre inside) and the outside line go whole.
    EXPECT_EQ(indices, (OdArray<OdArray<int>>{{1}, {}, {}}));
    action->GetElements(0, &indices);
    EXPECT_EQ(indices, (OdArray<OdArray<int>>{{1}}));

    CFxDbCustBlockGraphEvaluationContext context(blockId, 0);
    ASSERT_TRUE(action->TransformSelection(&context, 0, OdGeMatrix3d::translation({3, 0, 0})));
    EXPECT_EQ(line(crossing)->startPoint(), OdGePoint3d(0, 0, 0));
    EXPECT_EQ(line(crossing)->endPoint(), OdGePoint3d(13, 0, 0));
    EXPECT_EQ(open<OdDbCircle>(circle)->center(), OdGePoint3d(15, 2, 0));
    EXPECT_EQ(line(outside)->startPoint(), OdGePoint3d(-7, 5, 0));
    EXPECT_EQ(parameter->GetCurrentPosition(0), OdGePoint3d(0, 3, 0));
    EXPECT_EQ(parameter->GetCurrentPosition(1), OdGePoint3d(11, 3, 0));

    // A set that is not framed moves everything whole.
    ScaleActionPtr whole = appendAction<ScaleAction>(graph, parameter);
    const OdArray<OdArray<int>> endOnly = {{1}};
    whole->SetEntities(0, {crossing}, &endOnly);
    ASSERT_TRUE(whole->TransformSelection(&context, 0, OdGeMatrix3d::translation({0, 1, 0})));
    EXPECT_EQ(line(crossing)->startPoint(), OdGePoint3d(0, 1, 0));
}

TEST_F(SelectionFixture, TheFrameFollowsTheOffsetItIsRecalculatedWith)
{
    // Moved far to the left, the frame holds the outside line alone, which then goes whole.
    action->RecalculateSelectionSetByDefinition(0, OdGeVector3d(-12, 0, 0));
    OdArray<OdArray<int>> indices;
    action->GetEntities(0, &indices);
    EXPECT_EQ(indices, (OdArray<OdArray<int>>{{0}, {}, {}}));
    // Beyond the count nothing happens; the count means every set.
    action->RecalculateSelectionSetByDefinition(5, OdGeVector3d());
    action->GetEntities(0, &indices);
    EXPECT_EQ(indices, (OdArray<OdArray<int>>{{0}, {}, {}}));
    action->RecalculateSelectionSetByDefinition(1, OdGeVector3d());
    action->GetEntities(0, &indices);
    EXPECT_EQ(indices, (OdArray<OdArray<int>>{{1}, {}, {}}));

    // A regular set keeps no stretch points.
    action->SetSelectionDefinition(0, nullptr, false);
    action->RecalculateSelectionSetByDefinition(0, OdGeVector3d());
    action->GetEntities(0, &indices);
    EXPECT_EQ(indices, (OdArray<OdArray<int>>{{}, {}, {}}));
}

TEST_F(SelectionFixture, AnIdentityOrAnUnusableTransformChangesNothing)
{
    CFxDbCustBlockGraphEvaluationContext context(blockId, 0);
    const std::size_t changes = pendingChanges();
    EXPECT_TRUE(action->TransformSelection(&context, 0, OdGeMatrix3d::kIdentity));
    EXPECT_EQ(pendingChanges(), changes) << "the identity leaves the action unopened";
    OdGeMatrix3d broken = OdGeMatrix3d::translation({1, 0, 0});
    broken(0, 3) = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(action->TransformSelection(&context, 0, broken));
    EXPECT_FALSE(action->TransformSelection(&context, 1, OdGeMatrix3d::translation({1, 0, 0})));
    EXPECT_EQ(line(crossing)->endPoint(), OdGePoint3d(10, 0, 0));
    EXPECT_EQ(parameter->GetCurrentPosition(1), OdGePoint3d(8, 3, 0));

    // A context that leaves the block's entities alone still moves the elements.
    CFxDbCustBlockGraphEvaluationContext ignoring(blockId, CFxDbCustBlockGraphEvaluationContext::kIgnoreBlockEntities);
    EXPECT_TRUE(action->TransformAllSelections(&ignoring, OdGeMatrix3d::translation({1, 0, 0})));
    EXPECT_EQ(line(crossing)->endPoint(), OdGePoint3d(10, 0, 0));
    EXPECT_EQ(parameter->GetCurrentPosition(1), OdGePoint3d(9, 3, 0));
}

TEST_F(SelectionFixture, EntitiesThatAreGoneOrOfAnotherBlockAreReportedAndLeftAlone)
{
    // Definitions: a line stretched at its end, then one stretched at its start. The current entity
    // of the first is gone: the second still pairs with its own definition.
    const OdDbObjectId gone = addLine({0, 0, 0}, {1, 0, 0});
    const OdDbObjectId second = addLine({0, 10, 0}, {4, 10, 0});
    const OdDbObjectId foreign = addLine({0, 20, 0}, {4, 20, 0}, drawing.db->getModelSpaceId());
    const OdArray<OdArray<int>> indices = {{1}, {0}, {}};
    action->SetEntities(0, {gone, second, foreign}, &indices);
    action->SetElements(0, {});
    open<OdDbLine>(gone, OdDb::kForWrite)->erase();

    mctest::AssertionRecorder recorder;
    CFxDbCustBlockGraphEvaluationContext context(blockId, 0);
    EXPECT_TRUE(action->TransformSelection(&context, 0, OdGeMatrix3d::translation({2, 0, 0})));
    EXPECT_EQ(recorder.reports().size(), 2u);
    EXPECT_EQ(line(second)->startPoint(), OdGePoint3d(2, 10, 0));
    EXPECT_EQ(line(second)->endPoint(), OdGePoint3d(4, 10, 0));
    EXPECT_EQ(line(foreign)->startPoint(), OdGePoint3d(0, 20, 0)) << "another block's entity stays";

    // An element that left the graph behind the action's back is reported too.
    recorder.clear();
    action->SetElements(0, {parameter->GetElementId()});
    CFxCustBlockActionImpl* data = static_cast<CFxCustBlockActionImpl*>(CFxCustBlockElementImpl::GetImpl(action.get()));
    data->m_selectionSets[0].elements[0].element.Set(nullptr, 4711);
    EXPECT_TRUE(action->TransformSelection(&context, 0, OdGeMatrix3d::translation({2, 0, 0})));
    EXPECT_EQ(recorder.reports().size(), 3u) << "the erased line, the foreign one and the missing element";
}

TEST_F(SelectionFixture, AttributesOfTheReferenceFollowTheirDefinitionsUnderAMirroredBlockTransform)
{
    const auto addDefinition = [this](const wchar_t* tag, bool locked) {
        OdDbAttributeDefinitionPtr definition = OdDbAttributeDefinition::createObject();
        definition->setTag(tag);
        definition->setPosition({2, 1, 0});
        definition->setHeight(0.5);
        definition->setLockPositionInBlock(locked);
        return append(blockId, definition);
    };
    const OdDbObjectId locked = addDefinition(L"LOCKED", true);
    const OdDbObjectId unlocked = addDefinition(L"FREE", false);
    OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
    reference->setBlockTableRecord(blockId);
    reference->setPosition({100, 50, 0});
    reference->setRotation(0.3);
    reference->setScaleFactors(OdGeScale3d(-2, 2, 2));
    const OdDbObjectId referenceId = append(drawing.db->getModelSpaceId(), reference);
    const OdGeMatrix3d blockTransform = open<OdDbBlockReference>(referenceId)->blockTransform();
    OdDbObjectId attributes[2];
    int k = 0;
    for (const OdDbObjectId& definitionId : {locked, unlocked})
    {
        OdDbAttributePtr attribute = OdDbAttribute::createObject();
        attribute->setAttributeFromBlock(open<OdDbAttributeDefinition>(definitionId).get(), blockTransform);
        attributes[k++] = open<OdDbBlockReference>(referenceId, OdDb::kForWrite)->appendAttribute(attribute);
    }
    const auto drawnAt = [&](const OdDbObjectId& definition) {
        return OdGePoint3d(open<OdDbAttributeDefinition>(definition)->position()).transformBy(blockTransform);
    };

    ScaleActionPtr turn = appendAction<ScaleAction>(graph, parameter);
    turn->SetEntities(0, {locked, unlocked});
    CFxDbCustBlockGraphEvaluationContext context(blockId, 0);
    const struct
    {
        const char* name;
        OdGeMatrix3d transform;
    } cases[] = {
        {"moved", OdGeMatrix3d::translation({3, -1, 0})},
        {"turned about the block's origin", OdGeMatrix3d::rotation(1.0, OdGeVector3d::kZAxis)},
        {"scaled", OdGeMatrix3d::scaling(1.5, {1, 1, 0})},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const OdGePoint3d before = open<OdDbAttributeDefinition>(locked)->position();
        ASSERT_TRUE(turn->TransformSelection(&context, 0, c.transform));
        EXPECT_TRUE(open<OdDbAttributeDefinition>(locked)->position().isEqualTo(OdGePoint3d(before).transformBy(c.transform)));
        EXPECT_TRUE(open<OdDbAttribute>(attributes[0])->position().isEqualTo(drawnAt(locked), OdGeTol(1e-9)));
        EXPECT_EQ(open<OdDbAttributeDefinition>(unlocked)->position(), OdGePoint3d(2, 1, 0));
        EXPECT_TRUE(open<OdDbAttribute>(attributes[1])->position().isEqualTo(drawnAt(unlocked), OdGeTol(1e-9)));
    }
    EXPECT_NEAR(open<OdDbAttribute>(attributes[0])->height(), 0.5 * 1.5 * 2, 1e-9);
}

TEST_F(SelectionFixture, AuditFramesTheSetsAgainAndRemovesAnActionWithoutParameter)
{
    // The stored stretch points went stale: the audit frames them again with the parameter's
    // displacement (here none).
    const OdArray<OdArray<int>> stale = {{0}, {}, {}};
    action->SetEntities(0, {crossing, circle, outside}, &stale);
    StretchActionPtr orphan = appendAction<StretchAction>(graph, parameter);
    const int orphanId = orphan->GetElementId();
    orphan->SetParameter(0);

    OdDbAuditInfo check(false);
    graph->audit(&check);
    EXPECT_EQ(check.numErrors(), 2);
    EXPECT_EQ(check.numFixes(), 0);
    EXPECT_TRUE(graph->HasNode(orphanId));

    OdDbAuditInfo fix(true);
    graph->audit(&fix);
    EXPECT_EQ(fix.numErrors(), 2);
    EXPECT_EQ(fix.numFixes(), 2);
    EXPECT_FALSE(graph->HasNode(orphanId));
    OdArray<OdArray<int>> indices;
    action->GetEntities(0, &indices);
    EXPECT_EQ(indices, (OdArray<OdArray<int>>{{1}, {}, {}}));

    // With the parameter moved off its definition, the frame moves along. The audit takes the
    // master's values from the storage, so the moved position is stored there.
    parameter->SetCurrentPosition(0, {-12, 3, 0});
    CFxDbCustBlockGraphInstanceContext instance(drawing.db, 0);
    ASSERT_TRUE(CFxDbCustBlockStorage::GetStorage(drawing.db, OdDb::kForWrite, false)
                    ->SetCustomData(blockId, graph->SaveInstance(&instance)));
    OdDbAuditInfo moved(true);
    graph->audit(&moved);
    EXPECT_EQ(moved.numErrors(), 1);
    action->GetEntities(0, &indices);
    EXPECT_EQ(indices, (OdArray<OdArray<int>>{{0}, {}, {}}));
}

TEST_F(SelectionFixture, CleanupDropsEntitiesThatAreGoneWithTheirCurrentPartners)
{
    // The current entities stand for the definitions position by position (here: in another block).
    const OdDbObjectId copies[3] = {addLine({0, 0, 0}, {1, 0, 0}), addLine({0, 1, 0}, {1, 1, 0}), addLine({0, 2, 0}, {1, 2, 0})};
    OdResBufPtr record;
    FxCustBlockResBuf::AppendBool(record, true);
    FxCustBlockResBuf::AppendReal(record, 0.0);
    FxCustBlockResBuf::AppendInt(record, 1);
    FxCustBlockResBuf::AppendInt(record, 3);
    for (const OdDbObjectId& id : copies)
        FxCustBlockResBuf::AppendObjectId(record, id);
    CFxDbCustBlockGraphInstanceContext withIds(drawing.db, 0);
    ASSERT_TRUE(action->LoadInstance(record, &withIds));

    open<OdDbCircle>(circle, OdDb::kForWrite)->erase();
    graph->Cleanup();
    EXPECT_EQ(action->GetEntities(0), (OdArray<OdDbObjectId>{crossing, outside}));
    EXPECT_EQ(action->GetCurrentEntities(0), (OdArray<OdDbObjectId>{copies[0], copies[2]}));
}

TEST_F(SelectionFixture, ADragStretchesTheFramedGeometryThroughTheGraph)
{
    // An XY parameter whose end point (10,0) sits on the crossing line's end, dragged by (3,4): the
    // stretch follows with the X part only.
    CFxCustBlockXYParameterPtr xy = CFxCustBlockXYParameter::createObject();
    graph->AppendNode(xy);
    xy->SetDefinedPosition(0, {0, -1, 0});
    xy->SetDefinedPosition(1, {10, 0, 0});
    CFxCustBlockGripPtr grip = CFxCustBlockXYGrip::createObject();
    graph->AppendNode(grip);
    grip->SetDefindedPosition({10, 0, 0});
    xy->SetGrip(1, grip->GetElementId());
    action->SetParameter(xy->GetElementId());
    action->SetParameterPointIndex(1);
    action->SetElements(0, {});
    action->followParameter = true;
    ASSERT_TRUE(action->SetAngleOffsetAndDistanceMultiplier(1.0, 0.0, CFxCustBlockAction::kDistanceXOnly));

    grip->SetUpdatedPosition({13, 4, 0});
    graph->Evaluate(blockId, false, false);
    EXPECT_EQ(action->evaluations, 1);
    EXPECT_EQ(xy->GetCurrentPosition(1), OdGePoint3d(13, 4, 0));
    EXPECT_EQ(line(crossing)->startPoint(), OdGePoint3d(0, 0, 0));
    EXPECT_EQ(line(crossing)->endPoint(), OdGePoint3d(13, 0, 0));
    EXPECT_EQ(open<OdDbCircle>(circle)->center(), OdGePoint3d(15, 2, 0));

    // With the Y part only, the next drag lifts what the frame holds.
    ASSERT_TRUE(action->SetAngleOffsetAndDistanceMultiplier(1.0, 0.0, CFxCustBlockAction::kDistanceYOnly));
    grip->SetUpdatedPosition({20, 6, 0});
    graph->Evaluate(blockId, false, false);
    EXPECT_EQ(line(crossing)->endPoint(), OdGePoint3d(13, 2, 0));
    EXPECT_EQ(line(outside)->startPoint(), OdGePoint3d(-7, 7, 0));
}
