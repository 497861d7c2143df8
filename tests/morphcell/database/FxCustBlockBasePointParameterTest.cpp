// The base-point parameter: a drag of the base point shifts the block's entities, moves its
// references so that the drawing stays as it was and moves the other parameters; the shifts add up
// per insertion and one reset undoes them all.
#include "../support/ParameterTestSupport.h"

#include "database/FxCustBlockBaseGrip.h"
#include "database/FxCustBlockBasePointParameter.h"
#include "database/FxCustBlockProxyElement.h"
#include "database/FxCustBlockProxyElementImpl.h"

#include "db/OdDbBlockTable.h"
#include "db/OdDbBlockTableRecord.h"
#include "entities/OdDbBlockReference.h"
#include "entities/OdDbLine.h"
#include "ge/OdGeMatrix3d.h"

#include <gtest/gtest.h>

using namespace graphtest;
using namespace paramtest;

namespace
{
// The cast turns the opened object into a pointer of the asked type, so a caller that opens an id
// of another kind gets a null pointer rather than a wrong type.
template <class T> OdSmartPtr<T> open(const OdDbObjectId& id, OdDb::OpenMode mode = OdDb::kForRead)
{
    return T::cast(id.openObject(mode));
}

/// A block holding one line from (0,0,0) to (10,0,0), inserted twice (turned a quarter turn at
/// (100,0,0), doubled at (0,50,0)), and a graph for it with a base-point parameter, its grip and a
/// distance parameter along the line.
struct BasePointFixture : ::testing::Test
{
    // The order matters: the block and its line must exist before insert() uses blockId. The
    // references must exist before the snapshot in before, which is taken last so that it records
    // both drawn lines as they stand before any drag.
    void SetUp() override
    {
        registerParameterClasses();
        OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::createObject();
        record->setName(L"DOOR");
        // SetUp runs after construction, so this virtual call reaches an override such as the one
        // in OffsetBlockFixture.
        record->setOrigin(blockOrigin());
        blockId = open<OdDbBlockTable>(drawing.db->getBlockTableId(), OdDb::kForWrite)->add(record);
        OdDbLinePtr line = OdDbLine::createObject();
        line->setStartPoint(OdGePoint3d::kOrigin);
        line->setEndPoint(OdGePoint3d(10, 0, 0));
        lineId = open<OdDbBlockTableRecord>(blockId, OdDb::kForWrite)->appendOdDbEntity(line);
        // Under a quarter turn at (100,0,0), a block point (x,y) is drawn at (100-y, x). Under
        // reference 1, doubled at (0,50,0), it is drawn at (2x, 50+2y).
        references[0] = insert(OdGePoint3d(100, 0, 0), kPi / 2, 1.0);
        references[1] = insert(OdGePoint3d(0, 50, 0), 0.0, 2.0);

        graph = drawing.graph();
        graph->SetBlockDefinitionId(blockId);
        basePoint = CFxCustBlockBasePointParameter::createObject();
        graph->AppendNode(basePoint);
        CFxCustBlockGripPtr grip = CFxCustBlockBaseGrip::createObject();
        graph->AppendNode(grip);
        // Slot 0 of the base point is tied to the grip appended just above.
        basePoint->SetGrip(0, grip->GetElementId());
        distance = make<DistanceParameter>();
        // The distance parameter's two points sit on the line's ends, so after a shift they can be
        // checked against the moved line.
        distance->define(OdGePoint3d::kOrigin, OdGePoint3d(10, 0, 0));
        graph->AppendNode(distance);
        before = drawnLines();
    }

    virtual OdGePoint3d blockOrigin() const { return OdGePoint3d::kOrigin; }

    OdDbObjectId insert(const OdGePoint3d& position, double rotation, double scale)
    {
        OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
        reference->setBlockTableRecord(blockId);
        reference->setPosition(position);
        reference->setRotation(rotation);
        reference->setScaleFactors(OdGeScale3d(scale));
        return open<OdDbBlockTableRecord>(drawing.db->getModelSpaceId(), OdDb::kForWrite)->appendOdDbEntity(reference);
    }

    OdDbLinePtr line() const { return open<OdDbLine>(lineId); }
    OdGePoint3d position(int reference) const { return open<OdDbBlockReference>(references[reference])->position(); }

    /// The line's ends as each reference draws them.
    std::vector<OdGePoint3d> drawnLines() const
    {
        std::vector<OdGePoint3d> ends;
        for (const OdDbObjectId& id : references)
        {
            // The block transform takes in the block origin as well as position, rotation and
            // scale, so the snapshot follows every change a drag may make.
            const OdGeMatrix3d transform = open<OdDbBlockReference>(id)->blockTransform();
            // transformBy changes only the temporary copy; the stored line is left as it is.
            ends.push_back(OdGePoint3d(line()->startPoint()).transformBy(transform));
            ends.push_back(OdGePoint3d(line()->endPoint()).transformBy(transform));
        }
        return ends;
    }

    void expectDrawingUnchanged() const
    {
        const std::vector<OdGePoint3d> after = drawnLines();
        // The sizes are checked first, because the loop below indexes both vectors with the same
        // index.
        ASSERT_EQ(after.size(), before.size());
        for (std::size_t i = 0; i < after.size(); ++i)
            EXPECT_TRUE(after[i].isEqualTo(before[i], OdGeTol(1e-9))) << "end " << i;
    }

    /// The base point dragged to target and the graph evaluated on the block, references included.
    void drag(const OdGePoint3d& target)
    {
        basePoint->SetUpdatedPosition(0, target);
        graph->Evaluate(blockId, true, false);
    }

    Drawing drawing;
    OdDbObjectId blockId;
    OdDbObjectId lineId;
    OdDbObjectId references[2];
    CFxDbCustBlockGraphPtr graph;
    CFxCustBlockBasePointParameterPtr basePoint;
    DistanceParameterPtr distance;
    std::vector<OdGePoint3d> before;
};

struct OffsetBlockFixture : BasePointFixture
{
    // A non-zero origin makes the block transform subtract (1,1,0) first, so the test also covers
    // shifts that do not start at the origin.
    OdGePoint3d blockOrigin() const override { return OdGePoint3d(1, 1, 0); }
};
} // namespace

TEST_F(BasePointFixture, ADragMakesTheDraggedPointTheOriginWhileTheDrawingStays)
{
    drag(OdGePoint3d(3, 4, 0));
    // The translate is the drag target negated, (-3,-4,0), so the start (0,0,0) becomes (-3,-4,0)
    // and the end (10,0,0) becomes (7,-4,0).
    EXPECT_EQ(line()->startPoint(), OdGePoint3d(-3, -4, 0));
    EXPECT_EQ(line()->endPoint(), OdGePoint3d(7, -4, 0));
    // Each reference now stands where (3,4,0) was drawn under it.
    EXPECT_TRUE(position(0).isEqualTo(OdGePoint3d(96, 3, 0), OdGeTol(1e-9)));
    // Reference 0 turns (3,4) into (-4,3) and adds (100,0), giving (96,3). Reference 1 doubles it
    // to (6,8) and adds (0,50), giving (6,58).
    EXPECT_TRUE(position(1).isEqualTo(OdGePoint3d(6, 58, 0), OdGeTol(1e-9)));
    expectDrawingUnchanged();
    // The other parameters moved with the entities and are committed.
    EXPECT_EQ(distance->GetCurrentPosition(0), OdGePoint3d(-3, -4, 0));
    // The updated position equals the current one, which shows the move was committed and not left
    // pending.
    EXPECT_EQ(distance->GetUpdatedPosition(1), OdGePoint3d(7, -4, 0));
    EXPECT_FALSE(distance->NeedEvaluate());
    EXPECT_EQ(basePoint->GetCurrentTranslate(), OdGeVector3d(-3, -4, 0));
    // After the shift, the dragged base point lies at the block's new origin.
    EXPECT_EQ(basePoint->GetCurrentPosition(0), OdGePoint3d::kOrigin);
    EXPECT_FALSE(basePoint->NeedEvaluate());
}

TEST_F(OffsetBlockFixture, ABlockWhoseBasePointIsNotTheOriginStaysInPlaceToo)
{
    drag(OdGePoint3d(3, 4, 0));
    expectDrawingUnchanged();
}

TEST_F(BasePointFixture, OneResetUndoesEveryShift)
{
    drag(OdGePoint3d(1, 0, 0));
    // The second drag is given in the already shifted block, so the translates add up: (-1,0,0)
    // plus (0,-2,0) is (-1,-2,0).
    drag(OdGePoint3d(0, 2, 0));
    EXPECT_EQ(basePoint->GetCurrentTranslate(), OdGeVector3d(-1, -2, 0));
    EXPECT_EQ(line()->startPoint(), OdGePoint3d(-1, -2, 0));
    expectDrawingUnchanged();

    // With this context, Reset puts the references back as well as the entities, so both reference
    // positions return to where SetUp inserted them.
    CFxDbCustBlockGraphEvaluationContext context(blockId, CFxDbCustBlockGraphEvaluationContext::kModifyBlockReferences);
    EXPECT_TRUE(basePoint->Reset(&context));
    EXPECT_EQ(line()->startPoint(), OdGePoint3d::kOrigin);
    EXPECT_EQ(basePoint->GetCurrentTranslate(), OdGeVector3d());
    EXPECT_TRUE(position(0).isEqualTo(OdGePoint3d(100, 0, 0), OdGeTol(1e-9)));
    EXPECT_TRUE(position(1).isEqualTo(OdGePoint3d(0, 50, 0), OdGeTol(1e-9)));
    expectDrawingUnchanged();
}

TEST_F(BasePointFixture, TheContextDecidesWhatMoves)
{
    const struct
    {
        const char* name;
        int mode;
        bool entitiesMove;
        bool referencesMove;
    } cases[] = {
        {"entities only", 0, true, false},
        {"entities and references", CFxDbCustBlockGraphEvaluationContext::kModifyBlockReferences, true, true},
        {"references only",
         CFxDbCustBlockGraphEvaluationContext::kModifyBlockReferences |
             CFxDbCustBlockGraphEvaluationContext::kIgnoreBlockEntities,
         false, true},
    };
    // The cases run one after another without a fresh fixture, so each case takes its own start
    // and referenceAt and compares only against those.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const OdGePoint3d start = line()->startPoint();
        const OdGePoint3d referenceAt = position(1);
        CFxDbCustBlockGraphEvaluationContext context(blockId, c.mode);
        basePoint->SetUpdatedPosition(0, OdGePoint3d(1, 0, 0));
        // A single parameter pass must go Begin, Evaluate, End on the same context. The following
        // test shows that leaving out Evaluate shifts nothing.
        basePoint->BeginEvaluate(&context);
        basePoint->Evaluate(&context);
        basePoint->EndEvaluate(&context);
        EXPECT_EQ(line()->startPoint() != start, c.entitiesMove);
        EXPECT_EQ(position(1) != referenceAt, c.referencesMove);
    }
}

TEST_F(BasePointFixture, WithoutEvaluateInTheSamePassNothingShifts)
{
    basePoint->SetUpdatedPosition(0, OdGePoint3d(3, 4, 0));
    CFxDbCustBlockGraphEvaluationContext context(blockId, CFxDbCustBlockGraphEvaluationContext::kModifyBlockReferences);
    basePoint->BeginEvaluate(&context);
    // EndEvaluate still reports success and commits the updated position as the current one, but
    // applies no translate.
    EXPECT_TRUE(basePoint->EndEvaluate(&context));
    EXPECT_EQ(line()->startPoint(), OdGePoint3d::kOrigin);
    EXPECT_EQ(basePoint->GetCurrentTranslate(), OdGeVector3d());
    EXPECT_EQ(basePoint->GetCurrentPosition(0), OdGePoint3d(3, 4, 0));
}

TEST_F(BasePointFixture, TheTranslateTravelsWithTheInsertion)
{
    drag(OdGePoint3d(3, 4, 0));
    CFxDbCustBlockGraphInstanceContext context(drawing.db, 0);
    const OdResBufPtr saved = basePoint->SaveInstance(&context);

    CFxCustBlockBasePointParameterPtr copy = CFxCustBlockBasePointParameter::createObject();
    // LoadInstance advances the chain it is given, so a separate pointer is passed and saved keeps
    // pointing at the record's head.
    OdResBufPtr chain = saved;
    ASSERT_TRUE(copy->LoadInstance(chain, &context));
    EXPECT_EQ(copy->GetCurrentTranslate(), OdGeVector3d(-3, -4, 0));

    // A record without the translate derives it from point 0 and says so.
    OdResBufPtr older;
    FxCustBlockResBuf::AppendBool(older, true);
    FxCustBlockResBuf::AppendPoint(older, OdGePoint3d(2, 0, 0));
    CFxCustBlockBasePointParameterPtr fromOlder = CFxCustBlockBasePointParameter::createObject();
    fromOlder->SetCurrentPosition(0, OdGePoint3d(5, 0, 0));
    chain = older;
    // false reports that the translate was derived. It comes out as the current position (5,0,0)
    // set just above, not as the point (2,0,0) in the record.
    EXPECT_FALSE(fromOlder->LoadInstance(chain, &context));
    EXPECT_EQ(fromOlder->GetCurrentTranslate(), OdGeVector3d(5, 0, 0));

    // Around a block redefinition: the other parameters are saved relative to the unshifted block,
    // and a reloaded insertion starts unshifted.
    basePoint->DecomposeInstanceForSave();
    // Decomposing moves the distance parameter back from (-3,-4,0) to where it lies in the
    // unshifted block.
    EXPECT_EQ(distance->GetCurrentPosition(0), OdGePoint3d::kOrigin);
    copy->ComposeInstanceForLoad();
    // The copy held (-3,-4,0) after loading; composing for load clears it.
    EXPECT_EQ(copy->GetCurrentTranslate(), OdGeVector3d());
}

TEST_F(BasePointFixture, TraitsAndFiling)
{
    EXPECT_EQ(basePoint->GetPriority(), CFxCustBlockElement::kPriorityBasePoint);
    EXPECT_TRUE(basePoint->IsUnique());
    // The graph already holds a base point, and the kind is unique, so a second one is refused.
    EXPECT_FALSE(graph->CanNodeBeAdded(CFxCustBlockBasePointParameter::desc()));
    EXPECT_TRUE(basePoint->IsAlwaysVisible());
    EXPECT_TRUE(basePoint->IsValid());
    basePoint->SetChain(false);
    // The request to turn chaining off is ignored; the parameter stays a chain.
    EXPECT_TRUE(basePoint->IsChain());
    EXPECT_EQ(basePoint->GetName(), L"Base Point1");
    EXPECT_EQ(basePoint->GetMaxPointCount(), 0u);

    // Transforms move point 0 only in this insertion.
    basePoint->SetDefinedPosition(0, OdGePoint3d(1, 0, 0));
    EXPECT_TRUE(basePoint->Transform(OdGeMatrix3d::translation(OdGeVector3d(0, 1, 0)), true));
    // The expected (1,1,0) is (1,0,0) moved by the translation (0,1,0).
    EXPECT_EQ(basePoint->GetCurrentPosition(0), OdGePoint3d(1, 1, 0));
    EXPECT_EQ(basePoint->GetUpdatedPosition(0), OdGePoint3d(1, 1, 0));
    EXPECT_EQ(basePoint->GetDefinedPosition(0), OdGePoint3d(1, 0, 0));

    CFxCustBlockProxyElementPtr proxy = CFxCustBlockProxyElement::CreateProxyFromElement(basePoint, graph);
    // A round trip through a proxy keeps the definition data, that is the defined point and the
    // grip slot.
    CFxCustBlockBasePointParameterPtr back = CFxCustBlockBasePointParameter::cast(proxy->CreateElement(graph));
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back->GetDefinedPosition(0), OdGePoint3d(1, 0, 0));
    EXPECT_EQ(back->GetGrip(0), basePoint->GetGrip(0));
    EXPECT_EQ(back->GetCurrentTranslate(), OdGeVector3d()) << "the translate is instance data only";
}
