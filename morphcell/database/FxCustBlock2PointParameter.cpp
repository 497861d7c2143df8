// Two-point parameters: the line's direction and length, and grip offsets that turn with the line.
#include "database/FxCustBlock2PointParameter.h"

#include "database/FxCustBlock2PointParameterImpl.h"
#include "database/FxCustBlockGrip.h"

#include "rx/OdRxClass.h"

OD_RX_NO_CONS_DEFINE_MEMBERS(CFxCustBlock2PointParameter, CFxCustBlockParameter)

namespace
{
// Picks the updated or current position by kind; any other kind gives the defined position.
OdGePoint3d positionOf(const CFxCustBlockParameterImpl::PointRecord& point, int kind)
{
    switch (kind)
    {
    case CFxCustBlock2PointParameterImpl::kUpdated: return point.updated;
    case CFxCustBlock2PointParameterImpl::kCurrent: return point.current;
    default: return point.defined;
    }
}

/// The angle about Z from the X axis to v (0 for a zero vector).
double angleFromXAxis(const OdGeVector3d& v)
{
    return OdGeVector3d::kXAxis.angleAbout(v, OdGeVector3d::kZAxis);
}
} // namespace

CFxCustBlock2PointParameterImpl::CFxCustBlock2PointParameterImpl() : CFxCustBlockParameterImpl(2) {}
CFxCustBlock2PointParameterImpl::~CFxCustBlock2PointParameterImpl() = default;

CFxCustBlock2PointParameterImpl* CFxCustBlock2PointParameterImpl::GetImpl(CFxCustBlock2PointParameter* parameter)
{
    return static_cast<CFxCustBlock2PointParameterImpl*>(CFxCustBlockElementImpl::GetImpl(parameter));
}

OdGeVector3d CFxCustBlock2PointParameterImpl::GetDirection(int positionKind) const
{
    // The loop starts at the requested kind, raised to at least kUpdated, and tries each later
    // kind in numeric order up to kDefined until the line between the points is not zero. Points
    // that coincide in every kind give the X axis.
    for (int kind = positionKind < kUpdated ? kUpdated : positionKind; kind <= kDefined; ++kind)
    {
        const OdGeVector3d line = positionOf(m_points[1], kind) - positionOf(m_points[0], kind);
        if (!line.isZeroLength())
            return line.normal();
    }
    return OdGeVector3d::kXAxis;
}

double CFxCustBlock2PointParameterImpl::GetDistance(int positionKind) const
{
    const int kind = positionKind < kUpdated ? kUpdated : positionKind;
    // Unlike GetDirection there is no fallback: points that coincide give 0.
    return positionOf(m_points[0], kind).distanceTo(positionOf(m_points[1], kind));
}

CFxCustBlock2PointParameter::CFxCustBlock2PointParameter(CFxCustBlock2PointParameterImpl* impl)
    : CFxCustBlockParameter(impl)
{
}

CFxCustBlock2PointParameterImpl* CFxCustBlock2PointParameter::twoPointImpl() const
{
    return static_cast<CFxCustBlock2PointParameterImpl*>(parameterImpl());
}

unsigned int CFxCustBlock2PointParameter::GetRequiredDefinitionPointCount() const
{
    return 2;
}

bool CFxCustBlock2PointParameter::EndEvaluate(CFxDbCustBlockGraphEvaluationContext* context)
{
    if (!CFxCustBlockParameter::EndEvaluate(context))
        return false;
    const auto& points = twoPointImpl()->m_points;
    for (unsigned int i = 0; i < 2; ++i)
    {
        const unsigned int other = 1 - i;
        CFxCustBlockGrip* grip = FindGrip(i);
        if (!grip || grip->GetDefinitionOffset().isZeroLength())
            continue;
        // For grip i the angle is that of the line from the other point to point i. A line defined
        // along X (angle 0) and updated along Y (angle π/2) turns an offset of (1,0,0) into
        // (0,1,0).
        const double defined = angleFromXAxis(points[i].defined - points[other].defined);
        const double updated = angleFromXAxis(points[i].updated - points[other].updated);
        grip->SetCurrentOffset(OdGeVector3d(grip->GetDefinitionOffset()).rotateBy(updated - defined, OdGeVector3d::kZAxis));
    }
    return true;
}
