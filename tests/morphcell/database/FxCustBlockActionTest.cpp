// The action base as an element of the graph: the parameter link and its validation, modifiers,
// selection sets with their elements and frames, filing with the packed angle offset (hostile
// records included) and per-insertion values.
#include "../support/ActionTestSupport.h"

#include "AssertionRecorder.h"

#include "database/FxCustBlockElementFiler.h"
#include "database/FxCustBlockProxyElement.h"
#include "database/FxCustBlockProxyElementImpl.h"
#include "database/FxDbCustBlockGraphImpl.h"

#include "entities/OdDbLine.h"
#include "ge/OdGe.h"
#include "ge/OdGePlane.h"
#include "io/OdMemoryStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace actiontest;
using namespace graphtest;

namespace
{
using Action = CFxCustBlockAction;

/// A graph holding a distance parameter from (0,0,0) to (10,0,0), a stretch action following its end
/// point and a scale action following it too.
struct ActionFixture : ::testing::Test
{
    // The action classes are registered before any action is made. The parameter is appended
    // before it is defined, so define() runs on a node the graph already holds.
    void SetUp() override
    {
        registerActionClasses();
        graph = drawing.graph();
        parameter = make<paramtest::DistanceParameter>();
        graph->AppendNode(parameter);
        parameter->define(OdGePoint3d::kOrigin, OdGePoint3d(10, 0, 0));
        // The stretch follows point index 1 of the parameter, which is the (10,0,0) end;
        // GetParameterPointIndex reads 1 back after filing. The scale follows point 0.
        stretch = appendAction<StretchAction>(graph, parameter, 1);
        scale = appendAction<ScaleAction>(graph, parameter, 0);
    }

    // Counts the graph's queued changes. Tests take this count before and after a setter to show
    // that values equal to the stored ones do not open the action for write.
    std::size_t pendingChanges() const { return CFxDbCustBlockGraphImpl::GetImpl(graph.get())->m_pendingChanges.size(); }

    /// The element written through its filed form and read back, for a graph of format major.minor.
    CFxCustBlockElementPtr refiled(const CFxCustBlockElementPtr& element, int major = 1, int minor = 5)
    {
        // A throwaway graph whose version fields select the filing format for both the write and
        // the read. Major 0 with minor 6 or 7 gives the older layouts that the angle-offset filing
        // test compares.
        CFxDbCustBlockGraphPtr format = CFxDbCustBlockGraph::createObject();
        CFxDbCustBlockGraphImpl::GetImpl(format.get())->m_majorVersion = major;
        CFxDbCustBlockGraphImpl::GetImpl(format.get())->m_minorVersion = minor;
        // The element goes through its proxy, which holds the filed bytes and ids, and
        // CreateElement parses them back into a new element of the same class.
        const CFxCustBlockProxyElementPtr proxy = CFxCustBlockProxyElement::CreateProxyFromElement(element, format.get());
        return proxy->CreateElement(format.get());
    }

    Drawing drawing;
    CFxDbCustBlockGraphPtr graph;
    paramtest::DistanceParameterPtr parameter;
    StretchActionPtr stretch;
    ScaleActionPtr scale;
};

// Adds a bare line to the database and returns its id. The selection-set tests only need distinct,
// live object ids.
OdDbObjectId addLine(OdDbDatabase* db)
{
    OdDbLinePtr line = OdDbLine::createObject();
    return db->addOdDbObject(line);
}
} // namespace

TEST_F(ActionFixture, ModifiersAreThoseOfTheKindAndAreStoredOnlyWhenTheyChange)
{
    double multiplier = 0;
    double angle = 0;
    Action::DistanceType type = Action::kDistanceXOnly;
    EXPECT_TRUE(stretch->HasAngleOffsetAndDistanceMultiplier(&multiplier, &angle, &type));
    EXPECT_EQ(multiplier, 1.0);
    EXPECT_EQ(angle, 0.0);
    EXPECT_EQ(type, Action::kDistanceBoth);
    EXPECT_FALSE(stretch->HasBaseOffset(nullptr, nullptr));
    EXPECT_FALSE(stretch->SetBaseOffset(OdGeVector3d(1, 0, 0), true));
    EXPECT_FALSE(scale->HasAngleOffsetAndDistanceMultiplier(nullptr, nullptr, nullptr));
    EXPECT_FALSE(scale->SetAngleOffsetAndDistanceMultiplier(2, 0, Action::kDistanceBoth));

    EXPECT_TRUE(stretch->SetAngleOffsetAndDistanceMultiplier(2.0, 0.5, Action::kDistanceYOnly));
    EXPECT_TRUE(stretch->HasAngleOffsetAndDistanceMultiplier(&multiplier, &angle, &type));
    EXPECT_EQ(multiplier, 2.0);
    EXPECT_EQ(angle, 0.5);
    EXPECT_EQ(type, Action::kDistanceYOnly);
    EXPECT_EQ(stretch->GetCurrentAngleOffset(), 0.5);
    const std::size_t changes = pendingChanges();
    // A multiplier 1e-12 away from the stored 2.0 counts as equal, so the call still returns true
    // but queues no change.
    EXPECT_TRUE(stretch->SetAngleOffsetAndDistanceMultiplier(2.0 + 1e-12, 0.5, Action::kDistanceYOnly));
    EXPECT_EQ(pendingChanges(), changes) << "the same values do not open the action for write";
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(stretch->SetAngleOffsetAndDistanceMultiplier(nan, 0.5, Action::kDistanceBoth));
    EXPECT_FALSE(stretch->SetAngleOffsetAndDistanceMultiplier(1.0, std::numeric_limits<double>::infinity(), Action::kDistanceBoth));
    EXPECT_TRUE(stretch->HasAngleOffsetAndDistanceMultiplier(&multiplier, nullptr, nullptr));
    EXPECT_EQ(multiplier, 2.0);

    OdGeVector3d offset;
    bool relative = false;
    // The false flag means the base offset is not relative, which makes the base point
    // independent.
    EXPECT_TRUE(scale->SetBaseOffset(OdGeVector3d(1, 2, 0), false));
    EXPECT_TRUE(scale->HasBaseOffset(&offset, &relative));
    EXPECT_EQ(offset, OdGeVector3d(1, 2, 0));
    EXPECT_FALSE(relative);
    EXPECT_TRUE(scale->IsIndependentBasePoint());
    EXPECT_EQ(scale->GetCurrentBaseOffset(), OdGeVector3d(1, 2, 0));
    // A NaN component is refused, and the earlier independent offset stays in place.
    EXPECT_FALSE(scale->SetBaseOffset(OdGeVector3d(nan, 0, 0), true));
    EXPECT_TRUE(scale->IsIndependentBasePoint());
}

// Each case sets the modifiers, then modifies the vector (3,4,0) with the given flags. With flags
// 3 both the turn and the multiplier apply, as the turned and doubled cases show. The distance
// type is applied before the turn: X only gives (3,0,0), and a quarter turn of that gives (0,3,0).
TEST_F(ActionFixture, ApplyModifierOffsetProjectsTurnsAndScales)
{
    const struct
    {
        const char* name;
        Action::DistanceType type;
        double angle;
        double multiplier;
        int flags;
        OdGeVector3d expected;
    } cases[] = {
        {"as it is", Action::kDistanceBoth, 0, 1, 3, {3, 4, 0}},
        {"X only", Action::kDistanceXOnly, 0, 1, 3, {3, 0, 0}},
        {"Y only", Action::kDistanceYOnly, 0, 1, 3, {0, 4, 0}},
        {"turned a quarter", Action::kDistanceBoth, OdaPI2, 1, 3, {-4, 3, 0}},
        {"X only, then turned", Action::kDistanceXOnly, OdaPI2, 1, 3, {0, 3, 0}},
        {"doubled", Action::kDistanceBoth, 0, 2, 3, {6, 8, 0}},
        {"turn without the multiplier", Action::kDistanceYOnly, OdaPI, 2, Action::kApplyAngleOffset, {0, -4, 0}},
        {"multiplier without the turn", Action::kDistanceYOnly, OdaPI, 2, Action::kApplyDistanceMultiplier, {0, 8, 0}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case overwrites the previous modifiers, so the cases do not depend on each other's
        // order.
        ASSERT_TRUE(stretch->SetAngleOffsetAndDistanceMultiplier(c.multiplier, c.angle, c.type));
        OdGeVector3d offset(3, 4, 0);
        // Worked case "turn without the multiplier": Y only leaves (0,4,0), and a half turn gives
        // (0,-4,0); the multiplier 2 is skipped. With only the multiplier flag, the half turn is
        // skipped and (0,4,0) becomes (0,8,0).
        stretch->ApplyModifierOffset(offset, c.flags);
        EXPECT_TRUE(offset.isEqualTo(c.expected, OdGeTol(1e-12))) << offset.x << ", " << offset.y;
    }
    // A kind without those modifiers leaves the offset alone.
    OdGeVector3d offset(3, 4, 0);
    // The scale has no angle offset or multiplier, so even flags 3 leave (3,4,0) unchanged.
    scale->ApplyModifierOffset(offset, 3);
    EXPECT_EQ(offset, OdGeVector3d(3, 4, 0));
}

TEST_F(ActionFixture, AMirrorNegatesTheCurrentAngleOffsetUntilReset)
{
    stretch->SetAngleOffsetAndDistanceMultiplier(1.0, 0.5, Action::kDistanceBoth);
    CFxDbCustBlockGraphEvaluationContext context(OdDbObjectId(), 0);
    // A rotation leaves the current angle offset at 0.5. Only a mirror, which reverses handedness,
    // negates it.
    EXPECT_TRUE(stretch->Transform(OdGeMatrix3d::rotation(1.0, OdGeVector3d::kZAxis), false));
    EXPECT_EQ(stretch->GetCurrentAngleOffset(), 0.5);
    EXPECT_TRUE(stretch->Transform(OdGeMatrix3d::mirroring(OdGePlane(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis)), false));
    EXPECT_EQ(stretch->GetCurrentAngleOffset(), -0.5);
    double definition = 0;
    // The definition angle stays 0.5 after the mirror, and Reset copies it back into the current
    // offset.
    stretch->HasAngleOffsetAndDistanceMultiplier(nullptr, &definition, nullptr);
    EXPECT_EQ(definition, 0.5);
    EXPECT_TRUE(stretch->Reset(&context));
    EXPECT_EQ(stretch->GetCurrentAngleOffset(), 0.5);

    // An independent base point is a point of the block and moves with it; a relative one does not.
    const OdGeMatrix3d shift = OdGeMatrix3d::translation(OdGeVector3d(5, 0, 0));
    scale->SetBaseOffset(OdGeVector3d(1, 2, 0), false);
    scale->Transform(shift, false);
    // The independent base offset (1,2,0) is moved like a point by the +5 X translation, giving
    // (6,2,0). After Reset, a relative offset set to the same vector ignores the translation.
    EXPECT_EQ(scale->GetCurrentBaseOffset(), OdGeVector3d(6, 2, 0));
    scale->Reset(&context);
    scale->SetBaseOffset(OdGeVector3d(1, 2, 0), true);
    scale->Transform(shift, false);
    EXPECT_EQ(scale->GetCurrentBaseOffset(), OdGeVector3d(1, 2, 0));
}

TEST_F(ActionFixture, SelectionSetsKeepEntitiesAndElementsWithTheirConnections)
{
    // The stretch is not valid before its first selection set holds entities; once set 0 has the
    // two lines, IsValid turns true.
    EXPECT_FALSE(stretch->IsValid());
    const OdDbObjectId lines[2] = {addLine(drawing.db), addLine(drawing.db)};
    const OdArray<OdArray<int>> indices = {{1}};
    // The index lists are matched to the entities by position. Only one list is given for two
    // entities, so the second entity reads back with an empty list.
    stretch->SetEntities(0, {lines[0], lines[1]}, &indices);
    OdArray<OdArray<int>> read;
    EXPECT_EQ(stretch->GetEntities(0, &read), (OdArray<OdDbObjectId>{lines[0], lines[1]}));
    EXPECT_EQ(read, (OdArray<OdArray<int>>{{1}, {}}));
    EXPECT_EQ(stretch->GetCurrentEntities(0), (OdArray<OdDbObjectId>{lines[0], lines[1]}));
    EXPECT_TRUE(stretch->IsValid());
    const std::size_t changes = pendingChanges();
    stretch->SetEntities(0, {lines[0], lines[1]}, &indices);
    EXPECT_EQ(pendingChanges(), changes) << "the same list does not open the action for write";

    // Out of range: empty answers, nothing stored.
    stretch->SetEntities(3, {lines[0]});
    EXPECT_TRUE(stretch->GetEntities(3, &read).isEmpty());
    EXPECT_TRUE(read.isEmpty());
    EXPECT_TRUE(stretch->GetCurrentEntities(3).isEmpty());
    EXPECT_TRUE(stretch->GetElements(3).isEmpty());
    EXPECT_TRUE(stretch->GetSelectionDefinition(3).isEmpty());
    EXPECT_FALSE(stretch->IsRegularSelection(3));

    // Elements are out-connections; ids the graph does not hold and the action itself are left out.
    const int parameterId = parameter->GetElementId();
    const int scaleId = scale->GetElementId();
    // Of the four ids, 77 is not in the graph and the stretch's own id would be a self-link, so
    // both are dropped. The index lists stay paired with the kept ids by position: the parameter
    // keeps {1} and the scale gets an empty list.
    stretch->SetElements(0, {parameterId, 77, stretch->GetElementId(), scaleId}, &indices);
    EXPECT_EQ(stretch->GetElements(0, &read), (OdArray<int>{parameterId, scaleId}));
    EXPECT_EQ(read, (OdArray<OdArray<int>>{{1}, {}}));
    // Setting elements makes an out-connection from the stretch to the scale, and the scale sees
    // the matching in-connection.
    EXPECT_TRUE(stretch->HasConnection(scaleId, false, true));
    EXPECT_TRUE(scale->HasConnection(stretch->GetElementId(), true, false));

    // Replacing the elements disconnects the old ones.
    stretch->SetElements(0, {parameterId});
    EXPECT_FALSE(stretch->HasConnection(scaleId, false, true));
    EXPECT_FALSE(scale->HasConnection(stretch->GetElementId(), true, false));

    // An element leaving the graph leaves the sets; the parameter leaving clears the link.
    stretch->SetElements(0, {parameterId, scaleId});
    // Removing a node from the graph prunes it from every selection set. Removing the parameter
    // also resets the action's parameter link to 0.
    graph->RemoveNode(scaleId);
    EXPECT_EQ(stretch->GetElements(0), (OdArray<int>{parameterId}));
    graph->RemoveNode(parameterId);
    EXPECT_TRUE(stretch->GetElements(0).isEmpty());
    EXPECT_EQ(stretch->GetParameter(), 0);
}

TEST_F(ActionFixture, OnlyTheConnectionToTheParameterOrdersEvaluation)
{
    // The scale is listed as an element of set 0, yet only the link to the parameter is left
    // unsuppressed. Any other id, including one the graph does not hold, counts as suppressed, and
    // no evaluation is requested.
    stretch->SetElements(0, {scale->GetElementId()});
    EXPECT_FALSE(stretch->IsConnectionSuppressed(parameter->GetElementId()));
    EXPECT_TRUE(stretch->IsConnectionSuppressed(scale->GetElementId()));
    EXPECT_TRUE(stretch->IsConnectionSuppressed(99));
    EXPECT_FALSE(stretch->NeedEvaluate());
}

TEST_F(ActionFixture, FramesAreTakenOnlyWhenTheyEncloseAnArea)
{
    using Points = OdArray<OdGePoint3d>;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct
    {
        const char* name;
        Points points;
        bool polygon;
        bool accepted;
        Action::SelectionKind kind;
        unsigned int pointCount;
    } cases[] = {
        {"polygon", {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}, true, true, Action::kSelectionPolygon, 4},
        {"rectangle of three points keeps two", {{0, 0, 0}, {4, 4, 0}, {9, 9, 0}}, false, true, Action::kSelectionRectangle, 2},
        {"one point: no frame", {{1, 1, 0}}, true, true, Action::kSelectionRegular, 0},
        {"polygon of two points", {{0, 0, 0}, {4, 4, 0}}, true, false, Action::kSelectionRegular, 0},
        {"crossing edges", {{0, 0, 0}, {4, 4, 0}, {4, 0, 0}, {0, 4, 0}}, true, false, Action::kSelectionRegular, 0},
        {"points on a line", {{0, 0, 0}, {2, 0, 0}, {4, 0, 0}}, true, false, Action::kSelectionRegular, 0},
        {"rectangle without height", {{0, 1, 0}, {4, 1, 0}}, false, false, Action::kSelectionRegular, 0},
        {"a point that is not finite", {{0, 0, 0}, {4, nan, 0}, {0, 4, 0}}, true, false, Action::kSelectionRegular, 0},
    };
    // Each case first clears set 0 with a null point list, so the expected kind and point count
    // come only from that case's points.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The "one point" case is accepted but stores no frame, so the set stays regular. A
        // rectangle keeps only its first two points, as corners, and is refused when they share a
        // Y value. A polygon needs at least three points that are finite, not all on one line, and
        // without crossing edges.
        ASSERT_TRUE(stretch->SetSelectionDefinition(0, nullptr, false));
        EXPECT_EQ(stretch->SetSelectionDefinition(0, &c.points, c.polygon), c.accepted);
        EXPECT_EQ(stretch->IsPolygonSelection(0), c.kind == Action::kSelectionPolygon);
        EXPECT_EQ(stretch->IsRectangleSelection(0), c.kind == Action::kSelectionRectangle);
        EXPECT_EQ(stretch->IsRegularSelection(0), c.kind == Action::kSelectionRegular);
        EXPECT_EQ(stretch->GetSelectionDefinition(0).size(), c.pointCount);
    }

    // A refused frame leaves the one before; the same frame again does not open for write.
    const Points square = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}};
    const Points bowTie = {{0, 0, 0}, {4, 4, 0}, {4, 0, 0}, {0, 4, 0}};
    ASSERT_TRUE(stretch->SetSelectionDefinition(0, &square, true));
    // The refused bow-tie leaves the square frame in place, and setting the same square again
    // returns true without queuing a change.
    EXPECT_FALSE(stretch->SetSelectionDefinition(0, &bowTie, true));
    EXPECT_EQ(stretch->GetSelectionDefinition(0), square);
    const std::size_t changes = pendingChanges();
    EXPECT_TRUE(stretch->SetSelectionDefinition(0, &square, true));
    EXPECT_EQ(pendingChanges(), changes);

    // A set that is never framed stays regular.
    TwoSetActionPtr twoSets = appendAction<TwoSetAction>(graph, parameter);
    // Set 1 accepts the frame and returns true, but still reports a regular selection, while set 0
    // becomes a polygon. Set 2 is out of range for this action, so it is refused.
    EXPECT_TRUE(twoSets->SetSelectionDefinition(1, &square, true));
    EXPECT_TRUE(twoSets->IsRegularSelection(1));
    EXPECT_TRUE(twoSets->SetSelectionDefinition(0, &square, true));
    EXPECT_TRUE(twoSets->IsPolygonSelection(0));
    EXPECT_FALSE(twoSets->SetSelectionDefinition(2, &square, true));
}

TEST_F(ActionFixture, ValidateParameterChecksTheClassAndOneActionPerParameter)
{
    const OdDbObjectId graphId = drawing.graphId;
    paramtest::PositionParameterPtr other = make<paramtest::PositionParameter>();
    graph->AppendNode(other);
    // The stretch accepts only angle and distance parameters, so the position parameter appended
    // above is rejected with kParameterNotAccepted.
    stretch->acceptable = {paramtest::AngleParameter::desc(), paramtest::DistanceParameter::desc()};
    const int distanceId = parameter->GetElementId();
    const int otherId = other->GetElementId();
    const int missing = 99;
    const struct
    {
        const char* name;
        // Held by reference to the locals above, so each case reads the id from them rather than a
        // copy.
        const int& id;
        bool expected;
        Action::ValidationErrorReason reason;
    } cases[] = {
        {"an accepted class", distanceId, true, Action::kReasonNone},
        {"another class is not", otherId, false, Action::kParameterNotAccepted},
        {"a missing element", missing, false, Action::kReasonNone},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The reason starts as kParameterAlreadyUsed, so each check shows that ValidateParameter
        // overwrites it. A missing element fails yet reports kReasonNone.
        Action::ValidationErrorReason reason = Action::kParameterAlreadyUsed;
        EXPECT_EQ(stretch->ValidateParameter(graphId, c.id, reason), c.expected);
        EXPECT_EQ(reason, c.reason);
    }
    Action::ValidationErrorReason reason = Action::kReasonNone;
    // A null graph id is refused outright.
    EXPECT_FALSE(stretch->ValidateParameter(OdDbObjectId(), distanceId, reason));

    // One action of a kind per parameter: a second one is refused, the first may check its own.
    stretch->oneActionPerParameter = true;
    // The second stretch starts with no parameter link. With oneActionPerParameter on, the
    // distance parameter is already taken by the first stretch, while the first may still validate
    // its own link.
    StretchActionPtr second = appendAction<StretchAction>(graph, nullptr);
    second->acceptable = stretch->acceptable;
    second->oneActionPerParameter = true;
    EXPECT_FALSE(second->ValidateParameter(graphId, distanceId, reason));
    EXPECT_EQ(reason, Action::kParameterAlreadyUsed);
    EXPECT_TRUE(stretch->ValidateParameter(graphId, distanceId, reason));
    EXPECT_EQ(reason, Action::kReasonNone);
}

TEST_F(ActionFixture, FilingPacksTheDistanceTypeIntoTheAngleOffset)
{
    const double twoPi = Oda2PI;
    const struct
    {
        const char* name;
        double angle;
        Action::DistanceType type;
        int major;
        int minor;
        double readAngle;
        Action::DistanceType readType;
    } cases[] = {
        {"an angle beyond a turn", 7.0, Action::kDistanceYOnly, 1, 5, 7.0 - twoPi, Action::kDistanceYOnly},
        {"a negative angle", -0.5, Action::kDistanceXOnly, 1, 5, twoPi - 0.5, Action::kDistanceXOnly},
        // Brought into one turn, these would be a full turn and read back with the next type.
        {"a tiny negative angle", -1e-17, Action::kDistanceBoth, 1, 5, 0.0, Action::kDistanceBoth},
        {"just below a full turn", twoPi - 1e-12, Action::kDistanceXOnly, 1, 5, 0.0, Action::kDistanceXOnly},
        {"format 0.6 files no type", 1.0, Action::kDistanceYOnly, 0, 6, 1.0, Action::kDistanceBoth},
        {"format 0.7 does", 1.0, Action::kDistanceYOnly, 0, 7, 1.0, Action::kDistanceYOnly},
    };
    // The angle is brought into one turn on filing: 7.0 reads back as 7 - 2π, and -0.5 as 2π -
    // 0.5. The multiplier 1.5 always comes back unchanged. Format 0.6 loses the distance type,
    // which reads back as kDistanceBoth, while 0.7 keeps it.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(stretch->SetAngleOffsetAndDistanceMultiplier(1.5, c.angle, c.type));
        const StretchActionPtr back = StretchAction::cast(refiled(stretch, c.major, c.minor));
        ASSERT_FALSE(back.isNull());
        double multiplier = 0;
        double angle = 0;
        Action::DistanceType type = Action::kDistanceBoth;
        back->HasAngleOffsetAndDistanceMultiplier(&multiplier, &angle, &type);
        EXPECT_NEAR(angle, c.readAngle, 1e-12);
        EXPECT_EQ(back->GetCurrentAngleOffset(), angle);
        EXPECT_EQ(type, c.readType);
        EXPECT_EQ(multiplier, 1.5);
    }

    // The packed value itself: read by a format that files no type, it is the angle plus two turns.
    ASSERT_TRUE(stretch->SetAngleOffsetAndDistanceMultiplier(1.0, 7.0, Action::kDistanceYOnly));
    // The proxy is written with no format graph. It is then read by a 0.6 graph, which does not
    // unpack the type, so the stored sum shows up as the angle.
    const CFxCustBlockProxyElementPtr proxy = CFxCustBlockProxyElement::CreateProxyFromElement(stretch, nullptr);
    CFxDbCustBlockGraphPtr old = CFxDbCustBlockGraph::createObject();
    CFxDbCustBlockGraphImpl::GetImpl(old.get())->m_minorVersion = 6;
    CFxDbCustBlockGraphImpl::GetImpl(old.get())->m_majorVersion = 0;
    const StretchActionPtr raw = StretchAction::cast(proxy->CreateElement(old));
    ASSERT_FALSE(raw.isNull());
    double packed = 0;
    raw->HasAngleOffsetAndDistanceMultiplier(nullptr, &packed, nullptr);
    // Worked number: 7.0 brought into one turn is about 0.717. Y only adds two turns (4π), so the
    // packed value is about 13.28.
    EXPECT_NEAR(packed, 7.0 - twoPi + 2 * twoPi, 1e-12);
}

TEST_F(ActionFixture, FilingKeepsTheLinkTheSetsAndTheBaseOffset)
{
    const OdDbObjectId lines[2] = {addLine(drawing.db), addLine(drawing.db)};
    // Two index lists for the two entities. The element list has one id, so only the first list,
    // {0,1}, pairs with it and reads back.
    const OdArray<OdArray<int>> indices = {{0, 1}, {1}};
    stretch->SetEntities(0, {lines[0], lines[1]}, &indices);
    stretch->SetElements(0, {scale->GetElementId()}, &indices);
    // A three-point polygon frame, so the polygon kind and all three points have to survive
    // filing.
    const OdArray<OdGePoint3d> frame = {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}};
    stretch->SetSelectionDefinition(0, &frame, true);

    const StretchActionPtr back = StretchAction::cast(refiled(stretch));
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back->GetParameter(), parameter->GetElementId());
    EXPECT_EQ(back->GetParameterPointIndex(), 1u);
    OdArray<OdArray<int>> read;
    EXPECT_EQ(back->GetEntities(0, &read), (OdArray<OdDbObjectId>{lines[0], lines[1]}));
    EXPECT_EQ(read, indices);
    EXPECT_EQ(back->GetCurrentEntities(0), (OdArray<OdDbObjectId>{lines[0], lines[1]}));
    EXPECT_EQ(back->GetElements(0, &read), (OdArray<int>{scale->GetElementId()}));
    EXPECT_EQ(read, (OdArray<OdArray<int>>{{0, 1}}));
    EXPECT_TRUE(back->IsPolygonSelection(0));
    EXPECT_EQ(back->GetSelectionDefinition(0), frame);

    scale->SetBaseOffset(OdGeVector3d(1, 2, 3), false);
    const ScaleActionPtr scaleBack = ScaleAction::cast(refiled(scale));
    ASSERT_FALSE(scaleBack.isNull());
    OdGeVector3d offset;
    // Relative starts true, so reading false proves the non-relative flag was filed. The current
    // offset also starts equal to the filed one.
    bool relative = true;
    scaleBack->HasBaseOffset(&offset, &relative);
    EXPECT_EQ(offset, OdGeVector3d(1, 2, 3));
    EXPECT_FALSE(relative);
    EXPECT_EQ(scaleBack->GetCurrentBaseOffset(), OdGeVector3d(1, 2, 3));
}

TEST_F(ActionFixture, HostileFiledActionsStayInTheirFiledForm)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const OdDbObjectId line = addLine(drawing.db);
    using Writer = std::function<void(OdDbDwgFiler&)>;
    /// Parameter id 1, point index 0, the packed angle and the multiplier.
    const auto head = [](double packed, double multiplier) {
        return [=](OdDbDwgFiler& filer) {
            filer.wrInt32(1);
            filer.wrInt32(0);
            filer.wrDouble(packed);
            filer.wrDouble(multiplier);
        };
    };
    const struct
    {
        const char* name;
        Writer write;
        bool reads;
    } cases[] = {
        {"a regular action", [&](OdDbDwgFiler& f) { head(0.5, 1.0)(f); f.wrInt32(1); f.wrInt32(1); f.wrSoftPointerId(line); f.wrInt32(0); f.wrInt32(0); f.wrInt32(0); }, true},
        {"a negative set count", [&](OdDbDwgFiler& f) { head(0.5, 1.0)(f); f.wrInt32(-1); }, false},
        {"a negative entity count", [&](OdDbDwgFiler& f) { head(0.5, 1.0)(f); f.wrInt32(1); f.wrInt32(-3); }, false},
        {"a negative index count", [&](OdDbDwgFiler& f) { head(0.5, 1.0)(f); f.wrInt32(1); f.wrInt32(1); f.wrSoftPointerId(line); f.wrInt32(-2); }, false},
        {"a huge set count without data", [&](OdDbDwgFiler& f) { head(0.5, 1.0)(f); f.wrInt32(0x7fffffff); }, false},
        {"a huge index count without data", [&](OdDbDwgFiler& f) { head(0.5, 1.0)(f); f.wrInt32(1); f.wrInt32(0); f.wrInt32(1); f.wrInt32(5); f.wrInt32(0x7fffffff); }, false},
        {"a multiplier that is not a number", [&](OdDbDwgFiler& f) { head(0.5, nan)(f); f.wrInt32(0); }, false},
        {"an unknown distance type", [&](OdDbDwgFiler& f) { head(5 * Oda2PI + 0.5, 1.0)(f); f.wrInt32(0); }, false},
        {"turns beyond 32 bits", [&](OdDbDwgFiler& f) { head(1e300, 1.0)(f); f.wrInt32(0); }, false},
        {"a frame point at infinity", [&](OdDbDwgFiler& f) { head(0.5, 1.0)(f); f.wrInt32(1); f.wrInt32(0); f.wrInt32(0); f.wrInt32(2); f.wrInt32(2); f.wrPoint3d(OdGePoint3d()); f.wrPoint3d(OdGePoint3d(std::numeric_limits<double>::infinity(), 0, 0)); }, false},
        {"an unknown selection kind reads no points", [&](OdDbDwgFiler& f) { head(0.5, 1.0)(f); f.wrInt32(1); f.wrInt32(0); f.wrInt32(0); f.wrInt32(7); }, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A fresh proxy per case, whose filed bytes and soft-pointer ids are then replaced with
        // the hand-written record.
        CFxCustBlockProxyElementPtr proxy = CFxCustBlockProxyElement::CreateProxyFromElement(stretch, nullptr);
        CFxCustBlockProxyElementImpl* data =
            static_cast<CFxCustBlockProxyElementImpl*>(CFxCustBlockElementImpl::GetImpl(proxy.get()));
        OdMemoryStreamPtr stream = OdMemoryStream::createNew();
        OdArray<OdDbObjectId> none;
        // Clears the ids copied from the stretch, so the filer's soft-pointer writes become the
        // only ids the proxy carries.
        data->m_softPointerIds.clear();
        {
            // Ids go to the proxy's arrays, everything else into its bytes.
            OdStaticRxObject<CFxCustBlockElementFiler> filer(stream.get(), none, none, data->m_softPointerIds, none,
                                                             drawing.db.get());
            // The filer is scoped so that it is finished before the stream's bytes are copied into
            // the proxy.
            c.write(filer);
        }
        // The old bytes are dropped first, so the new record is not appended to the stretch's own
        // filed data.
        data->m_data = OdBinaryData();
        for (std::size_t i = 0; i < stream->size(); ++i)
            data->m_data.append(stream->data()[i]);
        const CFxCustBlockElementPtr element = proxy->CreateElement(graph);
        EXPECT_EQ(!element.isNull(), c.reads);
        // Every record that reads has no valid frame, so its set 0 must come back regular.
        if (const StretchActionPtr action = StretchAction::cast(element))
        {
            EXPECT_TRUE(action->IsRegularSelection(0));
        }
    }
}

TEST_F(ActionFixture, PerInsertionValuesCarryTheCurrentOffsetAndEntities)
{
    const OdDbObjectId lines[3] = {addLine(drawing.db), addLine(drawing.db), addLine(drawing.db)};
    stretch->SetEntities(0, {lines[0], lines[1]});
    stretch->SetAngleOffsetAndDistanceMultiplier(1.0, 0.25, Action::kDistanceBoth);
    // Scaling by -1 in 3D reverses handedness like a mirror, so the current angle offset becomes
    // -0.25 while the definition stays 0.25.
    stretch->Transform(OdGeMatrix3d::scaling(-1.0), false);
    ASSERT_EQ(stretch->GetCurrentAngleOffset(), -0.25);

    CFxDbCustBlockGraphInstanceContext withIds(drawing.db, 0);
    const OdResBufPtr saved = stretch->SaveInstance(&withIds);
    // Visible flag, angle, set count, entity count, two ids.
    EXPECT_EQ(FxCustBlockResBuf::Count(saved.get()), 6u);

    StretchActionPtr copy = make<StretchAction>();
    copy->SetAngleOffsetAndDistanceMultiplier(1.0, 0.25, Action::kDistanceBoth);
    // The copy's definition entities are set to the third line, so the test can tell definition
    // entities apart from the loaded current ones.
    copy->SetEntities(0, {lines[2]});
    OdResBufPtr chain = saved;
    ASSERT_TRUE(copy->LoadInstance(chain, &withIds));
    // LoadInstance consumes its part of the chain and advances the pointer, here to the end.
    EXPECT_TRUE(chain.isNull());
    EXPECT_EQ(copy->GetCurrentAngleOffset(), -0.25);
    EXPECT_EQ(copy->GetCurrentEntities(0), (OdArray<OdDbObjectId>{lines[0], lines[1]}));
    EXPECT_EQ(copy->GetEntities(0), (OdArray<OdDbObjectId>{lines[2]})) << "the definition stays";

    // Loaded for an evaluation, the offset starts from its definition.
    CFxDbCustBlockGraphInstanceContext forEvaluate(drawing.db, CFxDbCustBlockGraphInstanceContext::kForEvaluate);
    chain = saved;
    // With kForEvaluate, the loaded current angle is dropped in favour of the 0.25 definition.
    ASSERT_TRUE(copy->LoadInstance(chain, &forEvaluate));
    EXPECT_EQ(copy->GetCurrentAngleOffset(), 0.25);

    // Without object ids (a record for a rebuilt block) only the offset travels.
    CFxDbCustBlockGraphInstanceContext withoutIds(drawing.db, CFxDbCustBlockGraphInstanceContext::kNoObjectIds);
    // Without ids, or with no context at all, only the visible flag and the angle are written. The
    // scale's relative base offset brings its record to four items.
    EXPECT_EQ(FxCustBlockResBuf::Count(stretch->SaveInstance(&withoutIds).get()), 2u);
    EXPECT_EQ(FxCustBlockResBuf::Count(stretch->SaveInstance(nullptr).get()), 2u);
    scale->SetBaseOffset(OdGeVector3d(1, 2, 3), true);
    EXPECT_EQ(FxCustBlockResBuf::Count(scale->SaveInstance(&withoutIds).get()), 4u);

    // Records that do not fit change nothing.
    const auto record = [](std::function<void(OdResBufPtr&)> fill) {
        // Every refused record starts with the visible flag, so each one fails only on what
        // follows it.
        OdResBufPtr chain;
        FxCustBlockResBuf::AppendBool(chain, true);
        fill(chain);
        return chain;
    };
    const struct
    {
        const char* name;
        OdResBufPtr chain;
    } refused[] = {
        {"no angle", record([](OdResBufPtr&) {})},
        {"an angle that is not a number", record([](OdResBufPtr& c) { FxCustBlockResBuf::AppendReal(c, std::nan("")); })},
        {"a text for the set count", record([](OdResBufPtr& c) {
             FxCustBlockResBuf::AppendReal(c, 1.0);
             FxCustBlockResBuf::AppendText(c, L"1");
         })},
        {"another set count", record([](OdResBufPtr& c) {
             FxCustBlockResBuf::AppendReal(c, 1.0);
             // Two sets announced for an action that has one. The last case announces 0x7fffffff
             // entities but supplies a single id.
             FxCustBlockResBuf::AppendInt(c, 2);
         })},
        {"more entities announced than given", record([&](OdResBufPtr& c) {
             FxCustBlockResBuf::AppendReal(c, 1.0);
             FxCustBlockResBuf::AppendInt(c, 1);
             FxCustBlockResBuf::AppendInt(c, 0x7fffffff);
             FxCustBlockResBuf::AppendObjectId(c, lines[2]);
         })},
    };
    for (const auto& r : refused)
    {
        SCOPED_TRACE(r.name);
        chain = r.chain;
        // Each refused load returns false and leaves the current angle and entities exactly as the
        // earlier load set them.
        EXPECT_FALSE(copy->LoadInstance(chain, &withIds));
        EXPECT_EQ(copy->GetCurrentAngleOffset(), 0.25);
        EXPECT_EQ(copy->GetCurrentEntities(0), (OdArray<OdDbObjectId>{lines[0], lines[1]}));
    }
}
