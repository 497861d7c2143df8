// The utilities service and the blocks of a drawing: resetting references to the master, turning a
// block instance into an ordinary block, insertion-point cycling, and the visibility queries about
// the block shown in the block editor.
#include "support/StorageTestSupport.h"

#include "FxCustBlockUtilsImpl.h"

#include "database/FxCustBlockAlignmentGrip.h"
#include "database/FxCustBlockAlignmentParameter.h"
#include "database/FxCustBlockParameterValueInfo.h"
#include "database/FxCustBlockVisibilityParameter.h"
#include "database/FxCustBlockXYGrip.h"

#include "FxDocumentManager.h"
#include "FxSystemServices.h"
#include "OdErrorMatchers.h"

#include "base/OdError.h"

#include <gtest/gtest.h>

using namespace storagetest;

namespace
{
/// The door drawing with the module's service, and a block instance of DOOR that three references
/// share.
struct SharedInstance : DoorDrawing
{
    // The service is built with the drawing, so every test uses it on this drawing.
    CFxCustBlockUtilsImpl service;
    OdDbObjectId instanceId;
    OdDbObjectIdArray references;

    SharedInstance()
    {
        // The instance is made through storage directly, and the three references are placed at x
        // = 0, 20 and 40 on top of it.
        EXPECT_TRUE(storage()->CreateBlockInstance(doorId, instanceId));
        for (int i = 0; i < 3; ++i)
            references.append(insert(instanceId, OdGePoint3d(20.0 * i, 0, 0)));
    }
};
} // namespace

TEST(CustBlockUtilsImplBlocks, ResettingOneOfThreeReferencesMovesOnlyItToTheMaster)
{
    SharedInstance drawing;
    // Passing a reference resets only that one; the instance stays customizable, since two
    // references still use it.
    EXPECT_TRUE(drawing.service.ResetBlock(drawing.instanceId, drawing.references[1]));
    EXPECT_EQ(drawing.blockOf(drawing.references[0]), drawing.instanceId);
    EXPECT_EQ(drawing.blockOf(drawing.references[1]), drawing.doorId);
    EXPECT_EQ(drawing.blockOf(drawing.references[2]), drawing.instanceId);
    EXPECT_TRUE(drawing.storage(OdDb::kForRead)->IsBlockCustomizable(drawing.instanceId));
}

TEST(CustBlockUtilsImplBlocks, ResettingABlockInstanceMovesEveryReferenceAndErasesIt)
{
    SharedInstance drawing;
    // A null reference id resets every reference of the instance and then erases it.
    EXPECT_TRUE(drawing.service.ResetBlock(drawing.instanceId, OdDbObjectId()));
    for (const OdDbObjectId& reference : drawing.references)
        EXPECT_EQ(drawing.blockOf(reference), drawing.doorId);
    EXPECT_TRUE(drawing.instanceId.isErased());
    EXPECT_FALSE(drawing.storage(OdDb::kForRead)->IsBlockCustomizable(drawing.instanceId));
    // A master has nothing to reset; a block without entry cannot be reset.
    EXPECT_TRUE(drawing.service.ResetBlock(drawing.doorId, OdDbObjectId()));
    EXPECT_FALSE(drawing.service.ResetBlock(drawing.db->getModelSpaceId(), OdDbObjectId()));
}

TEST(CustBlockUtilsImplBlocks, ABlockInstanceBecomesAnOrdinaryBlockNamedAfterItsMaster)
{
    SharedInstance drawing;
    // With the master named Door12 and Door13 taken, the next free name counted on from 12 is
    // Door14.
    open<OdDbBlockTableRecord>(drawing.doorId, OdDb::kForWrite)->setName(L"Door12");
    addBlock(drawing.db, L"Door13");
    EXPECT_TRUE(drawing.service.RemoveBlockInstanceCustomization(drawing.instanceId));
    EXPECT_EQ(open<OdDbBlockTableRecord>(drawing.instanceId)->getName(), OdString(L"Door14"));
    EXPECT_FALSE(drawing.storage(OdDb::kForRead)->IsBlockCustomizable(drawing.instanceId));
    // Its references stay where they are.
    EXPECT_EQ(drawing.blockOf(drawing.references[0]), drawing.instanceId);
    // A second removal fails, because the block is no longer a block instance.
    EXPECT_FALSE(drawing.service.RemoveBlockInstanceCustomization(drawing.instanceId));
}

TEST(CustBlockUtilsImplBlocks, FreeBlockNamesCountOnFromTheBasesNumber)
{
    OdDbDatabasePtr db = OdDbDatabase::createObject();
    for (const wchar_t* taken : {L"Door", L"Door1", L"B", L"7"})
        addBlock(db, taken);
    const struct
    {
        const wchar_t* base;
        const wchar_t* expected;
    } cases[] = {{L"Door", L"Door2"}, {L"Window", L"Window"}, {L"", L"B1"}, {L"7", L"8"}, {L"Door0", L"Door2"}};
    for (const auto& c : cases)
        EXPECT_EQ(CFxCustBlockUtilsImpl::FreeBlockName(db, c.base), OdString(c.expected)) << OdString(c.base).toUtf8();
}

TEST(CustBlockUtilsImplBlocks, AReferenceGetsAnOrdinaryBlockOfItsOwn)
{
    SharedInstance drawing;
    EXPECT_TRUE(drawing.service.RemoveBlockReferenceCustomization(drawing.references[0]));
    const OdDbObjectId own = drawing.blockOf(drawing.references[0]);
    EXPECT_NE(own, drawing.instanceId);
    // The reference gets a new ordinary block named DOOR1, while the other references keep the
    // shared instance.
    EXPECT_EQ(open<OdDbBlockTableRecord>(own)->getName(), OdString(L"DOOR1"));
    EXPECT_FALSE(drawing.service.IsCustomBlock(own, false));
    EXPECT_EQ(drawing.blockOf(drawing.references[1]), drawing.instanceId);
    // Not a reference; a reference of an ordinary block is left alone.
    EXPECT_FALSE(drawing.service.RemoveBlockReferenceCustomization(drawing.doorId));
    // Calling it again on the same reference now succeeds without any change, because its block is
    // already ordinary.
    EXPECT_TRUE(drawing.service.RemoveBlockReferenceCustomization(drawing.references[0]));
}

TEST(CustBlockUtilsImplBlocks, RemovingAMastersCustomizationErasesItsBlockInstances)
{
    SharedInstance drawing;
    EXPECT_TRUE(drawing.service.IsMasterBlock(drawing.doorId, false));
    // Removing the master's customization also erases its instance and puts the references back on
    // the master.
    EXPECT_TRUE(drawing.service.RemoveBlockInstanceCustomization(drawing.doorId));
    EXPECT_FALSE(drawing.service.IsCustomBlock(drawing.doorId, false));
    EXPECT_TRUE(drawing.instanceId.isErased());
    EXPECT_EQ(drawing.blockOf(drawing.references[0]), drawing.doorId);
}

TEST(CustBlockUtilsImplBlocks, InsertionPointCyclingListsTheOriginAndTheGripsAndAlignsByTheAlignmentGrip)
{
    DoorDrawing drawing;
    CFxCustBlockUtilsImpl service;
    CFxDbCustBlockGraphPtr graph = drawing.graph();
    CFxCustBlockGripPtr corner = CFxCustBlockXYGrip::createObject();
    graph->AppendNode(corner);
    corner->SetDefindedPosition(OdGePoint3d(10, 0, 0));
    CFxCustBlockAlignmentParameterPtr alignment = CFxCustBlockAlignmentParameter::createObject();
    graph->AppendNode(alignment);
    CFxCustBlockAlignmentGripPtr grip = CFxCustBlockAlignmentGrip::createObject();
    graph->AppendNode(grip);
    alignment->SetGrip(0, grip->GetElementId());
    // The grip follows its parameter's first point.
    alignment->SetDefinedPosition(0, OdGePoint3d(0, 2, 0));
    alignment->SetDefinedPosition(1, OdGePoint3d(1, 2, 0));
    grip->SetDefindedPosition(OdGePoint3d(0, 2, 0));
    const int cornerId = corner->GetElementId(), gripId = grip->GetElementId();
    // The graph written above is let go so that the service can open it.
    graph.release();

    OdArray<OdGePoint3d> points;
    OdArray<unsigned long> ids;
    ASSERT_TRUE(service.GetCyclePoints(drawing.doorId, points, ids));
    // The origin comes first with id 0, followed by each grip's position in the order the nodes
    // were appended.
    EXPECT_EQ(points, (OdArray<OdGePoint3d>{{0, 0, 0}, {10, 0, 0}, {0, 2, 0}}));
    EXPECT_EQ(ids, (OdArray<unsigned long>{0, static_cast<unsigned long>(cornerId), static_cast<unsigned long>(gripId)}));
    EXPECT_FALSE(service.GetCyclePoints(drawing.db->getModelSpaceId(), points, ids));
    EXPECT_TRUE(service.HasAlignmentParameter(drawing.doorId));
    EXPECT_FALSE(service.HasAlignmentParameter(drawing.db->getModelSpaceId()));

    const OdDbBlockReferencePtr reference = open<OdDbBlockReference>(drawing.insert(drawing.doorId, OdGePoint3d(5, 5, 0)), OdDb::kForWrite);
    // Only the alignment grip can start cycling; the XY corner grip is refused both here and when
    // a transform is applied.
    EXPECT_FALSE(service.BeginInsertPointCyclingCycling(nullptr, reference, static_cast<unsigned long>(cornerId)));
    EXPECT_TRUE(service.BeginInsertPointCyclingCycling(nullptr, reference, static_cast<unsigned long>(gripId)));
    EXPECT_FALSE(service.ApplyInsertPointCyclingTransform(nullptr, reference, OdGePoint3d(1, 1, 0), static_cast<unsigned long>(cornerId)));
    ASSERT_TRUE(service.ApplyInsertPointCyclingTransform(nullptr, reference, OdGePoint3d(1, 1, 0), static_cast<unsigned long>(gripId)));
    // The grip (0, 2) of the block now lies on the target.
    EXPECT_EQ(reference->position(), OdGePoint3d(1, -1, 0));
    EXPECT_TRUE(service.EndInsertPointCyclingCycling(nullptr));
}

namespace
{
/// The door drawing open in a document whose block editor shows DOOR, with two visibility
/// parameters.
struct EditedDoor : DoorDrawing
{
    CFxSystemServices services;
    CFxDocumentManager manager;
    int lookId = 0, sizeId = 0;

    // The system services are installed globally for the lifetime of the fixture and cleared in
    // the destructor. The one document shows DOOR in the block editor.
    EditedDoor()
    {
        CFxSystemServices::Set(&services);
        services.SetDocumentManager(&manager);
        manager.CreateDocument(db)->SetActiveBlockId(doorId);
        lookId = addVisibility(L"Look", {L"All", L"NoHandle", L"Bare"}, handleId);
        sizeId = addVisibility(L"Size", {L"Small", L"Large"}, leafId);
    }
    ~EditedDoor() { CFxSystemServices::Set(nullptr); }

    // This adds a visibility parameter with the given states, tied to one entity and to the length
    // element, and returns its element id.
    int addVisibility(const OdString& name, std::initializer_list<const wchar_t*> states, const OdDbObjectId& entity)
    {
        CFxDbCustBlockGraphPtr g = graph();
        CFxCustBlockVisibilityParameterPtr parameter = CFxCustBlockVisibilityParameter::createObject();
        g->AppendNode(parameter);
        parameter->SetName(name);
        parameter->SetAssociatedEntities(OdDbObjectIdArray().append(entity));
        parameter->SetAssociatedElements(OdArray<int>{lengthId});
        for (const wchar_t* state : states)
            parameter->AddState(state, OdDbObjectIdArray(), OdArray<int>());
        return parameter->GetElementId();
    }
};
} // namespace

TEST(CustBlockUtilsImplBlocks, VisibilityQueriesAnswerForTheCurrentVisibilityParameterOfTheEditorsBlock)
{
    EditedDoor door;
    CFxCustBlockUtilsImpl service;
    // Any id in the drawing will do; the queries always answer for the block shown in the editor.
    const OdDbObjectId anyId = door.leafId; // only selects the drawing
    EXPECT_EQ(service.GetVisibilityElementCount(anyId), 2);
    const OdString sizeName =
        CFxCustBlockVisibilityParameter::cast(door.graph(OdDb::kForRead)->GetNode(door.sizeId))->GetValueInfo(0)->GetName();
    EXPECT_EQ(service.GetVisibilityElementNameByIndex(anyId, 1), CFxString(sizeName));
    // An index past the last parameter gives an empty name.
    EXPECT_EQ(service.GetVisibilityElementNameByIndex(anyId, 2), CFxString());
    // Two parameters and none current: no states.
    EXPECT_EQ(service.GetCurrentVisibilityElementIndex(anyId), -1);
    EXPECT_EQ(service.GetVisibilityStateCount(anyId), 0);
    EXPECT_OD_ERROR(service.GetVisibilityStateName(anyId, 0), eNullObjectPointer);

    EXPECT_TRUE(service.SetCurrentVisibilityElementIndex(anyId, 0));
    // Index 2 is out of range and is refused, so the current parameter stays at 0.
    EXPECT_FALSE(service.SetCurrentVisibilityElementIndex(anyId, 2));
    EXPECT_EQ(service.GetCurrentVisibilityElementIndex(anyId), 0);
    EXPECT_EQ(service.GetVisibilityStateCount(anyId), 3);
    EXPECT_EQ(service.GetVisibilityStateName(anyId, 2), CFxString(L"Bare"));
    EXPECT_EQ(service.GetActiveVisibilityStateIndex(anyId), 0);
    // Entities and elements belonging to the other, non-current parameter (Size) are returned: the
    // leaf and the length element.
    EXPECT_EQ(service.GetAssociatEntitiesOtherCurrentVisibility(door.db), OdDbObjectIdArray().append(door.leafId));
    EXPECT_EQ(service.GetAssociatElementsOtherCurrentVisibility(door.db), OdArray<int>{door.lengthId});
    CFxDbCustBlockGraphPtr graph;
    EXPECT_EQ(service.GetCurrentVisibilityElement(door.db, graph, OdDb::kForRead)->GetElementId(), door.lookId);

    // A null id fails with eNullObjectId for the name queries, but the state count just answers 0.
    EXPECT_OD_ERROR(service.GetVisibilityStateName(OdDbObjectId(), 0), eNullObjectId);
    EXPECT_OD_ERROR(service.GetActiveVisibilityStateIndex(OdDbObjectId()), eNullObjectId);
    EXPECT_OD_ERROR(service.GetVisibilityElementNameByIndex(OdDbObjectId(), 0), eNullObjectId);
    EXPECT_EQ(service.GetVisibilityStateCount(OdDbObjectId()), 0);
}

TEST(CustBlockUtilsImplBlocks, TheOnlyVisibilityParameterBecomesTheCurrentOne)
{
    EditedDoor door;
    CFxCustBlockUtilsImpl service;
    door.graph()->RemoveNode(door.sizeId);
    // Before any query, no parameter is current; the state query makes the only remaining one,
    // Look, current.
    EXPECT_EQ(door.graph(OdDb::kForRead)->GetCurrentVisibilityParameter(), 0);
    EXPECT_EQ(service.GetVisibilityStateCount(door.leafId), 3);
    EXPECT_EQ(door.graph(OdDb::kForRead)->GetCurrentVisibilityParameter(), door.lookId);
    // Without an open editor there is no block to ask about.
    door.manager.GetActiveDocument()->SetActiveBlockId(OdDbObjectId());
    EXPECT_EQ(service.GetVisibilityElementCount(door.leafId), 0);
}
