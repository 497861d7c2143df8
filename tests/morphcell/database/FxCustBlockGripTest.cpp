// Grip elements: the ten kinds with their types, names and evaluation rules, positions, offsets and
// drags, the owning parameter, reset and commit, per-insertion values and filing by graph format.
#include "../support/ParameterTestSupport.h"

#include "database/FxCustBlockAlignmentGrip.h"
#include "database/FxCustBlockBaseGrip.h"
#include "database/FxCustBlockFlipGrip.h"
#include "database/FxCustBlockLinearGrip.h"
#include "database/FxCustBlockLookupGrip.h"
#include "database/FxCustBlockPolarGrip.h"
#include "database/FxCustBlockProxyElement.h"
#include "database/FxCustBlockRotationGrip.h"
#include "database/FxCustBlockTableGrip.h"
#include "database/FxCustBlockVisibilityGrip.h"
#include "database/FxCustBlockXYGrip.h"
#include "database/FxDbCustBlockGraphImpl.h"

#include "base/OdError.h"
#include "ge/OdGeMatrix3d.h"

#include <gtest/gtest.h>

using namespace graphtest;
using namespace paramtest;

namespace
{
/// What makes a grip kind ask for evaluation.
enum class Trigger
{
    // Tests the grip elements of the block graph. It covers each class created by name, with its
    // type, base name and what makes it ask for evaluation, then display positions, offsets and
    // drags, commit and reset, and the parameter that owns a grip. It also covers per-insertion
    // saving, filing by graph format version, and which setters need the graph open for write.
    // change() drives the evaluation test by applying every change except a kind's trigger, then
    // the trigger as well. GripTest registers the classes before each test so they can be created
    // by name.
    kMoved,
    kStateSet,
    kFlipped,
    kNever
};

CFxCustBlockGripPtr gripOf(const wchar_t* className)
{
    // Creates the object by its registered class name; the cast leaves the pointer null if the
    // object is not a grip, which the caller asserts against.
    return CFxCustBlockGrip::cast(odrxCreateObject(className));
}

/// Applies every change a grip can take except trigger's own; then trigger's.
void change(CFxCustBlockGrip* grip, Trigger trigger, bool triggering)
{
    // Finds a state grip by dynamic_cast and a flip grip by its class cast; each is null for other
    // kinds, whose state or flip change is then skipped.
    CFxCustBlockStateGrip* stateGrip = dynamic_cast<CFxCustBlockStateGrip*>(grip);
    CFxCustBlockFlipGrip* flipGrip = CFxCustBlockFlipGrip::cast(grip).get();
    // With triggering false, every change except the trigger's is applied; with true, all are, so
    // the trigger's change is the only new one on the second call.
    if (trigger != Trigger::kMoved || triggering)
        grip->SetUpdatedPosition(OdGePoint3d(1, 0, 0));
    if (stateGrip && (trigger != Trigger::kStateSet || triggering))
        stateGrip->SetState(2);
    if (flipGrip && (trigger != Trigger::kFlipped || triggering))
        flipGrip->SetFlipped(true);
}

class GripTest : public ::testing::Test
{
protected:
    void SetUp() override { registerParameterClasses(); }
};
} // namespace

TEST_F(GripTest, EachKindHasItsTypeNameAndEvaluationRule)
{
    const struct
    {
        const wchar_t* className;
        CFxCustBlockGrip::Type type;
        const wchar_t* baseName;
        Trigger trigger;
        bool fixed;
    } kinds[] = {
        {L"CFxCustBlockBaseGrip", CFxCustBlockGrip::kTypePoint, L"BaseGrip", Trigger::kMoved, false},
        {L"CFxCustBlockPolarGrip", CFxCustBlockGrip::kTypePoint, L"BaseGrip", Trigger::kMoved, false},
        {L"CFxCustBlockXYGrip", CFxCustBlockGrip::kTypePoint, L"XYGrip", Trigger::kMoved, false},
        {L"CFxCustBlockLinearGrip", CFxCustBlockGrip::kTypeLinear, L"LinearGrip", Trigger::kMoved, false},
        {L"CFxCustBlockRotationGrip", CFxCustBlockGrip::kTypeRotation, L"RotationGrip", Trigger::kMoved, false},
        {L"CFxCustBlockAlignmentGrip", CFxCustBlockGrip::kTypeAlignment, L"AlignmentGrip", Trigger::kStateSet, true},
        {L"CFxCustBlockFlipGrip", CFxCustBlockGrip::kTypeFlip, L"MirrorGrip", Trigger::kFlipped, false},
        {L"CFxCustBlockLookupGrip", CFxCustBlockGrip::kTypeList, L"TableGrip", Trigger::kStateSet, false},
        {L"CFxCustBlockTableGrip", CFxCustBlockGrip::kTypeList, L"TableGrip", Trigger::kStateSet, false},
        {L"CFxCustBlockVisibilityGrip", CFxCustBlockGrip::kTypeList, L"VisibilityGrip", Trigger::kNever, false},
    };
    for (const auto& kind : kinds)
    {
        SCOPED_TRACE(OdString(kind.className).toUtf8());
        const OdRxClass* cls = odrxGetClass(kind.className);
        ASSERT_NE(cls, nullptr);
        // Every kind derives directly from CFxCustBlockGrip.
        EXPECT_EQ(cls->myParent(), CFxCustBlockGrip::desc());
        CFxCustBlockGripPtr grip = gripOf(kind.className);
        ASSERT_FALSE(grip.isNull());
        EXPECT_EQ(grip->GetType(), kind.type);
        EXPECT_EQ(grip->GetBaseName(), kind.baseName);
        EXPECT_EQ(grip->IsFixed(), kind.fixed);
        EXPECT_FALSE(grip->NeedEvaluate());
        change(grip, kind.trigger, false);
        // For instance, a linear grip has no state or flip, so the first call changes nothing. An
        // alignment grip is moved and must still not ask for evaluation.
        EXPECT_FALSE(grip->NeedEvaluate()) << "changed, but not in what counts";
        change(grip, kind.trigger, true);
        // Visibility grips never ask, even after their state is set.
        EXPECT_EQ(grip->NeedEvaluate(), kind.trigger != Trigger::kNever);
    }
    EXPECT_TRUE(gripOf(L"CFxCustBlockVisibilityGrip")->IsAlwaysVisible());
}

TEST_F(GripTest, DragsAndDisplayPositionsAccountForTheOffset)
{
    CFxCustBlockGripPtr grip = CFxCustBlockLinearGrip::createObject();
    grip->SetCurrentPosition(OdGePoint3d(5, 5, 0));
    grip->SetCurrentOffset(OdGeVector3d(1, 0, 0));
    // The display position is current plus offset: (5,5) + (1,0) = (6,5).
    EXPECT_EQ(grip->GetDisplayPosition(), OdGePoint3d(6, 5, 0));
    // Setting the display position subtracts the offset: (9,7) - (1,0) gives the updated position
    // (8,7). GetOffset then returns the drag, (8,7) - (5,5) = (3,2).
    grip->SetDisplayPosition(OdGePoint3d(9, 7, 0));
    EXPECT_EQ(grip->GetUpdatedPosition(), OdGePoint3d(8, 7, 0));
    EXPECT_EQ(grip->GetOffset(), OdGeVector3d(9, 7, 0) - OdGeVector3d(1, 0, 0) - OdGeVector3d(5, 5, 0));
    EXPECT_TRUE(grip->NeedEvaluate());

    // A move of 1e-11 falls within the tolerance and counts as no move.
    grip->SetUpdatedPosition(OdGePoint3d(5, 5 + 1e-11, 0));
    EXPECT_FALSE(grip->NeedEvaluate()) << "within the tolerance the grip did not move";

    // Commit and reset.
    grip->SetUpdatedPosition(OdGePoint3d(8, 7, 0));
    CFxDbCustBlockGraphEvaluationContext context(OdDbObjectId(), 0);
    // EndEvaluate commits the updated position as the current one.
    EXPECT_TRUE(grip->EndEvaluate(&context));
    EXPECT_EQ(grip->GetCurrentPosition(), OdGePoint3d(8, 7, 0));
    grip->SetDefindedPosition(OdGePoint3d(2, 0, 0));
    grip->SetDefinitionDirection(OdGeVector3d(0, 1, 0));
    grip->SetDefinitionOffset(OdGeVector3d(0, 0, 1));
    grip->SetCurrentDirection(OdGeVector3d(1, 0, 0));
    grip->SetCurrentOffset(OdGeVector3d(3, 0, 0));
    grip->SetUpdatedPosition(OdGePoint3d(9, 9, 9));
    // Reset takes position, direction and offset from the definition. Both the current and the
    // updated position become (2,0,0).
    EXPECT_TRUE(grip->Reset(&context));
    EXPECT_EQ(grip->GetCurrentPosition(), OdGePoint3d(2, 0, 0));
    EXPECT_EQ(grip->GetUpdatedPosition(), OdGePoint3d(2, 0, 0));
    EXPECT_EQ(grip->GetCurrentDirection(), OdGeVector3d(0, 1, 0));
    EXPECT_EQ(grip->GetCurrentOffset(), OdGeVector3d(0, 0, 1));
    // A grip follows its parameter, never an action.
    EXPECT_TRUE(grip->Transform(OdGeMatrix3d::translation(OdGeVector3d(1, 1, 1)), false));
    EXPECT_EQ(grip->GetCurrentPosition(), OdGePoint3d(2, 0, 0));
}

TEST_F(GripTest, TheOwningParameterIsTheOneShowingTheGripAtAPoint)
{
    Drawing drawing;
    CFxDbCustBlockGraphPtr graph = drawing.graph();
    CFxCustBlockGripPtr grip = CFxCustBlockLinearGrip::createObject();
    graph->AppendNode(grip);
    unsigned int index = 77;
    // Without an owner, the call returns id 0 and leaves the index untouched at 77.
    EXPECT_EQ(grip->GetParameter(&index), 0);
    EXPECT_EQ(index, 77u);
    EXPECT_FALSE(grip->IsVisible());

    // A parameter merely connected does not own the grip; the one showing it at point 1 does.
    DistanceParameterPtr connected = make<DistanceParameter>();
    DistanceParameterPtr owner = make<DistanceParameter>();
    graph->AppendNode(connected);
    graph->AppendNode(owner);
    // A connection alone does not own the grip; SetGrip at point 1 does.
    connected->AddConnection(grip->GetElementId(), true, false);
    owner->SetGrip(1, grip->GetElementId());
    EXPECT_EQ(grip->GetParameter(&index), owner->GetElementId());
    EXPECT_EQ(index, 1u);
    EXPECT_FALSE(grip->IsVisible()) << "no action is driven by it";
    connectAction(graph, owner, 1);
    EXPECT_TRUE(grip->IsVisible());

    // A list grip starts in state 0, and ResetState returns it to 0 and clears the set flag.
    CFxCustBlockLookupGripPtr list = CFxCustBlockLookupGrip::createObject();
    EXPECT_EQ(list->GetState(), 0u);
    list->SetState(4);
    EXPECT_EQ(list->GetState(), 4u);
    list->ResetState();
    EXPECT_FALSE(list->IsStateSet());
    EXPECT_EQ(list->GetState(), 0u);
}

TEST_F(GripTest, PerInsertionValuesAreOffsetDirectionAndPosition)
{
    CFxCustBlockGripPtr grip = CFxCustBlockRotationGrip::createObject();
    grip->SetCurrentOffset(OdGeVector3d(1, 2, 3));
    grip->SetCurrentDirection(OdGeVector3d(0, 1, 0));
    grip->SetCurrentPosition(OdGePoint3d(4, 5, 6));
    CFxDbCustBlockGraphInstanceContext context(nullptr, 0);
    // Saves offset, direction and position per insertion.
    const OdResBufPtr saved = grip->SaveInstance(&context);
    EXPECT_EQ(FxCustBlockResBuf::Count(saved.get()), 10u);

    CFxCustBlockGripPtr copy = CFxCustBlockRotationGrip::createObject();
    // A separate pointer is handed to LoadInstance; it is pointed at the short record before the
    // next load.
    OdResBufPtr chain = saved;
    ASSERT_TRUE(copy->LoadInstance(chain, &context));
    EXPECT_EQ(copy->GetCurrentOffset(), OdGeVector3d(1, 2, 3));
    EXPECT_EQ(copy->GetCurrentDirection(), OdGeVector3d(0, 1, 0));
    EXPECT_EQ(copy->GetCurrentPosition(), OdGePoint3d(4, 5, 6));
    // After loading, the updated position matches the loaded current position.
    EXPECT_EQ(copy->GetUpdatedPosition(), OdGePoint3d(4, 5, 6));

    // A record that ends early is refused and changes nothing of the positions.
    OdResBufPtr shortRecord;
    // Holds only a bool and one vector, so loading runs out of items.
    FxCustBlockResBuf::AppendBool(shortRecord, true);
    FxCustBlockResBuf::AppendVector(shortRecord, OdGeVector3d(7, 7, 7));
    CFxCustBlockGripPtr other = CFxCustBlockRotationGrip::createObject();
    chain = shortRecord;
    EXPECT_FALSE(other->LoadInstance(chain, &context));
    EXPECT_EQ(other->GetCurrentOffset(), OdGeVector3d());
}

TEST_F(GripTest, FilingKeepsTheDefinitionAndTheCyclingFlagFromFormat03On)
{
    CFxCustBlockGripPtr grip = CFxCustBlockXYGrip::createObject();
    grip->SetDefindedPosition(OdGePoint3d(1, 2, 0));
    grip->SetDefinitionDirection(OdGeVector3d(0, 1, 0));
    grip->SetDefinitionOffset(OdGeVector3d(0.5, 0, 0));
    grip->SetInsertionPointCyclingEnabled(false);

    // Sets the version of a new graph, files the grip through a proxy under that version, and
    // recreates it from the proxy.
    const auto refiled = [&grip](int major, int minor) {
        CFxDbCustBlockGraphPtr graph = CFxDbCustBlockGraph::createObject();
        CFxDbCustBlockGraphImpl::GetImpl(graph.get())->m_majorVersion = major;
        CFxDbCustBlockGraphImpl::GetImpl(graph.get())->m_minorVersion = minor;
        return CFxCustBlockGrip::cast(
            CFxCustBlockProxyElement::CreateProxyFromElement(grip, graph.get())->CreateElement(graph.get()));
    };
    const CFxCustBlockGripPtr current = refiled(1, 5);
    ASSERT_FALSE(current.isNull());
    EXPECT_EQ(current->GetDefindedPosition(), OdGePoint3d(1, 2, 0));
    EXPECT_EQ(current->GetDefinitionDirection(), OdGeVector3d(0, 1, 0));
    EXPECT_EQ(current->GetDefinitionOffset(), OdGeVector3d(0.5, 0, 0));
    EXPECT_FALSE(current->IsInsertionPointCyclingEnabled());
    // Format 0.2 does not keep the cycling flag, so it comes back enabled; from 0.3 on, the
    // disabled flag survives.
    EXPECT_TRUE(refiled(0, 2)->IsInsertionPointCyclingEnabled());
    EXPECT_FALSE(refiled(0, 3)->IsInsertionPointCyclingEnabled());
}

TEST_F(GripTest, DefinitionSettersOpenTheGraphForWriteOnlyForAChange)
{
    Drawing drawing;
    {
        // The graph is open for write only within this block; the grip set here is later found as
        // node 1.
        CFxDbCustBlockGraphPtr graph = drawing.graph();
        CFxCustBlockGripPtr grip = CFxCustBlockBaseGrip::createObject();
        graph->AppendNode(grip);
        grip->SetDefinitionOffset(OdGeVector3d(1, 0, 0));
    }
    CFxDbCustBlockGraphPtr graph = drawing.graph(OdDb::kForRead);
    CFxCustBlockGripPtr grip = CFxCustBlockGrip::cast(graph->GetNode(1));
    ASSERT_FALSE(grip.isNull());
    // Setting a definition to the value it already has does not throw with the graph open for
    // read.
    EXPECT_NO_THROW(grip->SetDefinitionOffset(OdGeVector3d(1, 0, 0)));
    EXPECT_NO_THROW(grip->SetInsertionPointCyclingEnabled(true));
    // The updated position is per-evaluation data, so setting it needs no write access.
    EXPECT_NO_THROW(grip->SetUpdatedPosition(OdGePoint3d(3, 0, 0))) << "per-evaluation data";
    // A real change to the definition throws with the graph open for read and leaves the old
    // offset in place.
    EXPECT_THROW(grip->SetDefinitionOffset(OdGeVector3d(2, 0, 0)), OdError);
    EXPECT_EQ(grip->GetDefinitionOffset(), OdGeVector3d(1, 0, 0));
}
