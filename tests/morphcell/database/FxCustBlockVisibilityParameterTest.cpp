// The visibility parameter: its states and what they hide, the block editor state when states are
// removed or moved, its value, per-insertion values, filing and audit, and insertions whose states
// are switched back and forth (with two visibility parameters in one block).
#include "../support/StorageTestSupport.h"

#include "database/FxCustBlockVisibilityGrip.h"
#include "database/FxCustBlockVisibilityParameter.h"
#include "database/FxCustBlockVisibilityParameterImpl.h"
#include "database/FxDbCustBlockGraphImpl.h"

#include "AssertionRecorder.h"
#include "OdErrorMatchers.h"

#include "db/OdDbAuditInfo.h"

#include <gtest/gtest.h>

using namespace storagetest;

namespace
{
// Wraps an initializer list in an OdArray<int> so that element id lists can be compared directly
// with EXPECT_EQ.
OdArray<int> ids(std::initializer_list<int> values)
{
    return OdArray<int>(values);
}

/// The door drawing with a swing line and a visibility parameter "Look" with its grip: it may hide
/// the handle, the swing and the length element; states "All" (nothing hidden), "NoHandle" and
/// "Bare" (handle, swing and the length element hidden).
struct VisibilityDrawing : DoorDrawing
{
    // The swing line appended to the door block: it is associated with "Look" and hidden by the
    // "Bare" state.
    OdDbObjectId swingId;
    // Element id of the "Look" parameter in the door's graph. It is 0 until the constructor has
    // added the parameter.
    int lookId = 0;
    // Overwritten by every addParameter call, so once a second parameter is added it names that
    // parameter's grip.
    int gripId = 0;

    VisibilityDrawing()
    {
        OdDbLinePtr swing = OdDbLine::createObject();
        swing->setStartPoint(OdGePoint3d(0, 0, 0));
        swing->setEndPoint(OdGePoint3d(0, 10, 0));
        // Appended after the door's own entities, so it takes the next position in the block.
        swingId = appendEntity(doorId, swing);
        // State 0, "All", is the default state and hides nothing. "Bare" also hides the element
        // lengthId.
        lookId = addParameter(L"Look", {handleId, swingId},
                              {{L"All", {}, {}}, {L"NoHandle", {handleId}, {}}, {L"Bare", {handleId, swingId}, {lengthId}}});
    }

    // One state as AddState takes it: its name, the block entities it hides and the graph element
    // ids it hides.
    struct StateRow
    {
        const wchar_t* name;
        OdArray<OdDbObjectId> entities;
        OdArray<int> elements;
    };

    // Adds a visibility parameter and its grip to the door's graph, wires them together and
    // returns the parameter's element id.
    int addParameter(const OdString& name, const OdArray<OdDbObjectId>& associated, const std::vector<StateRow>& states)
    {
        CFxDbCustBlockGraphPtr g = graph();
        CFxCustBlockVisibilityParameterPtr parameter = CFxCustBlockVisibilityParameter::createObject();
        // The parameter and the grip join the graph before their element ids are read for the grip
        // link and the associated list.
        g->AppendNode(parameter);
        parameter->SetName(name);
        CFxCustBlockVisibilityGripPtr grip = CFxCustBlockVisibilityGrip::createObject();
        g->AppendNode(grip);
        parameter->SetGrip(0, grip->GetElementId());
        gripId = grip->GetElementId();
        parameter->SetAssociatedEntities(associated);
        // The grip's and the parameter's own ids are listed on purpose.
        // HiddenListsKeepOnlyWhatTheParameterMayHide shows that only lengthId is kept.
        parameter->SetAssociatedElements(ids({lengthId, grip->GetElementId(), parameter->GetElementId()}));
        for (const StateRow& state : states)
            parameter->AddState(state.name, state.entities, state.elements);
        parameter->ForceHideEntitiesForDefaultState();
        return parameter->GetElementId();
    }

    CFxCustBlockVisibilityParameterPtr look(CFxDbCustBlockGraph* g) const
    {
        return CFxCustBlockVisibilityParameter::cast(g->GetNode(lookId));
    }

    /// Chooses state for the reference through parameterId's value.
    void choose(const OdDbObjectId& referenceId, int parameterId, OdInt32 state) const
    {
        // edit hands the lambda a copy of the reference's graph. A failed ASSERT_TRUE inside the
        // lambda returns from the lambda only, not from the test.
        edit(referenceId, [parameterId, state](CFxDbCustBlockGraph* copy) {
            // Value 0 carries the state index as a kRtInt32. Out-of-range indices and doubles are
            // refused, as StateIndicesOutsideTheStatesAreRefused shows.
            ASSERT_TRUE(CFxCustBlockParameter::cast(copy->GetNode(parameterId))
                            ->SetValue(0, OdResBuf::newRb(OdResBuf::kRtInt32, state)));
        });
    }

    /// The entities of blockId that are invisible, by their position in the block.
    static std::vector<int> hidden(const OdDbObjectId& blockId)
    {
        std::vector<int> positions;
        const OdDbObjectIdArray entities = entitiesOf(blockId);
        // Positions follow the block's entity order, so the expected vectors in the tests are
        // ascending.
        for (unsigned int i = 0; i < entities.size(); ++i)
            if (open<OdDbEntity>(entities[i])->visibility() == OdDb::kInvisible)
                positions.push_back(static_cast<int>(i));
        return positions;
    }
};

/// Leaf 0, handle 1, swing 2 (and what later tests add after them).
constexpr int kHandle = 1;
constexpr int kSwing = 2;
} // namespace

TEST(VisibilityParameter, StatesAreAddedOncePerNameWithLetterCaseIgnored)
{
    VisibilityDrawing drawing;
    CFxDbCustBlockGraphPtr g = drawing.graph();
    CFxCustBlockVisibilityParameterPtr look = drawing.look(g);
    EXPECT_TRUE(look->IsValid());
    // "nohandle" matches the existing "NoHandle" with case ignored, so no fourth state is added.
    look->AddState(L"nohandle", {}, {});
    EXPECT_EQ(look->GetStateCount(), 3u);
    // The lookup ignores case: "BARE" finds state 2, and an unknown name gives -1.
    EXPECT_EQ(look->GetStateIndex(L"BARE"), 2);
    EXPECT_EQ(look->GetStateIndex(L"Missing"), -1);

    // Renaming may make names that differ in case only; a value must then name its state exactly.
    look->SetStateName(1, L"all");
    // After the rename, GetStateIndex still returns the first match, 0.
    EXPECT_EQ(look->GetStateIndex(L"all"), 0) << "the first one, case ignored";
    // "ALL" matches both "All" and "all" only with case ignored, so the value is refused. The
    // exact "all" selects state 1.
    EXPECT_FALSE(look->SetValue(0, OdResBuf::newRb(OdResBuf::kRtString, L"ALL")));
    EXPECT_TRUE(look->SetValue(0, OdResBuf::newRb(OdResBuf::kRtString, L"all")));
    // The exact-match value wins over the index lookup: state 1, not the 0 that GetStateIndex
    // gave.
    EXPECT_EQ(look->GetUpdatedState(), 1u);
    OdDbAuditInfo audit(true);
    g->audit(&audit);
    EXPECT_EQ(audit.numErrors(), 0) << "names that differ exactly are no duplicates";

    // A parameter with no states is invalid but still has one point.
    const CFxCustBlockVisibilityParameterPtr fresh = CFxCustBlockVisibilityParameter::createObject();
    EXPECT_FALSE(fresh->IsValid());
    EXPECT_EQ(fresh->GetPointCount(), 1u);
    // The base name is the one audit uses to build generated names such as "VisibilityState0".
    EXPECT_EQ(CFxCustBlockVisibilityParameter::GetBaseStateName(), L"VisibilityState");
}

TEST(VisibilityParameter, HiddenListsKeepOnlyWhatTheParameterMayHide)
{
    VisibilityDrawing drawing;
    CFxDbCustBlockGraphPtr g = drawing.graph();
    CFxCustBlockVisibilityParameterPtr look = drawing.look(g);
    EXPECT_EQ(look->GetAssociatedElements(), ids({drawing.lengthId})) << "the parameter and its grip are always visible";

    // The leaf is not among the associated entities {handle, swing}, so only the swing is kept.
    look->SetDefinedHiddenEntities(1, {drawing.leafId, drawing.swingId});
    EXPECT_EQ(look->GetDefinedHiddenEntities(1), OdArray<OdDbObjectId>{drawing.swingId});
    EXPECT_EQ(look->GetCurrentHiddenEntities(1), OdArray<OdDbObjectId>{drawing.swingId});

    // State 0 governs the elements' visible flags.
    CFxCustBlockElementPtr length = g->GetNode(drawing.lengthId);
    EXPECT_TRUE(length->IsVisible());
    // Only associated elements survive: the parameter's own id, its grip's id and the unknown id
    // 99 are dropped.
    look->SetHiddenElementIds(0, ids({drawing.lengthId, look->GetElementId(), drawing.gripId, 99}));
    EXPECT_EQ(look->GetHiddenElementIds(0), ids({drawing.lengthId}));
    EXPECT_FALSE(length->IsVisible());
    look->SetHiddenElementIds(0, {});
    EXPECT_TRUE(length->IsVisible());
}

TEST(VisibilityParameter, RemovingAStateKeepsTheBlockEditorOnItsState)
{
    const struct
    {
        const char* name;
        unsigned int editorState;
        unsigned int removed;
        unsigned int editorAfter;
    } cases[] = {
        {"a state before it", 2, 0, 1},
        {"a state after it", 0, 2, 0},
        {"its own state: the next slides in", 1, 1, 1},
        {"its own state, the last: the previous", 2, 2, 1},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.name);
        VisibilityDrawing drawing;
        CFxDbCustBlockGraphPtr g = drawing.graph();
        CFxCustBlockVisibilityParameterPtr look = drawing.look(g);
        look->SetBlockEditorState(row.editorState);
        look->RemoveState(row.removed);
        // Three states less the removed one.
        EXPECT_EQ(look->GetStateCount(), 2u);
        EXPECT_EQ(look->GetBlockEditorState(), row.editorAfter);
    }
}

TEST(VisibilityParameter, StateIndicesOutsideTheStatesAreRefused)
{
    VisibilityDrawing drawing;
    CFxDbCustBlockGraphPtr g = drawing.graph();
    CFxCustBlockVisibilityParameterPtr look = drawing.look(g);
    // Index 3 is one past the last of the three states.
    EXPECT_OD_ERROR(look->GetStateName(3), eInvalidIndex);
    EXPECT_OD_ERROR(look->SetBlockEditorState(3), eInvalidIndex);
    EXPECT_OD_ERROR(look->SetUpdatedState(3), eInvalidIndex);
    EXPECT_OD_ERROR(look->RemoveState(3), eInvalidIndex);
    EXPECT_FALSE(look->SetValue(0, OdResBuf::newRb(OdResBuf::kRtInt32, OdInt32(3))));
    EXPECT_FALSE(look->SetValue(0, OdResBuf::newRb(OdResBuf::kRtDouble, 1.0)));
    // Removing state 0 twice leaves only the former "Bare". With that one state left, IsValid is
    // false.
    look->RemoveState(0);
    look->RemoveState(0);
    EXPECT_FALSE(look->IsValid());
    EXPECT_OD_ERROR(look->RemoveState(0), eInvalidIndex) << "the last state stays";
}

TEST(VisibilityParameter, MovingAStateToTheFrontMakesItTheDefault)
{
    VisibilityDrawing drawing;
    CFxDbCustBlockGraphPtr g = drawing.graph();
    CFxCustBlockVisibilityParameterPtr look = drawing.look(g);
    // The block editor sits on "NoHandle".
    look->SetBlockEditorState(1);
    const CFxCustBlockElementPtr length = g->GetNode(drawing.lengthId);
    EXPECT_TRUE(length->IsVisible());

    // Order after the move: Bare, All, NoHandle. "NoHandle" moves from index 1 to index 2, and the
    // editor state follows it.
    look->ChangeStatePosition(2, 0);
    EXPECT_EQ(look->GetStateName(0), L"Bare");
    EXPECT_EQ(look->GetStateName(1), L"All");
    EXPECT_EQ(look->GetBlockEditorState(), 2u) << "it follows its state";
    // "Bare" is now state 0, and it hides lengthId, so the element's flag turns off.
    EXPECT_FALSE(length->IsVisible()) << "the new default hides the element";

    // A target beyond the end puts the state last (index 2). "All" is the default again, so the
    // element shows.
    look->ChangeStatePosition(0, 9);
    EXPECT_EQ(look->GetStateName(2), L"Bare");
    EXPECT_TRUE(length->IsVisible());
}

TEST(VisibilityParameter, StatesSwitchedBackAndForthRestoreExactlyWhatWasHidden)
{
    VisibilityDrawing drawing;
    // An entity the user hid on their own stays hidden in every state.
    OdDbLinePtr hint = OdDbLine::createObject();
    hint->setVisibility(OdDb::kInvisible);
    // The hint takes position 3, after leaf, handle and swing.
    appendEntity(drawing.doorId, hint);
    const OdDbObjectId reference = drawing.insert(drawing.doorId);
    EXPECT_EQ(VisibilityDrawing::hidden(drawing.doorId), std::vector<int>{3});

    const struct
    {
        OdInt32 state;
        std::vector<int> hidden;
    } steps[] = {{2, {kHandle, kSwing, 3}}, {1, {kHandle, 3}}, {0, {3}}, {2, {kHandle, kSwing, 3}}, {0, {3}}};
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.state);
        drawing.choose(reference, drawing.lookId, step.state);
        // Once a state is chosen, the reference points at its own block, not the master.
        const OdDbObjectId instance = drawing.blockOf(reference);
        EXPECT_NE(instance, drawing.doorId);
        EXPECT_EQ(VisibilityDrawing::hidden(instance), step.hidden);
        CFxDbCustBlockGraphPtr values;
        // GetUpdatedGraph reads the graph values stored for that instance block, whose "Look" must
        // report the chosen state.
        ASSERT_TRUE(drawing.storage(OdDb::kForRead)->GetUpdatedGraph(instance, values));
        EXPECT_EQ(drawing.look(values)->GetCurrentState(), static_cast<unsigned int>(step.state));
    }
    EXPECT_EQ(VisibilityDrawing::hidden(drawing.doorId), std::vector<int>{3}) << "the master is untouched";
}

TEST(VisibilityParameter, TwoVisibilityParametersInOneBlockSwitchOnTheirOwn)
{
    VisibilityDrawing drawing;
    OdDbLinePtr sill = OdDbLine::createObject();
    sill->setEndPoint(OdGePoint3d(0, -1, 0));
    const OdDbObjectId sillId = appendEntity(drawing.doorId, sill);
    // The sill takes position 3. This call also makes gripId the sill's grip.
    const int sillParameter = drawing.addParameter(L"Sill", {sillId}, {{L"With", {}, {}}, {L"Without", {sillId}, {}}});
    // The graph tracks which visibility parameter is current. The read-back checks that the choice
    // is kept.
    drawing.graph()->SetCurrentVisibilityParameter(sillParameter);
    EXPECT_EQ(drawing.graph(OdDb::kForRead)->GetCurrentVisibilityParameter(), sillParameter);

    const OdDbObjectId reference = drawing.insert(drawing.doorId);
    // Each parameter's state is applied independently. "Without" hides the sill (3), "NoHandle"
    // then adds the handle (1), and switching the sill back to "With" leaves the handle hidden.
    drawing.choose(reference, sillParameter, 1);
    EXPECT_EQ(VisibilityDrawing::hidden(drawing.blockOf(reference)), std::vector<int>{3});
    drawing.choose(reference, drawing.lookId, 1);
    EXPECT_EQ(VisibilityDrawing::hidden(drawing.blockOf(reference)), (std::vector<int>{kHandle, 3}));
    drawing.choose(reference, sillParameter, 0);
    EXPECT_EQ(VisibilityDrawing::hidden(drawing.blockOf(reference)), std::vector<int>{kHandle});
}

TEST(VisibilityParameter, TheStoredStateNameWinsOverItsIndex)
{
    VisibilityDrawing drawing;
    CFxDbCustBlockGraphPtr g = drawing.graph();
    CFxCustBlockVisibilityParameterPtr look = drawing.look(g);
    // Index 2 is "Bare" at this point.
    look->SetUpdatedState(2);
    CFxDbCustBlockGraphInstanceContext context(drawing.db, 0);
    // The saved values are taken while "Bare" is state 2.
    const OdResBufPtr values = g->SaveInstance(&context);
    look->ChangeStatePosition(2, 0); // "Bare" is state 0 now, index 2 is "NoHandle"
    look->SetUpdatedState(1);
    // Loading looks the state up by its saved name. "Bare" is now at 0, so the result is neither
    // the saved index 2 nor the current 1.
    ASSERT_TRUE(g->LoadInstance(values, &context));
    EXPECT_EQ(look->GetUpdatedState(), 0u);
    // Value 0 mirrors the updated state index.
    EXPECT_EQ(look->GetValue(0)->getInt32(), 0);
}

TEST(VisibilityParameter, TheNativeFormatKeepsStatesAndAssociatedLists)
{
    VisibilityDrawing drawing;
    {
        CFxDbCustBlockGraphPtr g = drawing.graph();
        // Set inside a scope so that the write-open graph pointer is released before the database
        // is saved.
        drawing.look(g)->SetBlockEditorState(2);
    }
    const OdDbDatabasePtr copy = graphtest::reloaded(graphtest::savedBytes(drawing.db));
    ASSERT_FALSE(copy.isNull());
    const CFxDbCustBlockGraphPtr g = CFxDbCustBlockGraph::cast(
        copy->getOdDbObjectId(drawing.graphId.getHandle()).openObject(OdDb::kForRead));
    ASSERT_FALSE(g.isNull());
    const CFxCustBlockVisibilityParameterPtr look = drawing.look(g);
    ASSERT_FALSE(look.isNull());
    EXPECT_EQ(look->GetBlockEditorState(), 2u);
    ASSERT_EQ(look->GetStateCount(), 3u);
    EXPECT_EQ(look->GetStateName(2), L"Bare");
    ASSERT_EQ(look->GetDefinedHiddenEntities(2).size(), 2u);
    // Handles are compared because object ids differ between the two databases. Entry 1 of "Bare"
    // is the swing.
    EXPECT_EQ(look->GetDefinedHiddenEntities(2)[1].getHandle(), drawing.swingId.getHandle());
    EXPECT_EQ(look->GetCurrentHiddenEntities(2), look->GetDefinedHiddenEntities(2));
    EXPECT_EQ(look->GetHiddenElementIds(2), ids({drawing.lengthId}));
    EXPECT_EQ(look->GetAssociatedEntities().size(), 2u);
    // Even after reloading, the grip and the parameter stay out of the associated elements.
    EXPECT_EQ(look->GetAssociatedElements(), ids({drawing.lengthId}));
}

TEST(VisibilityParameter, AGraphFiledBefore13GetsItsAssociatedListsFromTheStates)
{
    VisibilityDrawing drawing;
    CFxDbCustBlockGraphPtr g = drawing.graph();
    // Lists the states do not use: a graph of format 1.2 does not keep them.
    drawing.look(g)->SetAssociatedEntities({drawing.leafId, drawing.handleId, drawing.swingId});
    // Releases the write-open graph so that it can be opened again below.
    g.release();
    {
        CFxDbCustBlockGraphPtr old = drawing.graph(OdDb::kForRead);
        // Setting the implementation's version fields makes the graph file as format 1.2. The
        // const_cast is needed because the graph is open for read.
        CFxDbCustBlockGraphImpl* data = const_cast<CFxDbCustBlockGraphImpl*>(CFxDbCustBlockGraphImpl::GetImpl(old.get()));
        data->m_majorVersion = 1;
        data->m_minorVersion = 2;
    }
    const OdDbDatabasePtr copy = graphtest::reloaded(graphtest::savedBytes(drawing.db));
    ASSERT_FALSE(copy.isNull());
    const CFxDbCustBlockGraphPtr read =
        CFxDbCustBlockGraph::cast(copy->getOdDbObjectId(drawing.graphId.getHandle()).openObject());
    const CFxCustBlockVisibilityParameterPtr look = drawing.look(read);
    ASSERT_FALSE(look.isNull());
    OdArray<OdDbHandle> handles;
    for (const OdDbObjectId& id : look->GetAssociatedEntities())
        handles.append(id.getHandle());
    // Rebuilt from the states, the list holds only the entities some state hides: the handle
    // ("NoHandle", "Bare") and the swing ("Bare"). The leaf is gone.
    EXPECT_EQ(handles, (OdArray<OdDbHandle>{drawing.handleId.getHandle(), drawing.swingId.getHandle()}));
    // Rebuilt from lengthId, the only element a state hides.
    EXPECT_EQ(look->GetAssociatedElements(), ids({drawing.lengthId}));
}

TEST(VisibilityParameter, AuditRenamesEmptyAndDuplicateStatesAndMendsTheBlockEditorState)
{
    VisibilityDrawing drawing;
    CFxDbCustBlockGraphPtr g = drawing.graph();
    CFxCustBlockVisibilityParameterPtr look = drawing.look(g);
    // State 1 now repeats state 0's name exactly, and state 2's name is empty.
    look->SetStateName(1, L"All");
    look->SetStateName(2, L"");
    // As a file may hold it: the block editor on a state that is not there.
    static_cast<CFxCustBlockVisibilityParameterImpl*>(CFxCustBlockElementImpl::GetImpl(look.get()))->m_blockEditorState = 7;

    OdDbAuditInfo check(false);
    g->audit(&check);
    // Three errors: the duplicate name, the empty name and the editor state outside the states.
    EXPECT_EQ(check.numErrors(), 3);
    EXPECT_EQ(look->GetStateName(2), L"");
    OdDbAuditInfo fix(true);
    g->audit(&fix);
    EXPECT_EQ(fix.numFixes(), 3);
    // State 0 keeps its name. The duplicate and the empty name get names generated from the base
    // name "VisibilityState".
    EXPECT_EQ(look->GetStateName(0), L"All");
    EXPECT_EQ(look->GetStateName(1), L"VisibilityState1");
    EXPECT_EQ(look->GetStateName(2), L"VisibilityState0");
    // The out-of-range editor state 7 is reset to 0.
    EXPECT_EQ(look->GetBlockEditorState(), 0u);
    OdDbAuditInfo again(true);
    g->audit(&again);
    // A second fixing audit finds nothing, so the repairs hold.
    EXPECT_EQ(again.numErrors(), 0);
}

TEST(VisibilityParameter, AParameterWithoutStatesLeavesTheGraphWhenAuditFixesIt)
{
    VisibilityDrawing drawing;
    CFxDbCustBlockGraphPtr g = drawing.graph();
    // Appended with no states at all.
    const CFxCustBlockVisibilityParameterPtr empty = CFxCustBlockVisibilityParameter::createObject();
    g->AppendNode(empty);
    const int emptyId = empty->GetElementId();
    OdDbAuditInfo fix(true);
    g->audit(&fix);
    // The stateless parameter counts as one error, and the fix removes its node from the graph.
    EXPECT_EQ(fix.numErrors(), 1);
    EXPECT_EQ(fix.numFixes(), 1);
    EXPECT_FALSE(g->HasNode(emptyId));
}

TEST(VisibilityParameter, AStateNameIsGeneratedOnlyInAGraph)
{
    // Registered by hand because no drawing is created here.
    registerStorageClasses();
    const CFxCustBlockVisibilityParameterPtr loose = CFxCustBlockVisibilityParameter::createObject();
    mctest::AssertionRecorder assertions;
    // A parameter outside any graph cannot generate a name. It fails with eNullObjectPointer and
    // raises one assertion report, which the recorder captures.
    EXPECT_OD_ERROR(loose->GenerateStateName(), eNullObjectPointer);
    EXPECT_EQ(assertions.reports().size(), 1u);
}

TEST(VisibilityParameter, RemovedFromTheGraphItShowsWhatItHid)
{
    VisibilityDrawing drawing;
    CFxDbCustBlockGraphPtr g = drawing.graph();
    // State 0 now hides lengthId, so the element's flag is off.
    drawing.look(g)->SetHiddenElementIds(0, ids({drawing.lengthId}));
    EXPECT_FALSE(g->GetNode(drawing.lengthId)->IsVisible());
    drawing.look(g)->SetCurrentState(1);
    // Forces state 1 ("NoHandle") onto the master's entities, so only the handle is hidden.
    drawing.look(g)->ForceHideEntities(1);
    EXPECT_EQ(VisibilityDrawing::hidden(drawing.doorId), std::vector<int>{kHandle});
    // Removing the parameter makes visible again both the entities and the element it hid.
    ASSERT_TRUE(g->RemoveNode(drawing.lookId));
    EXPECT_TRUE(VisibilityDrawing::hidden(drawing.doorId).empty());
    EXPECT_TRUE(g->GetNode(drawing.lengthId)->IsVisible());
}

TEST(VisibilityParameter, ARebuiltBlockInstanceHidesWhatItsStateHides)
{
    VisibilityDrawing drawing;
    const OdDbObjectId bare = drawing.insert(drawing.doorId);
    // The second insertion is placed at x = 20.
    const OdDbObjectId noHandle = drawing.insert(drawing.doorId, OdGePoint3d(20, 0, 0));
    drawing.choose(bare, drawing.lookId, 2);
    drawing.choose(noHandle, drawing.lookId, 1);
    // The master changes: a new entity that no state hides.
    appendEntity(drawing.doorId, OdDbLinePtr(OdDbLine::createObject()).get());
    ASSERT_TRUE(CFxDbCustBlockStorage::UpdateBlockInstances(drawing.doorId, nullptr, false));

    // The rebuilt blocks still hide what their states hide. The new entity at 3 stays visible in
    // both.
    EXPECT_EQ(VisibilityDrawing::hidden(drawing.blockOf(bare)), (std::vector<int>{kHandle, kSwing}));
    EXPECT_EQ(VisibilityDrawing::hidden(drawing.blockOf(noHandle)), std::vector<int>{kHandle});
    // And the stored values name the new block's entities: switching back shows them again.
    drawing.choose(bare, drawing.lookId, 0);
    EXPECT_TRUE(VisibilityDrawing::hidden(drawing.blockOf(bare)).empty());
}
