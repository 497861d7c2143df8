// Polar parameter: distance and angle of the arm, their snapping while dragging, the frame that
// turns and mirrors with the parameter, and the frame in per-insertion values.
#include "database/FxCustBlockPolarParameter.h"

#include "FxCustBlockResBuf.h"
#include "database/FxCustBlockGrip.h"
#include "database/FxCustBlockPolarParameterImpl.h"

#include "CFxTranslate.h"

#include "db/OdResBuf.h"
#include "ge/OdGeMatrix3d.h"
#include "rx/OdRxClass.h"

#include <cmath>

OD_RX_CONS_DEFINE_MEMBERS(CFxCustBlockPolarParameter, CFxCustBlock2PointParameter)

namespace
{
// Value indices of this parameter. GetValue falls through to the two-point parameter for any other
// index, while SetValue offers every index to the two-point parameter first.
enum Value : unsigned int
{
    kDistanceValue = 0,
    kAngleValue = 1,
};

// The definition's frame. ResetFrame, DefinedFrameScope and the defined getters all use these two
// vectors, so changing them moves the definition's zero angle and its turning sense.
const OdGeVector3d kDefinedNormal = OdGeVector3d::kZAxis;
const OdGeVector3d kDefinedReference = OdGeVector3d::kXAxis;

/// Measures in the definition's frame while alive: the updated frame is the definition's and is
/// put back afterwards, however the scope is left.
class DefinedFrameScope
{
public:
    // Saves the updated frame and replaces it with the definition's, so any angle read or written
    // from the updated frame while the scope lives is measured from X about Z.
    explicit DefinedFrameScope(CFxCustBlockPolarParameterImpl* data)
        : m_data(data), m_reference(data->m_updatedReference), m_normal(data->m_updatedNormal)
    {
        data->m_updatedReference = kDefinedReference;
        data->m_updatedNormal = kDefinedNormal;
    }
    // Puts the saved vectors back, also when the wrapped call throws, because destructors run
    // while the stack unwinds.
    ~DefinedFrameScope()
    {
        m_data->m_updatedReference = m_reference;
        m_data->m_updatedNormal = m_normal;
    }
    DefinedFrameScope(const DefinedFrameScope&) = delete;
    DefinedFrameScope& operator=(const DefinedFrameScope&) = delete;

private:
    CFxCustBlockPolarParameterImpl* m_data;
    OdGeVector3d m_reference;
    OdGeVector3d m_normal;
};

/// The frame vector after transform: turned by its linear part (a transform that does not keep it
/// finite leaves it as it was).
OdGeVector3d transformed(const OdGeVector3d& vector, const OdGeMatrix3d& transform)
{
    // transformBy on a vector applies the matrix without its translation. A non-finite result
    // falls back to the untouched vector, so the frame keeps a usable vector.
    OdGeVector3d result = vector;
    result.transformBy(transform);
    return result.isFinite() ? result : vector;
}
} // namespace

CFxCustBlockPolarParameterImpl::CFxCustBlockPolarParameterImpl()
{
    CreateValueInfo(CFxCustBlockParameterValueInfo::kDistance);
    CreateValueInfo(CFxCustBlockParameterValueInfo::kAngle);
}

// Sets the current and the updated frame together, so EndEvaluate and SaveInstance also see the
// definition's frame afterwards.
void CFxCustBlockPolarParameterImpl::ResetFrame()
{
    m_currentNormal = m_updatedNormal = kDefinedNormal;
    m_currentReference = m_updatedReference = kDefinedReference;
}

CFxCustBlockPolarParameter::CFxCustBlockPolarParameter()
    : CFxCustBlock2PointParameter(new CFxCustBlockPolarParameterImpl)
{
}

// The cast holds because the only constructor passes a CFxCustBlockPolarParameterImpl to the base.
CFxCustBlockPolarParameterImpl* CFxCustBlockPolarParameter::polarImpl() const
{
    return static_cast<CFxCustBlockPolarParameterImpl*>(parameterImpl());
}

const OdGeVector3d& CFxCustBlockPolarParameter::GetCurrentNormal() const
{
    AssertReadEnabled();
    return polarImpl()->m_currentNormal;
}

const OdGeVector3d& CFxCustBlockPolarParameter::GetCurrentReferenceVector() const
{
    AssertReadEnabled();
    return polarImpl()->m_currentReference;
}

const OdGeVector3d& CFxCustBlockPolarParameter::GetDefinedNormal() const
{
    return kDefinedNormal;
}

const OdGeVector3d& CFxCustBlockPolarParameter::GetDefinedReferenceVector() const
{
    return kDefinedReference;
}

void CFxCustBlockPolarParameter::SetCurrentNormal(const OdGeVector3d& normal)
{
    AssertWriteEnabled();
    polarImpl()->m_currentNormal = normal;
}

void CFxCustBlockPolarParameter::SetCurrentReferenceVector(const OdGeVector3d& reference)
{
    AssertWriteEnabled();
    polarImpl()->m_currentReference = reference;
}

OdString CFxCustBlockPolarParameter::GetBaseName() const
{
    return CFxTranslate::TrOd("custblock_element", "Polar");
}

// ---- values ---------------------------------------------------------------------------------------

OdResBufPtr CFxCustBlockPolarParameter::GetValue(unsigned int index)
{
    // The distance is the one between the updated points. The angle is the turn from the updated
    // reference to the arm about the updated normal; e.g. reference X, normal Z and an arm along Y
    // give pi/2.
    AssertReadEnabled();
    const CFxCustBlockPolarParameterImpl* data = polarImpl();
    if (index == kDistanceValue)
        return OdResBuf::newRb(OdResBuf::kRtDouble, data->GetDistance(CFxCustBlock2PointParameterImpl::kUpdated));
    if (index == kAngleValue)
    {
        const OdGeVector3d arm = data->GetDirection(CFxCustBlock2PointParameterImpl::kUpdated);
        return OdResBuf::newRb(OdResBuf::kRtAngle, data->m_updatedReference.angleAbout(arm, data->m_updatedNormal));
    }
    return CFxCustBlock2PointParameter::GetValue(index);
}

// Only what the two-point parameter declines is handled here.
bool CFxCustBlockPolarParameter::SetValue(unsigned int index, OdResBufPtr value)
{
    if (CFxCustBlock2PointParameter::SetValue(index, value))
        return true;
    if (value.isNull())
        return false;
    // The distance takes only the real codes (5001 or 40), and the angle also takes the angle
    // codes (50 or 5004). A wrong code, an index other than 0 or 1, or a non-finite number returns
    // false before anything is changed.
    const int type = value->restype();
    const bool real = type == OdResBuf::kRtDouble || type == OdResBuf::kDxfReal;
    const bool angle = real || type == OdResBuf::kRtAngle || type == OdResBuf::kDxfAngle;
    if (!(index == kDistanceValue ? real : index == kAngleValue && angle) || !std::isfinite(value->getDouble()))
        return false;
    AssertReadEnabled();
    CFxCustBlockPolarParameterImpl* data = polarImpl();
    auto& points = data->m_points;
    // The base point stays and the end point is placed along the updated direction by the absolute
    // value, so a negative distance does not reverse the arm.
    if (index == kDistanceValue)
    {
        const FiniteUpdateGuard guard(*this);
        const OdGeVector3d arm = data->GetDirection(CFxCustBlock2PointParameterImpl::kUpdated);
        points[1].updated = points[0].updated + arm * std::fabs(value->getDouble());
        return true;
    }
    // Without a frame there is no direction the angle could be measured from.
    if (data->m_updatedReference.isZeroLength() || data->m_updatedNormal.isZeroLength())
        return false;
    const FiniteUpdateGuard guard(*this);
    // The arm is rebuilt from the unit reference turned by the angle about the normal, then scaled
    // by the present length, so the length is kept; e.g. an angle of pi/2 with reference X and
    // normal Z puts the end at the base plus that length along Y.
    OdGeVector3d arm = data->m_updatedReference.normal();
    arm.rotateBy(value->getDouble(), data->m_updatedNormal);
    points[1].updated = points[0].updated + arm * data->GetDistance(CFxCustBlock2PointParameterImpl::kUpdated);
    return true;
}

// Both definition accessors run inside DefinedFrameScope, so the definition's angle is measured
// from X about Z whatever frame the insertion has.
OdResBufPtr CFxCustBlockPolarParameter::GetDefinitionValue(unsigned int index)
{
    const DefinedFrameScope scope(polarImpl());
    return CFxCustBlock2PointParameter::GetDefinitionValue(index);
}

bool CFxCustBlockPolarParameter::SetDefinitionValue(unsigned int index, OdResBufPtr value)
{
    const DefinedFrameScope scope(polarImpl());
    return CFxCustBlock2PointParameter::SetDefinitionValue(index, value);
}

// Moving a defined point starts both the current and the updated frame over at X and Z.
void CFxCustBlockPolarParameter::SetDefinedPosition(unsigned int index, const OdGePoint3d& position)
{
    CFxCustBlock2PointParameter::SetDefinedPosition(index, position);
    polarImpl()->ResetFrame();
}

// ---- evaluation -----------------------------------------------------------------------------------

bool CFxCustBlockPolarParameter::Evaluate(CFxDbCustBlockGraphEvaluationContext* context)
{
    // The two points are handled in turn, and the second sees the result of the first. The values
    // are read back through GetValue, so they are measured exactly as GetValue reports them.
    if (!CFxCustBlock2PointParameter::Evaluate(context))
        return false;
    const FiniteUpdateGuard guard(*this);
    CFxCustBlockPolarParameterImpl* data = polarImpl();
    auto& points = data->m_points;
    const auto distance = [this] { return GetValue(kDistanceValue)->getDouble(); };
    const auto angle = [this] { return GetValue(kAngleValue)->getDouble(); };
    for (unsigned int i = 0; i < 2; ++i)
    {
        const unsigned int other = 1 - i;
        const OdGeVector3d drag = GetGripDrag(i);
        if (drag.isZeroLength())
            continue;
        // The grip sits at the point plus its offset. The change the drag makes between the grip
        // and the dragged grip is applied to the value at the point, then snapped: e.g. a distance
        // of 10 at the point, 12 at the grip and 15 at the dragged grip gives 15 - (12 - 10) = 13
        // before GetClosestValue.
        const OdGePoint3d start = points[i].updated;
        const OdGeVector3d gripOffset = FindGrip(i)->GetCurrentOffset();
        // The values at the point, at the grip and at the dragged grip: the change the drag makes at
        // the grip is the change the point takes.
        const double distance0 = distance();
        const double angle0 = angle();
        points[i].updated = start + gripOffset;
        const double distance1 = distance();
        const double angle1 = angle();
        points[i].updated = start + drag + gripOffset;
        const double distance2 = distance();
        const double angle2 = angle();
        const double length = data->Distance()->GetClosestValue(distance2 - (distance1 - distance0), this);
        const double turn = data->Angle()->GetClosestValue(angle2 - (angle1 - angle0), this);

        // The point is put back before the values are set, so SetValue builds on the undragged
        // arm. SetValue moves only point 1, so when point 0 is dragged the end point drifts, and
        // shifting both points by that drift puts the end back and moves the base instead.
        points[i].updated = start;
        const OdGePoint3d held = points[other].updated;
        SetValue(kDistanceValue, OdResBuf::newRb(OdResBuf::kRtDouble, length));
        SetValue(kAngleValue, OdResBuf::newRb(OdResBuf::kRtAngle, turn));
        const OdGeVector3d drift = held - points[other].updated;
        if (!drift.isZeroLength())
        {
            for (auto& point : points)
                point.updated += drift;
        }
    }
    return true;
}

// Each grip's direction is cleared and the updated frame becomes the current one, so the next
// evaluation starts from this result.
bool CFxCustBlockPolarParameter::EndEvaluate(CFxDbCustBlockGraphEvaluationContext* context)
{
    if (!CFxCustBlock2PointParameter::EndEvaluate(context))
        return false;
    for (unsigned int i = 0; i < 2; ++i)
    {
        if (CFxCustBlockGrip* grip = FindGrip(i))
            grip->SetCurrentDirection(OdGeVector3d());
    }
    CFxCustBlockPolarParameterImpl* data = polarImpl();
    data->m_currentNormal = data->m_updatedNormal;
    data->m_currentReference = data->m_updatedReference;
    return true;
}

bool CFxCustBlockPolarParameter::Reset(CFxDbCustBlockGraphEvaluationContext* context)
{
    if (!CFxCustBlock2PointParameter::Reset(context))
        return false;
    polarImpl()->ResetFrame();
    return true;
}

bool CFxCustBlockPolarParameter::Transform(const OdGeMatrix3d& transform, bool afterRedefine)
{
    if (!CFxCustBlock2PointParameter::Transform(transform, afterRedefine))
        return false;
    CFxCustBlockPolarParameterImpl* data = polarImpl();
    // A negative determinant means the transform mirrors, and then the normal is negated; the
    // normal is never turned by the matrix. E.g. a mirror in the YZ plane turns reference X into
    // -X and negates normal Z into -Z.
    const bool mirror = transform.det() < 0.0;
    // With afterRedefine the updated frame is left alone, and a chained parameter keeps its
    // current frame.
    if (!afterRedefine)
    {
        if (mirror)
            data->m_updatedNormal.negate();
        data->m_updatedReference = transformed(data->m_updatedReference, transform);
    }
    if (!IsChain())
    {
        if (mirror)
            data->m_currentNormal.negate();
        data->m_currentReference = transformed(data->m_currentReference, transform);
    }
    return true;
}

// ---- per-insertion values -------------------------------------------------------------------------

bool CFxCustBlockPolarParameter::LoadInstance(OdResBufPtr& chain, CFxDbCustBlockGraphInstanceContext* context)
{
    // The updated frame is read after the base values, in the order SaveInstance writes the frame.
    // Both vectors must be read and be finite before either is stored, so a failed load leaves the
    // frame as it was.
    if (!CFxCustBlock2PointParameter::LoadInstance(chain, context))
        return false;
    OdGeVector3d reference;
    OdGeVector3d normal;
    if (!FxCustBlockResBuf::ReadVector(chain, reference) || !FxCustBlockResBuf::ReadVector(chain, normal) ||
        !reference.isFinite() || !normal.isFinite())
        return false;
    polarImpl()->m_updatedReference = reference;
    polarImpl()->m_updatedNormal = normal;
    return true;
}

// The current frame is written, not the updated one, after the base values; LoadInstance reads
// this pair back into the updated frame.
OdResBufPtr CFxCustBlockPolarParameter::SaveInstance(CFxDbCustBlockGraphInstanceContext* context) const
{
    OdResBufPtr chain = CFxCustBlock2PointParameter::SaveInstance(context);
    FxCustBlockResBuf::AppendVector(chain, polarImpl()->m_currentReference);
    FxCustBlockResBuf::AppendVector(chain, polarImpl()->m_currentNormal);
    return chain;
}
