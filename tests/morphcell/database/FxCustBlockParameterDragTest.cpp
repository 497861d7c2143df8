// Dragging the grips of the geometric parameters (linear, point, XY, polar, rotation) through a
// graph evaluation: one table of cases, each with its start, the drag target, the value set, the
// value that results and where the key point lands; and drags and values no kind may take.
#include "../support/ActionTestSupport.h"

#include "database/FxCustBlockLinearGrip.h"
#include "database/FxCustBlockLinearParameter.h"
#include "database/FxCustBlockPointParameter.h"
#include "database/FxCustBlockPolarGrip.h"
#include "database/FxCustBlockPolarParameter.h"
#include "database/FxCustBlockRotationGrip.h"
#include "database/FxCustBlockRotationParameter.h"
#include "database/FxCustBlockXYGrip.h"
#include "database/FxCustBlockXYParameter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

using namespace graphtest;
using namespace paramtest;

namespace
{
// LinearMiddle is the same linear parameter class as Linear, with its base position set to kMiddle
// in makeParameter.
enum class Kind
{
    Linear,
    LinearMiddle,
    Point,
    XY,
    Polar,
    Rotation,
};

// Gives the text used in SCOPED_TRACE; "?" only for a value outside the enumerators.
const char* nameOf(Kind kind)
{
    switch (kind)
    {
    case Kind::Linear: return "linear";
    case Kind::LinearMiddle: return "linear about its middle";
    case Kind::Point: return "point";
    case Kind::XY: return "XY";
    case Kind::Polar: return "polar";
    case Kind::Rotation: return "rotation";
    }
    return "?";
}

/// The value set of one value description.
struct ValueSet
{
    // Index of the value description the set is applied to; any member left empty leaves that part
    // of the set untouched.
    unsigned int info = 0;
    std::optional<double> increment;
    std::optional<double> minimum;
    std::optional<double> maximum;
    std::vector<double> list;
};

// A point in the XY plane at the given radius, with the angle in radians counted counter-clockwise
// from the X axis.
OdGePoint3d onCircle(double radius, double angle)
{
    return {radius * std::cos(angle), radius * std::sin(angle), 0.0};
}

/// A parameter of kind defined through points (in point order), with a grip on every point and an
/// action following it, in the graph of drawing.
CFxCustBlockParameterPtr makeParameter(CFxDbCustBlockGraph* graph, Kind kind, const std::vector<OdGePoint3d>& points)
{
    // The parameter is appended to the graph before any position is set, and points beyond those
    // given keep whatever the class derives for them.
    CFxCustBlockParameterPtr parameter;
    switch (kind)
    {
    case Kind::Linear:
    case Kind::LinearMiddle: {
        CFxCustBlockLinearParameterPtr linear = CFxCustBlockLinearParameter::createObject();
        if (kind == Kind::LinearMiddle)
            linear->SetBasePosition(CFxCustBlockLinearParameter::kMiddle);
        parameter = linear;
        break;
    }
    case Kind::Point: parameter = CFxCustBlockPointParameter::createObject(); break;
    case Kind::XY: parameter = CFxCustBlockXYParameter::createObject(); break;
    case Kind::Polar: parameter = CFxCustBlockPolarParameter::createObject(); break;
    case Kind::Rotation: parameter = CFxCustBlockRotationParameter::createObject(); break;
    }
    graph->AppendNode(parameter);
    for (unsigned int i = 0; i < points.size(); ++i)
        parameter->SetDefinedPosition(i, points[i]);
    // The grip loop runs over GetPointCount, not over the given points: an XY parameter defined by
    // two points still gets a grip on its index 2 point, which the corner case drags.
    for (unsigned int i = 0; i < parameter->GetPointCount(); ++i)
    {
        CFxCustBlockGripPtr grip;
        switch (kind)
        {
        case Kind::Polar: grip = CFxCustBlockPolarGrip::createObject(); break;
        case Kind::Rotation: grip = CFxCustBlockRotationGrip::createObject(); break;
        case Kind::Point:
        case Kind::XY: grip = CFxCustBlockXYGrip::createObject(); break;
        default: grip = CFxCustBlockLinearGrip::createObject(); break;
        }
        graph->AppendNode(grip);
        grip->SetDefindedPosition(parameter->GetDefinedPosition(i));
        parameter->SetGrip(i, grip->GetElementId());
    }
    // The stretch action is attached to point 0 with followParameter set, so each drag also
    // reaches an action node during Evaluate.
    actiontest::appendAction<actiontest::StretchAction>(graph, parameter, 0)->followParameter = true;
    return parameter;
}

// Applies the list first, then increment, minimum and maximum; a failed ASSERT_NE only returns
// from this helper, and the calling loop goes on.
void applyValueSet(CFxCustBlockParameter* parameter, const ValueSet& set)
{
    CFxCustBlockParameterValueInfo* info = parameter->GetValueInfoForModify(set.info);
    ASSERT_NE(info, nullptr);
    if (!set.list.empty())
    {
        OdArray<double> list;
        for (double entry : set.list)
            list.append(entry);
        info->SetList(list, parameter);
    }
    if (set.increment)
        info->SetIncrement(*set.increment, parameter);
    if (set.minimum)
        info->SetMinimum(*set.minimum, parameter);
    if (set.maximum)
        info->SetMaximum(&*set.maximum, parameter);
}

/// The grip of point index dragged to target and the graph evaluated.
void drag(CFxDbCustBlockGraph* graph, CFxCustBlockParameter* parameter, unsigned int index, const OdGePoint3d& target)
{
    // The grip is found through the parameter's grip id for that point; a failed ASSERT_FALSE
    // returns from drag alone, so the caller still checks the unchanged parameter.
    CFxCustBlockGripPtr grip = CFxCustBlockGrip::cast(graph->GetNode(parameter->GetGrip(index)));
    ASSERT_FALSE(grip.isNull());
    grip->SetUpdatedPosition(target);
    graph->Evaluate(OdDbObjectId(), false, false);
}

// Yields NaN when the parameter gives no value at that index, so EXPECT_NEAR fails instead of
// dereferencing a null buffer.
double valueOf(CFxCustBlockParameter* parameter, unsigned int index)
{
    const OdResBufPtr value = parameter->GetValue(index);
    return value.isNull() ? std::numeric_limits<double>::quiet_NaN() : value->getDouble();
}

// One row of the drag table: the grip is a point index, the value set is applied before the drag,
// and expected is compared within 1e-9.
struct DragCase
{
    const char* name;
    Kind kind;
    std::vector<OdGePoint3d> start;
    unsigned int grip;
    OdGePoint3d target;
    ValueSet valueSet;
    /// The value read afterwards and the key point whose place is checked.
    unsigned int value;
    double expected;
    unsigned int keyPoint;
    OdGePoint3d expectedPoint;
};

// Angles in the table are in radians; kDegree converts whole degrees.
const double kDegree = kPi / 180.0;
const std::vector<OdGePoint3d> kLine = {{0, 0, 0}, {10, 0, 0}};
// Base and end of an XY parameter; its index 2 point, the corner, is derived from them rather than
// given.
const std::vector<OdGePoint3d> kRectangle = {{0, 0, 0}, {10, 5, 0}};
/// Base point, base-angle point at 30 degrees and angle point at 90 degrees: the value is 60 degrees.
const std::vector<OdGePoint3d> kArms = {{0, 0, 0}, onCircle(10, 30 * kDegree), {0, 10, 0}};

const DragCase kDragCases[] = {
    {"along the line", Kind::Linear, kLine, 1, {14, 0, 0}, {}, 0, 14, 1, {14, 0, 0}},
    {"across the line: no change", Kind::Linear, kLine, 1, {10, 5, 0}, {}, 0, 10, 1, {10, 0, 0}},
    {"past the start: refused", Kind::Linear, kLine, 1, {-5, 0, 0}, {}, 0, 10, 1, {10, 0, 0}},
    {"shortening on its side", Kind::Linear, kLine, 1, {3, 2, 0}, {}, 0, 3, 1, {3, 0, 0}},
    {"to a step of the increment", Kind::Linear, kLine, 1, {13.1, 0, 0}, {0, 2.0, 4.0, 20.0, {}}, 0, 14, 1, {14, 0, 0}},
    {"past the maximum", Kind::Linear, kLine, 1, {27, 0, 0}, {0, 2.0, 4.0, 20.0, {}}, 0, 20, 1, {20, 0, 0}},
    {"below the minimum", Kind::Linear, kLine, 1, {1, 0, 0}, {0, 2.0, 4.0, 20.0, {}}, 0, 4, 1, {4, 0, 0}},
    {"to a listed value", Kind::Linear, kLine, 1, {15, 0, 0}, {0, {}, {}, {}, {12, 16}}, 0, 16, 1, {16, 0, 0}},
    {"the start grip moves the start", Kind::Linear, kLine, 0, {-3, 0, 0}, {}, 0, 13, 0, {-3, 0, 0}},
    {"both ends about the middle", Kind::LinearMiddle, kLine, 1, {15, 0, 0}, {}, 0, 20, 0, {-5, 0, 0}},
    {"about the middle, snapped", Kind::LinearMiddle, kLine, 1, {12.4, 0, 0}, {0, 4.0, {}, {}, {}}, 0, 14, 1, {12, 0, 0}},

    {"exactly, without snapping", Kind::Point, {{5, 5, 0}}, 0, {7.3, 1.2, 0}, {1, 10.0, {}, {}, {}}, 1, 7.3, 0, {7.3, 1.2, 0}},

    {"end point", Kind::XY, kRectangle, 1, {12, 8, 0}, {}, 0, 12, 1, {12, 8, 0}},
    {"corner 2 moves the base's Y and the end's X", Kind::XY, kRectangle, 2, {13, 4, 0}, {}, 1, 1, 0, {0, 4, 0}},
    {"across the base in X: refused", Kind::XY, kRectangle, 1, {-4, 5, 0}, {}, 0, 10, 1, {10, 5, 0}},
    {"X snaps with its own set", Kind::XY, kRectangle, 1, {13, 7.3, 0}, {0, 4.0, {}, {}, {}}, 0, 14, 1, {14, 7.3, 0}},
    {"Y stays free of the X set", Kind::XY, kRectangle, 1, {13, 7.3, 0}, {0, 4.0, {}, {}, {}}, 1, 7.3, 1, {14, 7.3, 0}},
    {"Y snaps with its own set", Kind::XY, kRectangle, 1, {13, 7.3, 0}, {1, 4.0, {}, {}, {}}, 1, 9, 1, {13, 9, 0}},
    {"the opposite corner stays", Kind::XY, kRectangle, 0, {-3.2, 0, 0}, {0, 4.0, {}, {}, {}}, 0, 14, 0, {-4, 0, 0}},

    {"a quarter turn", Kind::Polar, kLine, 1, {0, 10, 0}, {}, 1, 90 * kDegree, 1, {0, 10, 0}},
    {"longer", Kind::Polar, kLine, 1, {15, 0, 0}, {}, 0, 15, 1, {15, 0, 0}},
    {"the angle to a listed one", Kind::Polar, kLine, 1, {3, 9, 0}, {1, {}, {}, {}, {0.0, 90 * kDegree}}, 1,
     90 * kDegree, 1, {0, std::hypot(3.0, 9.0), 0}},
    {"the angle listed, the length free", Kind::Polar, kLine, 1, {3, 9, 0}, {1, {}, {}, {}, {0.0, 90 * kDegree}}, 0,
     std::hypot(3.0, 9.0), 1, {0, std::hypot(3.0, 9.0), 0}},
    {"across the zero angle", Kind::Polar, {{0, 0, 0}, onCircle(10, 350 * kDegree)}, 1, onCircle(10, 10 * kDegree),
     {}, 1, 10 * kDegree, 1, onCircle(10, 10 * kDegree)},
    {"snapped back across the zero angle", Kind::Polar, {{0, 0, 0}, onCircle(10, 340 * kDegree)}, 1,
     onCircle(10, 2 * kDegree), {1, {}, {}, {}, {350 * kDegree, 20 * kDegree}}, 1, 350 * kDegree, 1,
     onCircle(10, 350 * kDegree)},
    {"length across the zero angle", Kind::Polar, {{0, 0, 0}, onCircle(10, 350 * kDegree)}, 1,
     onCircle(12.5, 10 * kDegree), {0, 4.0, {}, {}, {}}, 0, 14, 1, onCircle(14, 10 * kDegree)},
    {"the base grip keeps the end", Kind::Polar, kLine, 0, {2, 0, 0}, {}, 0, 8, 1, {10, 0, 0}},

    {"back towards the base arm", Kind::Rotation, kArms, 2, onCircle(10, 45 * kDegree), {}, 0, 15 * kDegree, 2,
     onCircle(10, 45 * kDegree)},
    {"back past the base arm", Kind::Rotation, kArms, 2, onCircle(10, 10 * kDegree), {}, 0, 340 * kDegree, 2,
     onCircle(10, 10 * kDegree)},
    {"to a step of the increment", Kind::Rotation, kArms, 2, onCircle(10, 50 * kDegree), {0, 30 * kDegree, {}, {}, {}},
     0, 30 * kDegree, 2, onCircle(10, 60 * kDegree)},
    {"off the circle: the radius stays", Kind::Rotation, kArms, 2, {0, 20, 0}, {}, 0, 60 * kDegree, 2, {0, 10, 0}},
    {"the base grip carries every point", Kind::Rotation, kArms, 0, {1, 1, 0}, {}, 0, 60 * kDegree, 2, {1, 11, 0}},
};
} // namespace

TEST(ParameterDrag, EveryKindTurnsADragIntoASnappedValue)
{
    actiontest::registerActionClasses();
    // Each case builds its own drawing and graph, so no state passes from one row to the next.
    for (const DragCase& c : kDragCases)
    {
        SCOPED_TRACE(std::string(nameOf(c.kind)) + ": " + c.name);
        Drawing drawing;
        CFxDbCustBlockGraphPtr graph = drawing.graph();
        CFxCustBlockParameterPtr parameter = makeParameter(graph, c.kind, c.start);
        applyValueSet(parameter, c.valueSet);
        drag(graph, parameter, c.grip, c.target);
        // After Evaluate the parameter must not still be waiting for another evaluation.
        EXPECT_FALSE(parameter->NeedEvaluate());
        EXPECT_NEAR(valueOf(parameter, c.value), c.expected, 1e-9);
        const OdGePoint3d point = parameter->GetCurrentPosition(c.keyPoint);
        EXPECT_TRUE(point.isEqualTo(c.expectedPoint, OdGeTol(1e-9)))
            << "(" << point.x << ", " << point.y << ", " << point.z << ")";
        // The grip stands where its point is now.
        const CFxCustBlockGripPtr grip = CFxCustBlockGrip::cast(graph->GetNode(parameter->GetGrip(c.keyPoint)));
        EXPECT_TRUE(grip->GetCurrentPosition().isEqualTo(point, OdGeTol(1e-9)));
    }
}

TEST(ParameterDrag, NoKindTakesADragToInfinityOrAValueThatIsNotFinite)
{
    actiontest::registerActionClasses();
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct
    {
        Kind kind;
        std::vector<OdGePoint3d> start;
        unsigned int grip;
    } kinds[] = {
        {Kind::Linear, kLine, 1}, {Kind::LinearMiddle, kLine, 1}, {Kind::Point, {{5, 5, 0}}, 0},
        {Kind::XY, kRectangle, 1}, {Kind::Polar, kLine, 1},        {Kind::Rotation, kArms, 2},
    };
    // Infinite and NaN coordinates, and a finite point whose squared length overflows a double.
    const OdGePoint3d targets[] = {{inf, 0, 0}, {0, -inf, 0}, {nan, 1, 0}, {1e308, 1e308, 0}};
    for (const auto& k : kinds)
    {
        SCOPED_TRACE(nameOf(k.kind));
        Drawing drawing;
        CFxDbCustBlockGraphPtr graph = drawing.graph();
        CFxCustBlockParameterPtr parameter = makeParameter(graph, k.kind, k.start);
        // Current positions before any drag; the lambda below checks that both updated and current
        // positions return to them.
        std::vector<OdGePoint3d> before;
        for (unsigned int i = 0; i < parameter->GetPointCount(); ++i)
            before.push_back(parameter->GetCurrentPosition(i));
        const auto expectUnchanged = [&] {
            for (unsigned int i = 0; i < parameter->GetPointCount(); ++i)
            {
                EXPECT_TRUE(parameter->GetUpdatedPosition(i).isEqualTo(before[i])) << "point " << i;
                EXPECT_TRUE(parameter->GetCurrentPosition(i).isEqualTo(before[i])) << "point " << i;
            }
        };
        for (const OdGePoint3d& target : targets)
        {
            SCOPED_TRACE(target.x);
            // The same parameter takes every target in turn, with a Reset between, so each target
            // must also leave it able to reset.
            drag(graph, parameter, k.grip, target);
            // The grip may stand at the target; the parameter's points never leave finite ground.
            for (unsigned int i = 0; i < parameter->GetPointCount(); ++i)
                EXPECT_TRUE(parameter->GetCurrentPosition(i).isFinite()) << "point " << i;
            // Reset puts everything back where it was defined.
            graph->Reset(OdDbObjectId(), false);
            expectUnchanged();
        }
        for (unsigned int i = 0; i < parameter->GetValueInfoCount(); ++i)
        {
            const int type = parameter->GetValueInfo(i)->GetValueType();
            // Position values are skipped; an angle value is sent with the angle code and every
            // other value with the double code, since a linear distance refuses the angle code.
            if (type == CFxCustBlockParameterValueInfo::kPosition)
                continue;
            const int code = type == CFxCustBlockParameterValueInfo::kAngle ? OdResBuf::kRtAngle : OdResBuf::kRtDouble;
            for (double value : {inf, -inf, nan})
            {
                // Each refused value must leave every point where the last Reset put it.
                EXPECT_FALSE(parameter->SetValue(i, OdResBuf::newRb(code, value))) << "value " << i;
                expectUnchanged();
            }
        }
    }
}
