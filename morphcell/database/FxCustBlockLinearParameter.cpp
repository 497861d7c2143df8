// Linear parameter: drags along the line, snapping of the distance, the anchor, grip directions and
// the filed base position.
#include "database/FxCustBlockLinearParameter.h"

#include "database/FxCustBlockGrip.h"
#include "database/FxCustBlockLinearParameterImpl.h"

#include "CFxTranslate.h"

#include "db/OdDbDwgFiler.h"
#include "db/OdResBuf.h"
#include "rx/OdRxClass.h"

#include <cmath>

// Registration with a creator, as a two-point parameter.
OD_RX_CONS_DEFINE_MEMBERS(CFxCustBlockLinearParameter, CFxCustBlock2PointParameter)

CFxCustBlockLinearParameterImpl::CFxCustBlockLinearParameterImpl()
{
    // Value 0 is the distance; Distance() reads index 0, so this info must be the first one
    // created.
    CreateValueInfo(CFxCustBlockParameterValueInfo::kDistance);
}

CFxCustBlockLinearParameter::CFxCustBlockLinearParameter()
    : CFxCustBlock2PointParameter(new CFxCustBlockLinearParameterImpl)
{
}

CFxCustBlockLinearParameterImpl* CFxCustBlockLinearParameter::linearImpl() const
{
    return static_cast<CFxCustBlockLinearParameterImpl*>(parameterImpl());
}

CFxCustBlockLinearParameter::BasePointPosition CFxCustBlockLinearParameter::GetBasePosition() const
{
    AssertReadEnabled();
    // Any filed value other than 1 reads as kStart.
    return linearImpl()->m_basePosition == kMiddle ? kMiddle : kStart;
}

void CFxCustBlockLinearParameter::SetBasePosition(BasePointPosition position)
{
    // An unchanged position returns before the graph is opened for write.
    if (linearImpl()->m_basePosition == position)
        return;
    AssertWriteEnabled();
    linearImpl()->m_basePosition = position;
}

OdString CFxCustBlockLinearParameter::GetBaseName() const
{
    return CFxTranslate::TrOd("custblock_element", "Linear");
}

bool CFxCustBlockLinearParameter::Evaluate(CFxDbCustBlockGraphEvaluationContext* context)
{
    // The base evaluation runs first, and its failure stops this one.
    if (!CFxCustBlockParameter::Evaluate(context))
        return false;
    // If any updated point ends up non-finite, the guard restores every updated point to its value
    // at this line when it leaves scope.
    const FiniteUpdateGuard guard(*this);
    CFxCustBlockLinearParameterImpl* data = linearImpl();
    auto& points = data->m_points;
    const bool middle = GetBasePosition() == kMiddle;
    // The two grips are taken in turn; the second sees the updated points already moved by the
    // first.
    for (unsigned int i = 0; i < 2; ++i)
    {
        const unsigned int other = 1 - i;
        const OdGeVector3d drag = GetGripDrag(i);
        if (drag.isZeroLength())
            continue;
        // The direction is recomputed on each pass from the updated points, which the first pass
        // may have moved.
        const OdGeVector3d direction = data->GetDirection(CFxCustBlock2PointParameterImpl::kUpdated);
        // Scales the direction by the drag's dot product with it. Example: direction (1,0,0) and
        // drag (3,4,0) give (3,0,0).
        const OdGeVector3d along = direction * drag.dotProduct(direction);
        if (along.isZeroLength())
            continue;
        // The vector from the anchor to the dragged point: the other end, or the midpoint (half
        // the span) in middle mode.
        OdGeVector3d fromAnchor = points[i].updated - points[other].updated;
        if (middle)
            fromAnchor *= 0.5;
        // A drag that would carry the point across its anchor is refused.
        if ((fromAnchor + along).dotProduct(fromAnchor) <= 0.0)
            continue;
        // Example in start mode: ends at x=0 and x=10, end dragged by -12 gives (-2)·10 ≤ 0 and is
        // refused; a drag of -4 gives 6·10 > 0 and moves the end to x=6.
        points[i].updated += along;
        if (middle)
            points[other].updated -= along;
    }

    // The distance of the updated points, snapped by the value set's GetClosestValue.
    const double distance = data->Distance()->GetClosestValue(data->GetDistance(CFxCustBlock2PointParameterImpl::kUpdated), this);
    const OdGeVector3d direction = data->GetDirection(CFxCustBlock2PointParameterImpl::kUpdated);
    // In middle mode SetValue re-places both ends about the midpoint at the snapped distance.
    if (middle)
        SetValue(0, OdResBuf::newRb(OdResBuf::kRtDouble, distance));
    else if (points[1].updated.isEqualTo(points[1].current))
        points[0].updated = points[1].updated - direction * distance;
    else
        points[1].updated = points[0].updated + direction * distance;
    return true;
}

bool CFxCustBlockLinearParameter::EndEvaluate(CFxDbCustBlockGraphEvaluationContext* context)
{
    // The base commits the points first, so the current direction below reflects the new
    // positions.
    if (!CFxCustBlock2PointParameter::EndEvaluate(context))
        return false;
    const OdGeVector3d direction = twoPointImpl()->GetDirection(CFxCustBlock2PointParameterImpl::kCurrent);
    // Grip 0 points against the line direction and grip 1 along it, so the two arrows face away
    // from each other.
    if (CFxCustBlockGrip* start = FindGrip(0))
        start->SetCurrentDirection(-direction);
    if (CFxCustBlockGrip* end = FindGrip(1))
        end->SetCurrentDirection(direction);
    return true;
}

OdResBufPtr CFxCustBlockLinearParameter::GetValue(unsigned int index)
{
    // Other indexes go to the two-point base.
    if (index != 0)
        return CFxCustBlock2PointParameter::GetValue(index);
    AssertReadEnabled();
    return OdResBuf::newRb(OdResBuf::kRtDouble, twoPointImpl()->GetDistance(CFxCustBlock2PointParameterImpl::kUpdated));
}

bool CFxCustBlockLinearParameter::SetValue(unsigned int index, OdResBufPtr value)
{
    // The base returns true when the value already matches the present one within tolerance, so
    // nothing needs to move.
    if (CFxCustBlock2PointParameter::SetValue(index, value))
        return true;
    // Only index 0 with a non-null, finite real (5001 or 40) is taken.
    if (index != 0 || value.isNull() ||
        (value->restype() != OdResBuf::kRtDouble && value->restype() != OdResBuf::kDxfReal) ||
        !std::isfinite(value->getDouble()))
        return false;
    AssertReadEnabled();
    const FiniteUpdateGuard guard(*this);
    CFxCustBlockLinearParameterImpl* data = linearImpl();
    auto& points = data->m_points;
    // The sign is dropped: -5 gives the same distance as 5.
    const double distance = std::fabs(value->getDouble());
    const OdGeVector3d direction = data->GetDirection(CFxCustBlock2PointParameterImpl::kUpdated);
    if (data->m_basePosition == kMiddle)
    {
        // The midpoint stays fixed. Example: midpoint at x=5 and distance 4 along (1,0,0) put the
        // points at x=3 and x=7.
        const OdGePoint3d middle = points[0].updated + (points[1].updated - points[0].updated) * 0.5;
        points[0].updated = middle - direction * (distance / 2);
        points[1].updated = middle + direction * (distance / 2);
    }
    else
        points[1].updated = points[0].updated + direction * distance;
    return true;
}

OdGeVector3d CFxCustBlockLinearParameter::GetEffectiveOffset(unsigned int index)
{
    const OdGeVector3d direction = twoPointImpl()->GetDirection(CFxCustBlock2PointParameterImpl::kCurrent);
    // The base displacement projected on the current direction. Example: direction (1,0,0) and
    // displacement (2,3,0) give (2,0,0).
    return direction * CFxCustBlock2PointParameter::GetEffectiveOffset(index).dotProduct(direction);
}

OdResult CFxCustBlockLinearParameter::dwgInFields(OdDbDwgFiler* filer, CFxDbCustBlockGraph* graph)
{
    const OdResult result = CFxCustBlock2PointParameter::dwgInFields(filer, graph);
    if (result != eOk)
        return result;
    // Read after all two-point fields and stored as the filed integer.
    linearImpl()->m_basePosition = filer->rdInt32();
    return eOk;
}

void CFxCustBlockLinearParameter::dwgOutFields(OdDbDwgFiler* filer, const CFxDbCustBlockGraph* graph) const
{
    CFxCustBlock2PointParameter::dwgOutFields(filer, graph);
    filer->wrInt32(linearImpl()->m_basePosition);
}
