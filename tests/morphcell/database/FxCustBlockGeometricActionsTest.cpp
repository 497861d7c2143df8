// The move, scale, rotate, stretch and polar-stretch actions evaluated through the graph on the
// entities of a block: one table of cases, each a parameter, an action with its modifiers and frame,
// the values set and where the geometry lands; then what no kind may evaluate, a mirrored move, and
// each kind read back from the native format and DXF.
#include "../support/ActionTestSupport.h"

#include "database/FxCustBlockLinearParameter.h"
#include "database/FxCustBlockMoveAction.h"
#include "database/FxCustBlockPointParameter.h"
#include "database/FxCustBlockPolarParameter.h"
#include "database/FxCustBlockPolarStretchAction.h"
#include "database/FxCustBlockProxyElement.h"
#include "database/FxCustBlockRotateAction.h"
#include "database/FxCustBlockRotationParameter.h"
#include "database/FxCustBlockScaleAction.h"
#include "database/FxCustBlockStretchAction.h"
#include "database/FxCustBlockXYParameter.h"

#include "db/OdDbBlockTable.h"
#include "db/OdDbBlockTableRecord.h"
#include "dxf/OdDbDxfFile.h"
#include "entities/OdDbCircle.h"
#include "entities/OdDbLine.h"
#include "ge/OdGePlane.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace graphtest;
using paramtest::degrees;

namespace
{
using Action = CFxCustBlockAction;

// Tests how the geometric actions of a block graph reshape a block's line and circle.
// ActionDrawing creates the block with those two entities and binds the graph to it. build() then
// wires one case into the graph: the parameter with its points, the action with its modifiers and
// entity sets, an optional frame, and finally the parameter's new values. The evaluation test runs
// the graph and compares the landed points within a tolerance. The other tests check refusal
// without a usable parameter, the fixed properties of each kind, mirroring, and rereading from the
// native format and DXF, including byte-identical filed data.
template <class T> OdSmartPtr<T> open(const OdDbObjectId& id, OdDb::OpenMode mode = OdDb::kForRead)
{
    // Opens for read unless told otherwise; ActionDrawing passes kForWrite when it adds the block
    // record and when it appends entities.
    return T::cast(id.openObject(mode));
}

// Each value maps to one parameter class in makeParameter.
enum class ParameterKind
{
    Linear,
    Point,
    XY,
    Polar,
    Rotation,
};

// Each value maps to one action class in makeAction.
enum class ActionKind
{
    Move,
    Scale,
    Rotate,
    Stretch,
    PolarStretch,
};

// Returns a new object for each enumerator. The empty pointer after the switch is reached only for
// a value outside the enumeration.
CFxCustBlockParameterPtr makeParameter(ParameterKind kind)
{
    switch (kind)
    {
    case ParameterKind::Linear: return CFxCustBlockLinearParameter::createObject();
    case ParameterKind::Point: return CFxCustBlockPointParameter::createObject();
    case ParameterKind::XY: return CFxCustBlockXYParameter::createObject();
    case ParameterKind::Polar: return CFxCustBlockPolarParameter::createObject();
    case ParameterKind::Rotation: return CFxCustBlockRotationParameter::createObject();
    }
    return CFxCustBlockParameterPtr();
}

// Returns a new action of the chosen kind; an out-of-range value gives an empty pointer, as in
// makeParameter.
CFxCustBlockActionPtr makeAction(ActionKind kind)
{
    switch (kind)
    {
    case ActionKind::Move: return CFxCustBlockMoveAction::createObject();
    case ActionKind::Scale: return CFxCustBlockScaleAction::createObject();
    case ActionKind::Rotate: return CFxCustBlockRotateAction::createObject();
    case ActionKind::Stretch: return CFxCustBlockStretchAction::createObject();
    case ActionKind::PolarStretch: return CFxCustBlockPolarStretchAction::createObject();
    }
    return CFxCustBlockActionPtr();
}

/// One value of the parameter set to a real.
struct ValueChange
{
    // Index as SetValue numbers the parameter's values. In the cases, 0 is the distance of a
    // linear parameter, 0 and 1 are the X and Y of an XY parameter, 0 and 1 are the length and
    // angle of a polar one, and 1 and 2 are the X and Y of a point parameter.
    unsigned int index;
    double value;
};

struct EvaluationCase
{
    const char* name;
    ParameterKind parameter;
    std::vector<OdGePoint3d> points;
    ActionKind action;
    // Which parameter point drives the action; the rotate case with index 2 shows the rotate
    // action ignores it.
    unsigned int pointIndex;
    std::vector<ValueChange> changes;
    /// Where the line from (0,0) to (10,0) and the centre of the circle at (10,5) land.
    OdGePoint3d lineStart;
    OdGePoint3d lineEnd;
    OdGePoint3d circleCentre;
    // Scales the drag; the first case turns an end moved 3 into a move of 6.
    double multiplier = 1.0;
    double angleOffset = 0.0;
    Action::DistanceType distanceType = Action::kDistanceBoth;
    // Added to the parameter's base point, or used as the base point itself when
    // independentBasePoint is true.
    OdGeVector3d baseOffset = OdGeVector3d();
    bool independentBasePoint = false;
    /// The frame of set 0 (none: regular); a polygon unless it has two corners.
    std::vector<OdGePoint3d> frame = {};
};

// Base and end points of the linear and polar parameters; the end sits on the line's end at
// (10,0), so a changed distance drags, scales or stretches from there.
const std::vector<OdGePoint3d> kAlongX = {{0, 0, 0}, {10, 0, 0}};
/// Base point, base-angle point and angle point of a right angle.
const std::vector<OdGePoint3d> kRightAngle = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}};
/// A pentagon holding the line's end and the whole circle.
const std::vector<OdGePoint3d> kPentagon = {{5, -1, 0}, {15, -1, 0}, {15, 7, 0}, {10, 9, 0}, {5, 7, 0}};
// Two corners, so build marks it as a rectangle rather than a polygon; it holds the line's end and
// the whole circle but not the line's start.
const std::vector<OdGePoint3d> kEndBox = {{5, -1, 0}, {15, 7, 0}};
// Turning the rotation parameter from 90° to 120° rotates by 30°, which takes the line end (10,0)
// to (10*kCos30, 5).
const double kCos30 = std::cos(degrees(30));

// Takes the case by value and returns the changed copy. This lets kCases override defaulted fields
// of a brace-initialised case, and lets the helpers nest, as in withFrame(withModifiers(...)).
EvaluationCase withModifiers(EvaluationCase c, double multiplier, double angle, Action::DistanceType type)
{
    c.multiplier = multiplier;
    c.angleOffset = angle;
    c.distanceType = type;
    return c;
}

// The scale cases trace both modes. A dependent offset (2,0) scales by 1.5 about (2,0), taking the
// start to 2 + (0 - 2) * 1.5 = -1. An independent (5,5) scales about (5,5) itself, taking the
// start to (-2.5, -2.5).
EvaluationCase withBase(EvaluationCase c, const OdGeVector3d& offset, bool independent)
{
    c.baseOffset = offset;
    c.independentBasePoint = independent;
    return c;
}

// A frame with more than two corners is filed as a polygon by build; with exactly two it is a
// rectangle.
EvaluationCase withFrame(EvaluationCase c, const std::vector<OdGePoint3d>& frame)
{
    c.frame = frame;
    return c;
}

// Each entry gives: name, parameter kind, its points, action kind, point index, value changes,
// then the landing of the line's start, the line's end and the circle's centre. Example, the
// quarter-turn move: the point (10,5) is set to X 11. That drag of (1,0), turned by 90°, becomes
// (0,1), so the line lies from (0,1) to (10,1) and the centre is at (10,6).
const EvaluationCase kCases[] = {
    withModifiers({"move: twice the distance the end moved along the line", ParameterKind::Linear, kAlongX,
                   ActionKind::Move, 1, {{0, 13}}, {6, 0, 0}, {16, 0, 0}, {16, 5, 0}},
                  2.0, 0.0, Action::kDistanceBoth),
    withModifiers({"move: a quarter-turn angle offset turns the drag", ParameterKind::Point, {{10, 5, 0}},
                   ActionKind::Move, 0, {{1, 11}}, {0, 1, 0}, {10, 1, 0}, {10, 6, 0}},
                  1.0, degrees(90), Action::kDistanceBoth),
    withModifiers({"move: angle offset and multiplier together", ParameterKind::Point, {{10, 5, 0}},
                   ActionKind::Move, 0, {{2, 7}}, {-1, 0, 0}, {9, 0, 0}, {9, 5, 0}},
                  0.5, degrees(90), Action::kDistanceBoth),
    withModifiers({"move: the Y part only", ParameterKind::XY, {{0, 0, 0}, {10, 5, 0}}, ActionKind::Move, 1,
                   {{0, 13}, {1, 9}}, {0, 4, 0}, {10, 4, 0}, {10, 9, 0}},
                  1.0, 0.0, Action::kDistanceYOnly),

    {"scale: about the parameter's base point", ParameterKind::Linear, kAlongX, ActionKind::Scale, 1, {{0, 15}},
     {0, 0, 0}, {15, 0, 0}, {15, 7.5, 0}},
    withBase({"scale: about the base point moved by the base offset", ParameterKind::Linear, kAlongX,
              ActionKind::Scale, 1, {{0, 15}}, {-1, 0, 0}, {14, 0, 0}, {14, 7.5, 0}},
             {2, 0, 0}, false),
    withBase({"scale: about an independent base point", ParameterKind::Linear, kAlongX, ActionKind::Scale, 1,
              {{0, 15}}, {-2.5, -2.5, 0}, {12.5, -2.5, 0}, {12.5, 5, 0}},
             {5, 5, 0}, true),
    {"scale: to zero length nothing scales", ParameterKind::Linear, kAlongX, ActionKind::Scale, 1, {{0, 0}},
     {0, 0, 0}, {10, 0, 0}, {10, 5, 0}},
    {"scale: by the polar arm's length", ParameterKind::Polar, kAlongX, ActionKind::Scale, 1, {{0, 5}},
     {0, 0, 0}, {5, 0, 0}, {5, 2.5, 0}},

    {"rotate: by the turn of the angle point about the base point", ParameterKind::Rotation, kRightAngle,
     ActionKind::Rotate, 0, {{0, degrees(120)}}, {0, 0, 0}, {10 * kCos30, 5, 0},
     {10 * kCos30 - 2.5, 5 + 5 * kCos30, 0}},
    {"rotate: the point index changes nothing", ParameterKind::Rotation, kRightAngle, ActionKind::Rotate, 2,
     {{0, degrees(120)}}, {0, 0, 0}, {10 * kCos30, 5, 0}, {10 * kCos30 - 2.5, 5 + 5 * kCos30, 0}},
    withBase({"rotate: about the base point moved by the base offset", ParameterKind::Rotation, kRightAngle,
              ActionKind::Rotate, 0, {{0, degrees(120)}}, {5 - 5 * kCos30, -2.5, 0}, {5 + 5 * kCos30, 2.5, 0},
              {5 + 5 * kCos30 - 2.5, 2.5 + 5 * kCos30, 0}},
             {5, 0, 0}, false),
    withBase({"rotate: back by a quarter turn about an independent base point", ParameterKind::Rotation,
              kRightAngle, ActionKind::Rotate, 0, {{0, 0}}, {-10, 10, 0}, {-10, 0, 0}, {-5, 0, 0}},
             {0, 10, 0}, true),

    withFrame({"stretch: a polygon frame moves the crossing line's inside end only", ParameterKind::Linear, kAlongX,
               ActionKind::Stretch, 1, {{0, 13}}, {0, 0, 0}, {13, 0, 0}, {13, 5, 0}},
              kPentagon),
    withFrame(withModifiers({"stretch: the X part of the drag only", ParameterKind::XY, {{0, 0, 0}, {10, 5, 0}},
                             ActionKind::Stretch, 1, {{0, 13}, {1, 9}}, {0, 0, 0}, {13, 0, 0}, {13, 5, 0}},
                            1.0, 0.0, Action::kDistanceXOnly),
              kEndBox),
    withFrame(withModifiers({"stretch: a rectangle frame and the Y part", ParameterKind::XY, {{0, 0, 0}, {10, 5, 0}},
                             ActionKind::Stretch, 1, {{0, 13}, {1, 9}}, {0, 0, 0}, {10, 4, 0}, {10, 9, 0}},
                            1.0, 0.0, Action::kDistanceYOnly),
              kEndBox),

    // Set 0 holds the line framed at its end, set 1 the circle.
    withFrame({"polar stretch: turning turns both sets whole", ParameterKind::Polar, kAlongX, ActionKind::PolarStretch,
               1, {{1, degrees(90)}}, {0, 0, 0}, {0, 10, 0}, {-5, 10, 0}},
              {{5, -2, 0}, {15, 2, 0}}),
    withFrame({"polar stretch: lengthening stretches set 0 only", ParameterKind::Polar, kAlongX,
               ActionKind::PolarStretch, 1, {{0, 15}}, {0, 0, 0}, {15, 0, 0}, {10, 5, 0}},
              {{5, -2, 0}, {15, 2, 0}}),
    withFrame(withModifiers({"polar stretch: the multiplier scales the change of length", ParameterKind::Polar,
                             kAlongX, ActionKind::PolarStretch, 1, {{0, 15}}, {0, 0, 0}, {20, 0, 0}, {10, 5, 0}},
                            2.0, 0.0, Action::kDistanceBoth),
              {{5, -2, 0}, {15, 2, 0}}),
    withFrame({"polar stretch: turning and lengthening at once", ParameterKind::Polar, kAlongX,
               ActionKind::PolarStretch, 1, {{0, 15}, {1, degrees(90)}}, {0, 0, 0}, {0, 15, 0}, {-5, 10, 0}},
              {{5, -2, 0}, {15, 2, 0}}),
    // The end (10,0) of an arm from (0,-10) lengthened to (15,5) with the X part only goes to (15,0):
    // the turn to the new arm (15,10) and the stretch along it land it there.
    withFrame(withModifiers({"polar stretch: the X part only lands on the new arm", ParameterKind::Polar,
                             {{0, -10, 0}, {10, 0, 0}}, ActionKind::PolarStretch, 1, {{0, 15 * std::sqrt(2.0)}},
                             {1.9611613513818404, -0.19419324309079933, 0}, {15, 0, 0},
                             {12.747548783981962, 2.747548783981962, 0}},
                            1.0, 0.0, Action::kDistanceXOnly),
              {{5, -2, 0}, {15, 2, 0}}),
};

/// A block "PART" with the line and the circle, and a graph for it.
struct ActionDrawing : Drawing
{
    // Classes are registered before any object is made. The line runs from the default start at
    // the origin to (10,0), and the circle has radius 1 at (10,5); every expected point in kCases
    // refers to these. The graph is bound to the block so that evaluation keyed by blockId finds
    // it.
    ActionDrawing()
    {
        actiontest::registerActionClasses();
        OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::createObject();
        record->setName(L"PART");
        blockId = open<OdDbBlockTable>(db->getBlockTableId(), OdDb::kForWrite)->add(record);
        OdDbLinePtr line = OdDbLine::createObject();
        line->setEndPoint({10, 0, 0});
        lineId = append(line);
        OdDbCirclePtr circle = OdDbCircle::createObject();
        circle->setCenter({10, 5, 0});
        circle->setRadius(1);
        circleId = append(circle);
        graph()->SetBlockDefinitionId(blockId);
    }

    // Opens the block record for write on each call; the temporary pointer closes it again at the
    // end of the statement.
    OdDbObjectId append(const OdDbEntityPtr& entity)
    {
        return open<OdDbBlockTableRecord>(blockId, OdDb::kForWrite)->appendOdDbEntity(entity);
    }

    /// The case's parameter and action in the graph, the action's sets holding the line and the
    /// circle (the polar stretch keeps the circle in its second set).
    CFxCustBlockActionPtr build(const EvaluationCase& c) const
    {
        // Each call appends a new parameter and a new action; every test builds once per fresh
        // drawing, so no earlier nodes interfere.
        CFxDbCustBlockGraphPtr g = graph();
        const CFxCustBlockParameterPtr parameter = makeParameter(c.parameter);
        g->AppendNode(parameter);
        // One point for a point parameter, two for linear, XY and polar, three for rotation: base,
        // base-angle and angle point.
        for (unsigned int i = 0; i < c.points.size(); ++i)
            parameter->SetDefinedPosition(i, c.points[i]);
        const CFxCustBlockActionPtr action = makeAction(c.action);
        g->AppendNode(action);
        // The action follows the parameter by element id, which is read after the parameter has
        // been appended.
        action->SetParameter(parameter->GetElementId());
        action->SetParameterPointIndex(c.pointIndex);
        // Argument order is multiplier, then angle offset, then which distance parts count.
        action->SetAngleOffsetAndDistanceMultiplier(c.multiplier, c.angleOffset, c.distanceType);
        // The second argument is true for an offset from the parameter's base point and false for
        // an absolute base point.
        action->SetBaseOffset(c.baseOffset, !c.independentBasePoint);
        // Only the polar stretch uses two sets: set 1 holds the circle, which turns with the arm
        // but is never stretched, as the lengthening case leaves it at (10,5).
        if (c.action == ActionKind::PolarStretch)
        {
            action->SetEntities(0, {lineId});
            action->SetEntities(1, {circleId});
        }
        else
            action->SetEntities(0, {lineId, circleId});
        // Sets the frame first, then recomputes the sets from it, so set membership follows the
        // frame. The line's start lies outside every frame used and stays put, while its end
        // moves.
        if (!c.frame.empty())
        {
            OdArray<OdGePoint3d> frame;
            for (const OdGePoint3d& point : c.frame)
                frame.append(point);
            EXPECT_TRUE(action->SetSelectionDefinition(0, &frame, c.frame.size() > 2));
            action->RecalculateSelectionSetByDefinition(action->GetRequiredSelectionSetCount(), OdGeVector3d());
        }
        // Values change only after everything is wired, so the next Evaluate sees a parameter that
        // differs from its definition. A refused value fails the case here.
        for (const ValueChange& change : c.changes)
            EXPECT_TRUE(parameter->SetValue(change.index, OdResBuf::newRb(OdResBuf::kRtDouble, change.value)));
        return action;
    }

    // The block "PART"; it also keys Evaluate and every evaluation context.
    OdDbObjectId blockId;
    OdDbObjectId lineId;
    OdDbObjectId circleId;
};

/// The bytes element files in graph (its ids as handles).
std::vector<OdUInt8> filedBytes(const CFxCustBlockElementPtr& element, const CFxDbCustBlockGraph* graph)
{
    // The proxy holds the element as filed in this graph. Comparing these bytes between an
    // original and a reread action checks every filed field at once.
    const CFxCustBlockProxyElementPtr proxy = CFxCustBlockProxyElement::CreateProxyFromElement(element, graph);
    const auto& data = proxy->GetData();
    return std::vector<OdUInt8>(data.begin(), data.end());
}

void expectNear(const OdGePoint3d& actual, const OdGePoint3d& expected, const char* what)
{
    // A tolerance of 1e-9 absorbs rounding in the trigonometric cases; the message prints both
    // points for the failing case named by SCOPED_TRACE.
    EXPECT_TRUE(actual.isEqualTo(expected, OdGeTol(1e-9)))
        << what << ": (" << actual.x << ", " << actual.y << ", " << actual.z << ") instead of (" << expected.x
        << ", " << expected.y << ", " << expected.z << ")";
}
} // namespace

// Checks each case in kCases by evaluating the whole graph. In the last polar stretch case, the
// line's start lies outside the frame and only turns about (0,-10) with the arm, which explains
// its non-round landing.
TEST(GeometricActions, EvaluationMovesTheGeometryAsTheParameterChanged)
{
    for (const EvaluationCase& c : kCases)
    {
        SCOPED_TRACE(c.name);
        // A fresh drawing per case keeps the graphs and entities of different cases apart.
        ActionDrawing drawing;
        drawing.build(c);
        EXPECT_TRUE(drawing.graph()->Evaluate(drawing.blockId, false, false));
        const OdDbLinePtr line = open<OdDbLine>(drawing.lineId);
        expectNear(line->startPoint(), c.lineStart, "line start");
        expectNear(line->endPoint(), c.lineEnd, "line end");
        expectNear(open<OdDbCircle>(drawing.circleId)->center(), c.circleCentre, "circle centre");
    }
}

// Each case either leaves the action unlinked, links a parameter kind the action does not accept,
// or picks a point index the polar parameter lacks. Evaluation must fail every time.
TEST(GeometricActions, NoKindEvaluatesWithoutAParameterItFollows)
{
    const struct
    {
        const char* name;
        ActionKind action;
        ParameterKind parameter;
        bool connected;
        unsigned int pointIndex;
    } cases[] = {
        {"move without parameter", ActionKind::Move, ParameterKind::Point, false, 0},
        {"scale without parameter", ActionKind::Scale, ParameterKind::Linear, false, 1},
        {"stretch without parameter", ActionKind::Stretch, ParameterKind::Linear, false, 1},
        {"rotate following a linear parameter", ActionKind::Rotate, ParameterKind::Linear, true, 0},
        {"polar stretch following a linear parameter", ActionKind::PolarStretch, ParameterKind::Linear, true, 1},
        {"polar stretch through point 2", ActionKind::PolarStretch, ParameterKind::Polar, true, 2},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ActionDrawing drawing;
        CFxDbCustBlockGraphPtr g = drawing.graph();
        const CFxCustBlockParameterPtr parameter = makeParameter(c.parameter);
        g->AppendNode(parameter);
        // Both points are set for every kind, including the single-point parameter, so the only
        // thing that differs between cases is the link or the index.
        parameter->SetDefinedPosition(0, OdGePoint3d::kOrigin);
        parameter->SetDefinedPosition(1, OdGePoint3d(10, 0, 0));
        const CFxCustBlockActionPtr action = makeAction(c.action);
        g->AppendNode(action);
        if (c.connected)
            action->SetParameter(parameter->GetElementId());
        action->SetParameterPointIndex(c.pointIndex);
        action->SetEntities(0, {drawing.lineId});
        CFxDbCustBlockGraphEvaluationContext context(drawing.blockId, 0);
        EXPECT_FALSE(action->Evaluate(&context));
        // Exact equality: a refused evaluation must leave the line's end untouched.
        EXPECT_EQ(open<OdDbLine>(drawing.lineId)->endPoint(), OdGePoint3d(10, 0, 0));
    }
}

// Checks what each kind reports without a graph: base name, set count, modifier kind, default
// point index and whether it can be changed, which sets need a frame, the accepted parameter
// classes in order, and creation by class name.
TEST(GeometricActions, EachKindStatesItsSetsModifiersAndParameters)
{
    const struct
    {
        ActionKind kind;
        const wchar_t* baseName;
        unsigned int sets;
        Action::ModifierKind modifiers;
        unsigned int pointIndex;
        bool readOnlyIndex;
        bool hasIndex;
        std::vector<bool> framed;
        std::vector<const wchar_t*> parameters;
    } cases[] = {
        {ActionKind::Move, L"Move", 1, Action::kAngleOffsetAndDistanceMultiplier, 0, false, true, {false},
         {L"CFxCustBlockPointParameter", L"CFxCustBlockLinearParameter", L"CFxCustBlockPolarParameter",
          L"CFxCustBlockXYParameter"}},
        {ActionKind::Scale, L"Scale", 1, Action::kBaseOffset, 1, true, false, {false},
         {L"CFxCustBlockLinearParameter", L"CFxCustBlockPolarParameter", L"CFxCustBlockXYParameter"}},
        {ActionKind::Rotate, L"Rotate", 1, Action::kBaseOffset, 0, false, true, {false},
         {L"CFxCustBlockRotationParameter"}},
        {ActionKind::Stretch, L"Stretch", 1, Action::kAngleOffsetAndDistanceMultiplier, 0, false, true, {true},
         {L"CFxCustBlockPointParameter", L"CFxCustBlockLinearParameter", L"CFxCustBlockPolarParameter",
          L"CFxCustBlockXYParameter"}},
        {ActionKind::PolarStretch, L"PolarStretch", 2, Action::kAngleOffsetAndDistanceMultiplier, 0, false, true,
         {true, false}, {L"CFxCustBlockPolarParameter"}},
    };
    actiontest::registerActionClasses();
    for (const auto& c : cases)
    {
        const CFxCustBlockActionPtr action = makeAction(c.kind);
        SCOPED_TRACE(action->isA()->name().toUtf8());
        EXPECT_EQ(action->GetBaseName(), OdString(c.baseName));
        EXPECT_EQ(action->GetRequiredSelectionSetCount(), c.sets);
        EXPECT_EQ(action->GetModifierKind(), c.modifiers);
        EXPECT_EQ(action->GetParameterPointIndex(), c.pointIndex);
        // Scale keeps index 1 because its index is read-only; the other kinds take 3.
        action->SetParameterPointIndex(3);
        EXPECT_EQ(action->GetParameterPointIndex(), c.readOnlyIndex ? c.pointIndex : 3u);
        EXPECT_EQ(action->HasParameterPointIndex(), c.hasIndex);
        // The polar stretch needs a frame for set 0 only; set 1 takes its entities without one.
        for (unsigned int i = 0; i < c.framed.size(); ++i)
            EXPECT_EQ(action->IsAreaRequired(i), c.framed[i]) << "set " << i;
        std::vector<OdString> names;
        for (OdRxClass* parameter : action->GetAcceptableParameters())
            names.push_back(parameter->name());
        EXPECT_EQ(names, std::vector<OdString>(c.parameters.begin(), c.parameters.end()));
        EXPECT_FALSE(action->IsOneActionPerParameter());
        EXPECT_FALSE(odrxGetClass(action->isA()->name())->create().isNull()) << "creatable by name";
    }
}

TEST(GeometricActions, AMirroredMoveNegatesItsCurrentAngleOffsetOnly)
{
    ActionDrawing drawing;
    const CFxDbCustBlockGraphPtr graph = drawing.graph();
    const EvaluationCase quarterTurn = withModifiers(
        {"", ParameterKind::Point, {{10, 5, 0}}, ActionKind::Move, 0, {{1, 11}}, {}, {}, {}}, 1.0, degrees(90),
        Action::kDistanceBoth);
    const CFxCustBlockActionPtr move = drawing.build(quarterTurn);
    // Mirrors across the plane through the origin with normal X, so x becomes -x.
    ASSERT_TRUE(move->Transform(OdGeMatrix3d::mirroring(OdGePlane(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis)), false));
    // Only the current offset flips sign; the definition read next keeps 90°.
    EXPECT_DOUBLE_EQ(move->GetCurrentAngleOffset(), -degrees(90));
    double definition = 0;
    move->HasAngleOffsetAndDistanceMultiplier(nullptr, &definition, nullptr);
    EXPECT_DOUBLE_EQ(definition, degrees(90));

    // Evaluated as the mirror left it, the drag (1,0) turns the other way.
    CFxDbCustBlockGraphEvaluationContext context(drawing.blockId, 0);
    ASSERT_TRUE(move->Evaluate(&context));
    // With -90°, the drag (1,0) becomes (0,-1), taking the end from (10,0) to (10,-1).
    expectNear(open<OdDbLine>(drawing.lineId)->endPoint(), {10, -1, 0}, "line end");
    // Reset restores the current offset from the definition's 90°.
    ASSERT_TRUE(move->Reset(&context));
    EXPECT_DOUBLE_EQ(move->GetCurrentAngleOffset(), degrees(90));
    // A rotation is no mirror.
    ASSERT_TRUE(move->Transform(OdGeMatrix3d::rotation(1.0, OdGeVector3d::kZAxis), false));
    EXPECT_DOUBLE_EQ(move->GetCurrentAngleOffset(), degrees(90));
}

// Both copies must keep the action's class, filed bytes, set 0 elements, frame and current
// modifiers. The kinds without a frame in the table file an empty frame, which must also come back
// empty.
TEST(GeometricActions, NativeAndDxfFilesBringEachKindBackWithItsFields)
{
    // Each kind with everything it files set off its defaults: a frame where the kind has one, an
    // element in set 0, and the modifiers of the kind.
    const EvaluationCase cases[] = {
        withModifiers({"move", ParameterKind::Point, {{10, 5, 0}}, ActionKind::Move, 0, {}, {}, {}, {}}, 2.0,
                      degrees(30), Action::kDistanceYOnly),
        withBase({"scale", ParameterKind::Linear, kAlongX, ActionKind::Scale, 1, {}, {}, {}, {}}, {5, 5, 0}, true),
        withBase({"rotate", ParameterKind::Rotation, kRightAngle, ActionKind::Rotate, 0, {}, {}, {}, {}}, {1, 2, 0},
                 false),
        withFrame(withModifiers({"stretch", ParameterKind::XY, {{0, 0, 0}, {10, 5, 0}}, ActionKind::Stretch, 1, {},
                                 {}, {}, {}},
                                0.5, degrees(200), Action::kDistanceXOnly),
                  kPentagon),
        withFrame(withModifiers({"polar stretch", ParameterKind::Polar, kAlongX, ActionKind::PolarStretch, 1, {}, {},
                                 {}, {}},
                                1.5, degrees(10), Action::kDistanceBoth),
                  kEndBox),
    };
    for (const EvaluationCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        ActionDrawing drawing;
        CFxDbCustBlockGraphPtr graph = drawing.graph();
        const CFxCustBlockActionPtr action = drawing.build(c);
        // Puts the linked parameter into set 0 as an element, so the element list is filed
        // non-empty.
        action->SetElements(0, {action->GetParameter()});
        // All expected values are read before the graph is released, since `action` is not used
        // after that.
        const int id = action->GetElementId();
        const std::vector<OdUInt8> filed = filedBytes(action, graph);
        OdRxClass* const kind = action->isA();
        const OdArray<int> elements = action->GetElements(0);
        const OdArray<OdGePoint3d> frame = action->GetSelectionDefinition(0);
        const double angleOffset = action->GetCurrentAngleOffset();
        const OdGeVector3d baseOffset = action->GetCurrentBaseOffset();
        // Releases the graph before the database is written, so no graph object stays open during
        // the write.
        graph.release();

        std::string text;
        ASSERT_EQ(OdDbDxfFile::write(drawing.db, text), eOk);
        OdDbDatabasePtr fromDxf;
        OdDbDrawingMessages messages;
        ASSERT_EQ(OdDbDxfFile::read(text, fromDxf, messages), eOk);
        EXPECT_TRUE(messages.empty());
        // Checks the native save and reload and the DXF reread the same way.
        const OdDbDatabasePtr copies[] = {reloaded(savedBytes(drawing.db)), fromDxf};
        for (const OdDbDatabasePtr& copy : copies)
        {
            ASSERT_FALSE(copy.isNull());
            // The copy's graph is found by the original's handle, and the action by its element
            // id, so both must survive filing.
            const CFxDbCustBlockGraphPtr back =
                CFxDbCustBlockGraph::cast(copy->getOdDbObjectId(drawing.graphId.getHandle()).openObject());
            ASSERT_FALSE(back.isNull());
            const CFxCustBlockActionPtr read = CFxCustBlockAction::cast(back->GetNode(id));
            ASSERT_FALSE(read.isNull());
            EXPECT_EQ(read->isA(), kind);
            EXPECT_EQ(filedBytes(read, back), filed);
            EXPECT_EQ(read->GetElements(0), elements);
            EXPECT_EQ(read->GetSelectionDefinition(0), frame);
            // The angle is compared within 1e-12; every other field must match exactly.
            EXPECT_NEAR(read->GetCurrentAngleOffset(), angleOffset, 1e-12);
            EXPECT_EQ(read->GetCurrentBaseOffset(), baseOffset);
        }
    }
}
