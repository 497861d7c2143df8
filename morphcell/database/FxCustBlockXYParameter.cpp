// XY parameter: corners kept in step with the base and end points, drags of any corner, snapping of
// the X and Y distances, grip offsets mirrored with the rectangle and which grips are shown.
#include "database/FxCustBlockXYParameter.h"

#include "database/FxCustBlockAction.h"
#include "database/FxCustBlockGrip.h"
#include "database/FxCustBlockXYParameterImpl.h"
#include "database/FxDbCustBlockGraph.h"
#include "database/FxDbCustBlockGraphImpl.h"

#include "CFxTranslate.h"
#include "FxAssertReporter.h"

#include "db/OdResBuf.h"
#include "rx/OdRxClass.h"

#include <cmath>

OD_RX_CONS_DEFINE_MEMBERS(CFxCustBlockXYParameter, CFxCustBlockParameter)

namespace
{
// Point 0 is the base and point 1 the end; KeepCorners keeps point 2 at (end.x, base.y) and point
// 3 at (base.x, end.y).
constexpr unsigned int kPointCount = 4;
// Coordinate differences within this distance of zero count as lying on neither side.
constexpr double kSideTolerance = 1e-10;

/// The corner diagonally opposite point index.
unsigned int opposite(unsigned int index)
{
    // Points 0 and 1 are one diagonal and points 2 and 3 the other.
    static const unsigned int kOpposite[kPointCount] = {1, 0, 3, 2};
    return kOpposite[index];
}

OdGePoint3d& positionOf(CFxCustBlockParameterImpl::PointRecord& point, CFxCustBlockXYParameterImpl::PositionKind kind)
{
    switch (kind)
    {
    case CFxCustBlockXYParameterImpl::kDefined: return point.defined;
    case CFxCustBlockXYParameterImpl::kCurrent: return point.current;
    // Any kind other than defined or current selects the updated position.
    default: return point.updated;
    }
}

/// Whether the side of a coordinate difference changed (both clearly apart from zero, of other signs).
bool flipped(double before, double after)
{
    // flipped(2, -3) is true; flipped(2, 0) is false, because reaching zero is not a change of
    // side.
    return std::fabs(before) > kSideTolerance && std::fabs(after) > kSideTolerance &&
           (before > kSideTolerance) != (after > kSideTolerance);
}

/// -1 when the end point lies on the negative side of the base point along the axis, else +1.
double sideOf(double difference)
{
    // A zero difference counts as the positive side, so a distance set on a collapsed rectangle
    // places the end at base plus the value.
    return difference < -kSideTolerance ? -1.0 : 1.0;
}
} // namespace

CFxCustBlockXYParameterImpl::CFxCustBlockXYParameterImpl() : CFxCustBlockParameterImpl(kPointCount)
{
    // Value 0 is the X distance and value 1 the Y distance, the indices GetValue and SetValue use.
    CreateValueInfo(CFxCustBlockParameterValueInfo::kXDistance);
    CreateValueInfo(CFxCustBlockParameterValueInfo::kYDistance);
}

void CFxCustBlockXYParameterImpl::KeepCorners(OdGePoint3d (&positions)[kPointCount], unsigned int index)
{
    // A moved corner passes on only the coordinate it shares with the end point. With base (0,0)
    // and end (4,3), moving corner 2 to (6,1) makes the end (6,3) and corner 2 (6,0); the moved
    // corner's y is dropped.
    if (index == 2)
        positions[1].x = positions[2].x;
    else if (index == 3)
        positions[1].y = positions[3].y;
    // Both corners take the base's z.
    positions[2].set(positions[1].x, positions[0].y, positions[0].z);
    positions[3].set(positions[0].x, positions[1].y, positions[0].z);
}

void CFxCustBlockXYParameterImpl::KeepCorners(PositionKind kind, unsigned int index)
{
    // The positions of the requested kind are copied into an array, adjusted by the array overload
    // and written back.
    OdGePoint3d positions[kPointCount];
    for (unsigned int k = 0; k < kPointCount; ++k)
        positions[k] = positionOf(m_points[k], kind);
    KeepCorners(positions, index);
    for (unsigned int k = 0; k < kPointCount; ++k)
        positionOf(m_points[k], kind) = positions[k];
}

CFxCustBlockXYParameter::CFxCustBlockXYParameter() : CFxCustBlockParameter(new CFxCustBlockXYParameterImpl) {}

OdString CFxCustBlockXYParameter::GetBaseName() const
{
    return CFxTranslate::TrOd("custblock_element", "XY");
}

// ---- positions ------------------------------------------------------------------------------------

void CFxCustBlockXYParameter::SetDefinedPosition(unsigned int index, const OdGePoint3d& position)
{
    auto& points = parameterImpl()->m_points;
    // An out-of-range index or an unchanged position is ignored.
    if (index >= kPointCount || points[index].defined.isEqualTo(position))
        return;
    OdGePoint3d defined[kPointCount];
    for (unsigned int k = 0; k < kPointCount; ++k)
        defined[k] = points[k].defined;
    defined[index] = position;
    CFxCustBlockXYParameterImpl::KeepCorners(defined, index);
    for (unsigned int k = 0; k < kPointCount; ++k)
    {
        // The moved point is always stored, even when KeepCorners altered it, as corner 2 loses
        // its y; other points are stored only when their derived position changed.
        if (k == index || !points[k].defined.isEqualTo(defined[k]))
            StoreDefinedPosition(k, defined[k]);
    }
}

void CFxCustBlockXYParameter::SetCurrentPosition(unsigned int index, const OdGePoint3d& position)
{
    // The base class stores the position first; the corners are then derived again from the
    // current base and end.
    CFxCustBlockParameter::SetCurrentPosition(index, position);
    if (index < kPointCount)
        static_cast<CFxCustBlockXYParameterImpl*>(parameterImpl())->KeepCorners(CFxCustBlockXYParameterImpl::kCurrent, index);
}

void CFxCustBlockXYParameter::SetUpdatedPosition(unsigned int index, const OdGePoint3d& position)
{
    CFxCustBlockParameter::SetUpdatedPosition(index, position);
    if (index < kPointCount)
        static_cast<CFxCustBlockXYParameterImpl*>(parameterImpl())->KeepCorners(CFxCustBlockXYParameterImpl::kUpdated, index);
}

unsigned int CFxCustBlockXYParameter::GetRequiredDefinitionPointCount() const
{
    // Only the base and end are defined by the user; the other two corners follow from them.
    return 2;
}

// ---- values ---------------------------------------------------------------------------------------

OdResBufPtr CFxCustBlockXYParameter::GetValue(unsigned int index)
{
    if (index > 1)
        return CFxCustBlockParameter::GetValue(index);
    // With base (1,1) and end (-3,5), value 0 is 4 and value 1 is 4: distances are reported
    // without sign.
    const OdGeVector3d span = GetUpdatedPosition(1) - GetUpdatedPosition(0);
    const double difference = index == 0 ? span.x : span.y;
    return OdResBuf::newRb(OdResBuf::kRtDouble, difference < -kSideTolerance ? -difference : difference);
}

bool CFxCustBlockXYParameter::SetValue(unsigned int index, OdResBufPtr value)
{
    if (CFxCustBlockParameter::SetValue(index, value))
        return true;
    // Indices the base class does not take, anything above 1, or a value that is not a finite
    // double fail.
    if (index > 1 || value.isNull() || value->restype() != OdResBuf::kRtDouble || !std::isfinite(value->getDouble()))
        return false;
    const FiniteUpdateGuard guard(*this);
    const OdGePoint3d base = GetUpdatedPosition(0);
    OdGePoint3d end = GetUpdatedPosition(1);
    // The end keeps its side of the base: with base.x 10, end.x 7 and value 5, end.x becomes 5.
    if (index == 0)
        end.x = base.x + sideOf(end.x - base.x) * value->getDouble();
    else
        end.y = base.y + sideOf(end.y - base.y) * value->getDouble();
    SetUpdatedPosition(1, end);
    return true;
}

// ---- evaluation -----------------------------------------------------------------------------------

bool CFxCustBlockXYParameter::Evaluate(CFxDbCustBlockGraphEvaluationContext* context)
{
    if (!CFxCustBlockParameter::Evaluate(context))
        return false;
    const FiniteUpdateGuard guard(*this);
    CFxCustBlockXYParameterImpl* data = static_cast<CFxCustBlockXYParameterImpl*>(parameterImpl());
    bool anchored = false;
    bool anchorValid = false;
    unsigned int anchor = 0;
    OdGePoint3d anchorPosition;
    // Each grip that carries a drag is applied in turn, from grip 0 to grip 3.
    for (unsigned int grip = 0; grip < kPointCount; ++grip)
    {
        const OdGeVector3d drag = GetGripDrag(grip);
        if (drag.isZeroLength())
            continue;
        // The corner opposite a single dragged grip stays put; two dragged grips have no such corner.
        anchorValid = !anchored;
        if (!anchored)
        {
            anchored = true;
            anchor = opposite(grip);
            anchorPosition = GetUpdatedPosition(anchor);
        }
        const OdGePoint3d base = GetUpdatedPosition(0);
        const OdGePoint3d end = GetUpdatedPosition(1);
        const OdGeVector3d before = end - base;
        switch (grip)
        {
        // Corner 2 sits at (end.x, base.y), so its y drag moves the base and its x drag moves the
        // end; corner 3 is the mirror case.
        case 2:
            SetUpdatedPosition(0, base + OdGeVector3d(0, drag.y, 0));
            SetUpdatedPosition(1, end + OdGeVector3d(drag.x, 0, 0));
            break;
        case 3:
            SetUpdatedPosition(0, base + OdGeVector3d(drag.x, 0, 0));
            SetUpdatedPosition(1, end + OdGeVector3d(0, drag.y, 0));
            break;
        // Grips 0 and 1 move directly; SetUpdatedPosition rebuilds corners 2 and 3.
        default:
            SetUpdatedPosition(grip, GetUpdatedPosition(grip) + drag);
            break;
        }
        const OdGeVector3d after = GetUpdatedPosition(1) - GetUpdatedPosition(0);
        // A drag that would carry the end past the base on either axis is undone for that grip.
        // With base (0,0) and end (4,3), dragging grip 1 by (-6,0) gives an x span of -2, so both
        // points are restored.
        if (flipped(before.x, after.x) || flipped(before.y, after.y))
        {
            SetUpdatedPosition(0, base);
            SetUpdatedPosition(1, end);
        }
    }

    OdGePoint3d base = GetUpdatedPosition(0);
    OdGePoint3d end = GetUpdatedPosition(1);
    // Each distance is snapped to the closest allowed value and the end's side is kept. The end is
    // stored after X so that the Y step starts from the new x.
    const double width = data->XDistance()->GetClosestValue(GetValue(0)->getDouble(), this);
    end.x = base.x + sideOf(end.x - base.x) * width;
    SetUpdatedPosition(1, end);
    const double height = data->YDistance()->GetClosestValue(GetValue(1)->getDouble(), this);
    end.y = base.y + sideOf(end.y - base.y) * height;
    SetUpdatedPosition(1, end);

    // Snapping may move the corner opposite the dragged grip, so both points shift back by its
    // displacement. With base (0,0) and end (4,3), dragging grip 0 by (-0.3,0) and snapping the
    // width 4.3 to 4 puts the end at x 3.7; the shift of 0.3 returns the end to 4 and the base to
    // 0.
    if (anchored && anchorValid)
    {
        const OdGeVector3d shift = anchorPosition - GetUpdatedPosition(anchor);
        base = GetUpdatedPosition(0);
        end = GetUpdatedPosition(1);
        SetUpdatedPosition(0, base + shift);
        SetUpdatedPosition(1, end + shift);
    }
    return true;
}

bool CFxCustBlockXYParameter::EndEvaluate(CFxDbCustBlockGraphEvaluationContext* context)
{
    if (!CFxCustBlockParameter::EndEvaluate(context))
        return false;
    const auto& points = parameterImpl()->m_points;
    const OdGeVector3d updated = points[1].updated - points[0].updated;
    const OdGeVector3d defined = points[1].defined - points[0].defined;
    // An axis counts as mirrored when the updated span and the defined span on it have opposite
    // signs; that grip offset component is then negated, so the offsets mirror with the rectangle.
    const bool mirroredX = updated.x * defined.x < -kSideTolerance;
    const bool mirroredY = updated.y * defined.y < -kSideTolerance;
    for (unsigned int k = 0; k < kPointCount; ++k)
    {
        // Points without a grip are skipped.
        CFxCustBlockGrip* grip = FindGrip(k);
        if (!grip)
            continue;
        OdGeVector3d offset = grip->GetDefinitionOffset();
        if (mirroredX)
            offset.x = -offset.x;
        if (mirroredY)
            offset.y = -offset.y;
        grip->SetCurrentOffset(offset);
    }
    return true;
}

bool CFxCustBlockXYParameter::Reset(CFxDbCustBlockGraphEvaluationContext* context)
{
    if (!CFxCustBlockParameter::Reset(context))
        return false;
    // Index 0 copies no corner coordinate into the end, so the updated corners are just derived
    // again from the base and end.
    static_cast<CFxCustBlockXYParameterImpl*>(parameterImpl())->KeepCorners(CFxCustBlockXYParameterImpl::kUpdated, 0);
    return true;
}

bool CFxCustBlockXYParameter::Transform(const OdGeMatrix3d& transform, bool currentOnly)
{
    if (!CFxCustBlockParameter::Transform(transform, currentOnly))
        return false;
    static_cast<CFxCustBlockXYParameterImpl*>(parameterImpl())->KeepCorners(CFxCustBlockXYParameterImpl::kUpdated, 0);
    return true;
}

bool CFxCustBlockXYParameter::IsGripVisible(unsigned int index, bool checkVisibility) const
{
    if (index >= kPointCount || (checkVisibility && !IsVisible()))
        return false;
    const CFxCustBlockParameterImpl* data = parameterImpl();
    if (!data->m_pGraph)
        return false;
    const CFxDbCustBlockGraphImpl* graph = CFxDbCustBlockGraphImpl::GetImpl(data->m_pGraph);
    for (int id : GetConnectedActions())
    {
        const CFxCustBlockAction* action = CFxCustBlockAction::cast(graph->FindNode(id)).get();
        if (!action)
            continue;
        // An action without a point index, or with a read-only one, shows every grip.
        if (!action->HasParameterPointIndex() || action->IsParameterPointIndexReadOnly())
            return true;
        const unsigned int point = action->GetParameterPointIndex();
        if (point >= kPointCount)
        {
            FX_ASSERT(point < kPointCount);
            if (index == point)
                return true;
            continue;
        }
        // An action tied to a point shows every grip except the one opposite that point. For point
        // 1 that is grip 0, which another connected action may still show.
        if (index != opposite(point))
            return true;
    }
    // A grip no connected action asks for, including every grip when no action is connected, is
    // hidden.
    return false;
}
