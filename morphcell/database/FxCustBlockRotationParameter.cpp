// Rotation parameter: the angle between its arms about the normal, the rule that keeps the angle
// point on the circle, drags turned into changes of angle, the normal under mirrors, filing and
// per-insertion values.
#include "database/FxCustBlockRotationParameter.h"

#include "FxCustBlockResBuf.h"
#include "database/FxCustBlockGrip.h"
#include "database/FxCustBlockRotationParameterImpl.h"
#include "database/FxDbCustBlockGraph.h"
#include "database/FxDbCustBlockGraphImpl.h"

#include "CFxTranslate.h"

#include "db/OdDbDwgFiler.h"
#include "db/OdResBuf.h"
#include "ge/OdGeMatrix3d.h"
#include "rx/OdRxClass.h"

#include <cmath>

OD_RX_CONS_DEFINE_MEMBERS(CFxCustBlockRotationParameter, CFxCustBlockParameter)

namespace
{
// Sizes every local position array below and bounds each index that the position and value methods
// accept.
constexpr unsigned int kPointCount = 3;
/// A determinant below this mirrors.
constexpr double kMirrorTolerance = 1e-10;

// Indexes into m_points: the centre, the point whose arm fixes the zero direction and radius, and
// the point that turns.
enum Point : unsigned int
{
    kBasePoint = 0,
    kBaseAnglePoint = 1,
    kAnglePoint = 2,
};

// Picks one of the three positions each point record keeps, so one helper can apply the rule to
// any of them.
enum PositionKind
{
    kDefined,
    kCurrent,
    kUpdated,
};

// Returns a reference, so place reads and writes back the same slot; any kind other than defined
// or current falls to updated.
OdGePoint3d& positionOf(CFxCustBlockParameterImpl::PointRecord& point, PositionKind kind)
{
    switch (kind)
    {
    case kDefined: return point.defined;
    case kCurrent: return point.current;
    default: return point.updated;
    }
}

/// Applies the rule to the stored positions of kind.
void place(CFxCustBlockParameterImpl* data, PositionKind kind, unsigned int index, const OdGePoint3d& position)
{
    // Place works on a plain array, so the positions are copied out. All three are written back,
    // because moving the base point shifts every point.
    OdGePoint3d positions[kPointCount];
    for (unsigned int k = 0; k < kPointCount; ++k)
        positions[k] = positionOf(data->m_points[k], kind);
    CFxCustBlockRotationParameterImpl::Place(positions, index, position);
    for (unsigned int k = 0; k < kPointCount; ++k)
        positionOf(data->m_points[k], kind) = positions[k];
}

/// Measures with the Z axis as normal while alive; the updated normal is put back afterwards,
/// however the scope is left.
class DefinedNormalScope
{
public:
    // Saves the updated normal before overwriting it, so that GetValue and anything else reading
    // m_updatedNormal measures about Z while the scope lives.
    explicit DefinedNormalScope(CFxCustBlockRotationParameterImpl* data) : m_data(data), m_normal(data->m_updatedNormal)
    {
        data->m_updatedNormal = OdGeVector3d::kZAxis;
    }
    // Runs on normal return and when an exception leaves the scope, so the instance's normal is
    // never left at Z.
    ~DefinedNormalScope() { m_data->m_updatedNormal = m_normal; }
    // Copying is refused: each copy's destructor would write the saved normal back again.
    DefinedNormalScope(const DefinedNormalScope&) = delete;
    DefinedNormalScope& operator=(const DefinedNormalScope&) = delete;

private:
    CFxCustBlockRotationParameterImpl* m_data;
    OdGeVector3d m_normal;
};
} // namespace

// Three point records, plus the angle value info that Evaluate later snaps value 0 against.
CFxCustBlockRotationParameterImpl::CFxCustBlockRotationParameterImpl() : CFxCustBlockParameterImpl(kPointCount)
{
    CreateValueInfo(CFxCustBlockParameterValueInfo::kAngle);
}

// Example: with base (0,0,0), base-angle (2,0,0) and angle (0,2,0), moving point 2 to (0,5,0) puts
// it back at (0,2,0), and moving point 1 to (3,0,0) pushes point 2 out to (0,3,0).
void CFxCustBlockRotationParameterImpl::Place(OdGePoint3d (&positions)[kPointCount], unsigned int index,
                                              const OdGePoint3d& position)
{
    // The base point drags the other two by the same shift, so the radius and the angle stay as
    // they were.
    if (index == kBasePoint)
    {
        const OdGeVector3d shift = position - positions[kBasePoint];
        for (OdGePoint3d& point : positions)
            point += shift;
        return;
    }
    positions[index] = position;
    const OdGeVector3d arm = positions[kAnglePoint] - positions[kBasePoint];
    // A zero arm has no direction, so the angle point is left lying on the base point.
    if (!arm.isZeroLength())
        positions[kAnglePoint] =
            positions[kBasePoint] + arm.normal() * positions[kBaseAnglePoint].distanceTo(positions[kBasePoint]);
}

CFxCustBlockRotationParameter::CFxCustBlockRotationParameter()
    : CFxCustBlockParameter(new CFxCustBlockRotationParameterImpl)
{
}

// The cast holds because the constructor always hands the base a rotation impl.
CFxCustBlockRotationParameterImpl* CFxCustBlockRotationParameter::rotationImpl() const
{
    return static_cast<CFxCustBlockRotationParameterImpl*>(parameterImpl());
}

const OdGeVector3d& CFxCustBlockRotationParameter::GetCurrentNormal() const
{
    AssertReadEnabled();
    return rotationImpl()->m_currentNormal;
}

const OdGeVector3d& CFxCustBlockRotationParameter::GetUpdatedNormal() const
{
    AssertReadEnabled();
    return rotationImpl()->m_updatedNormal;
}

// Afterwards the two normals are equal, as EndEvaluate also leaves them.
void CFxCustBlockRotationParameter::SetCurrentNormal(const OdGeVector3d& normal)
{
    AssertReadEnabled();
    rotationImpl()->m_currentNormal = rotationImpl()->m_updatedNormal = normal;
}

bool CFxCustBlockRotationParameter::GetDefinedAngleDirection() const
{
    AssertReadEnabled();
    return rotationImpl()->m_bDefinedAngleDirection;
}

// An unchanged value returns before the write check, so it needs no write access.
void CFxCustBlockRotationParameter::SetDefinedAngleDirection(bool direction)
{
    if (rotationImpl()->m_bDefinedAngleDirection == direction)
        return;
    AssertWriteEnabled();
    rotationImpl()->m_bDefinedAngleDirection = direction;
}

OdString CFxCustBlockRotationParameter::GetBaseName() const
{
    return CFxTranslate::TrOd("custblock_element", "Rotation");
}

unsigned int CFxCustBlockRotationParameter::GetMaxPointCount() const
{
    return 1;
}

unsigned int CFxCustBlockRotationParameter::GetRequiredDefinitionPointCount() const
{
    return kPointCount;
}

// ---- positions ------------------------------------------------------------------------------------

void CFxCustBlockRotationParameter::SetDefinedPosition(unsigned int index, const OdGePoint3d& position)
{
    // An index out of range or an unchanged position is ignored.
    auto& points = parameterImpl()->m_points;
    if (index >= kPointCount || points[index].defined.isEqualTo(position))
        return;
    OdGePoint3d defined[kPointCount];
    for (unsigned int k = 0; k < kPointCount; ++k)
        defined[k] = points[k].defined;
    CFxCustBlockRotationParameterImpl::Place(defined, index, position);
    for (unsigned int k = 0; k < kPointCount; ++k)
    {
        // The moved index is stored even when the rule gives back its old position. Example: base
        // (0,0,0), base-angle (2,0,0), angle (2,0,0); moving the angle point to (5,0,0) places it
        // at (2,0,0) again, but it is still stored.
        if (k == index || !points[k].defined.isEqualTo(defined[k]))
            StoreDefinedPosition(k, defined[k]);
    }
}

void CFxCustBlockRotationParameter::SetCurrentPosition(unsigned int index, const OdGePoint3d& position)
{
    AssertReadEnabled();
    if (index >= kPointCount)
        return;
    // The updated positions get the same request next, run through the rule against their own
    // other points, so they can end up different from the current ones.
    place(parameterImpl(), kCurrent, index, position);
    SetUpdatedPosition(index, position);
}

void CFxCustBlockRotationParameter::SetUpdatedPosition(unsigned int index, const OdGePoint3d& position)
{
    AssertReadEnabled();
    if (index < kPointCount)
        place(parameterImpl(), kUpdated, index, position);
}

// ---- values ---------------------------------------------------------------------------------------

OdResBufPtr CFxCustBlockRotationParameter::GetValue(unsigned int index)
{
    // Only value 0 is the angle; the base parameter answers every other index.
    if (index != 0)
        return CFxCustBlockParameter::GetValue(index);
    AssertReadEnabled();
    const auto& points = parameterImpl()->m_points;
    const OdGeVector3d baseArm = points[kBaseAnglePoint].updated - points[kBasePoint].updated;
    const OdGeVector3d arm = points[kAnglePoint].updated - points[kBasePoint].updated;
    // Uses the updated positions. Example: base-angle arm (1,0,0), angle arm (0,1,0) and normal Z
    // give π/2.
    return OdResBuf::newRb(OdResBuf::kRtAngle, baseArm.angleAbout(arm, rotationImpl()->m_updatedNormal));
}

bool CFxCustBlockRotationParameter::SetValue(unsigned int index, OdResBufPtr value)
{
    // The base parameter gets the first chance; this method handles only what it declines.
    if (CFxCustBlockParameter::SetValue(index, value))
        return true;
    if (index != 0 || value.isNull())
        return false;
    const int type = value->restype();
    if ((type != OdResBuf::kRtDouble && type != OdResBuf::kDxfReal && type != OdResBuf::kRtAngle &&
         type != OdResBuf::kDxfAngle) ||
        !std::isfinite(value->getDouble()))
        return false;
    AssertReadEnabled();
    auto& points = parameterImpl()->m_points;
    const OdGeVector3d& normal = rotationImpl()->m_updatedNormal;
    // Turning the base-angle arm itself keeps the angle point at that arm's length, so the circle
    // rule holds without calling Place. Example: arm (2,0,0) turned by π/2 about Z puts the angle
    // point at base + (0,2,0).
    OdGeVector3d arm = points[kBaseAnglePoint].updated - points[kBasePoint].updated;
    // Without a base-angle arm or a normal there is nothing to turn from or about.
    if (arm.isZeroLength() || normal.isZeroLength())
        return false;
    const FiniteUpdateGuard guard(*this);
    arm.rotateBy(value->getDouble(), normal);
    points[kAnglePoint].updated = points[kBasePoint].updated + arm;
    return true;
}

OdResBufPtr CFxCustBlockRotationParameter::GetDefinitionValue(unsigned int index)
{
    const DefinedNormalScope scope(rotationImpl());
    return CFxCustBlockParameter::GetDefinitionValue(index);
}

bool CFxCustBlockRotationParameter::SetDefinitionValue(unsigned int index, OdResBufPtr value)
{
    const DefinedNormalScope scope(rotationImpl());
    return CFxCustBlockParameter::SetDefinitionValue(index, value);
}

bool CFxCustBlockRotationParameter::IsGripVisible(unsigned int, bool checkVisibility) const
{
    if (checkVisibility && !IsVisible())
        return false;
    return !GetConnectedActions().isEmpty();
}

// ---- evaluation -----------------------------------------------------------------------------------

bool CFxCustBlockRotationParameter::Evaluate(CFxDbCustBlockGraphEvaluationContext* context)
{
    if (!CFxCustBlockParameter::Evaluate(context))
        return false;
    const FiniteUpdateGuard guard(*this);
    // Read again at each call, because the positions change between the reads.
    const auto angle = [this] { return GetValue(0)->getDouble(); };
    for (unsigned int i = 0; i < kPointCount; ++i)
    {
        const OdGeVector3d drag = GetGripDrag(i);
        if (drag.isZeroLength())
            continue;
        const OdGePoint3d start = GetUpdatedPosition(i);
        const OdGeVector3d gripOffset = FindGrip(i)->GetCurrentOffset();
        // The change of angle the drag makes at the grip is the change the parameter takes.
        const double angle0 = angle();
        SetUpdatedPosition(i, start + gripOffset);
        const double angle1 = angle();
        SetUpdatedPosition(i, start + gripOffset + drag);
        const double angle2 = angle();
        // A drag of the base point carries the whole parameter along and leaves the angle.
        SetUpdatedPosition(i, i == kBasePoint ? start + drag : start);
        SetValue(0, OdResBuf::newRb(OdResBuf::kRtAngle, angle2 - (angle1 - angle0)));
    }
    // Snaps to the nearest value of the value set, whether or not any grip moved.
    SetValue(0, OdResBuf::newRb(OdResBuf::kRtAngle, rotationImpl()->Angle()->GetClosestValue(angle(), this)));
    return true;
}

bool CFxCustBlockRotationParameter::EndEvaluate(CFxDbCustBlockGraphEvaluationContext* context)
{
    if (!CFxCustBlockParameter::EndEvaluate(context))
        return false;
    CFxCustBlockRotationParameterImpl* data = rotationImpl();
    // Commits the normal that this evaluation measured with.
    data->m_currentNormal = data->m_updatedNormal;
    const auto& points = data->m_points;
    const OdGeVector3d& normal = data->m_updatedNormal;
    // Both angles are measured from the defined base-angle arm, about the updated normal.
    const OdGeVector3d baseArm = points[kBaseAnglePoint].defined - points[kBasePoint].defined;
    const double defined = baseArm.angleAbout(points[kAnglePoint].defined - points[kBasePoint].defined, normal);
    // Example: a defined angle of π/4 and an updated angle of 3π/4 turn every grip's definition
    // offset by π/2. Points without a grip are skipped.
    const double updated = baseArm.angleAbout(points[kAnglePoint].updated - points[kBasePoint].updated, normal);
    for (unsigned int i = 0; i < kPointCount; ++i)
    {
        if (CFxCustBlockGrip* grip = FindGrip(i))
            grip->SetCurrentOffset(OdGeVector3d(grip->GetDefinitionOffset()).rotateBy(updated - defined, normal));
    }
    return true;
}

bool CFxCustBlockRotationParameter::Reset(CFxDbCustBlockGraphEvaluationContext* context)
{
    if (!CFxCustBlockParameter::Reset(context))
        return false;
    // Both normals are reset together, so the next evaluation starts from matching current and
    // updated normals.
    rotationImpl()->m_currentNormal = rotationImpl()->m_updatedNormal = OdGeVector3d::kZAxis;
    return true;
}

bool CFxCustBlockRotationParameter::Transform(const OdGeMatrix3d& transform, bool afterRedefine)
{
    if (!CFxCustBlockParameter::Transform(transform, afterRedefine))
        return false;
    // A determinant below −1e-10 counts as a mirror, for example −1 for a mirror across the YZ
    // plane; a near-zero determinant does not. A second mirror negates the normal again, which
    // restores it.
    const bool mirror = transform.det() < -kMirrorTolerance;
    if (mirror && !afterRedefine)
        rotationImpl()->m_updatedNormal.negate();
    if (mirror && !IsChain())
        rotationImpl()->m_currentNormal.negate();
    return true;
}

// ---- per-insertion values and filing --------------------------------------------------------------

bool CFxCustBlockRotationParameter::LoadInstance(OdResBufPtr& chain, CFxDbCustBlockGraphInstanceContext* context)
{
    if (!CFxCustBlockParameter::LoadInstance(chain, context))
        return false;
    OdGeVector3d normal;
    // Only the updated normal is read. SaveInstance writes the current normal, so a saved normal
    // comes back as the updated one and becomes current at the next EndEvaluate.
    if (!FxCustBlockResBuf::ReadVector(chain, normal) || !normal.isFinite())
        return false;
    rotationImpl()->m_updatedNormal = normal;
    return true;
}

OdResBufPtr CFxCustBlockRotationParameter::SaveInstance(CFxDbCustBlockGraphInstanceContext* context) const
{
    OdResBufPtr chain = CFxCustBlockParameter::SaveInstance(context);
    FxCustBlockResBuf::AppendVector(chain, rotationImpl()->m_currentNormal);
    return chain;
}

OdResult CFxCustBlockRotationParameter::dwgInFields(OdDbDwgFiler* filer, CFxDbCustBlockGraph* graph)
{
    const OdResult result = CFxCustBlockParameter::dwgInFields(filer, graph);
    if (result != eOk)
        return result;
    // With no graph, the field is taken as present.
    const bool filed = !graph || CFxDbCustBlockGraphImpl::GetImpl(graph)->IsVersionAtLeast(0, 5);
    // The && short-circuit matters: for graphs older than 0.5, rdBool is never called, so no byte
    // is consumed and the value is false.
    rotationImpl()->m_bDefinedAngleDirection = filed && filer->rdBool();
    return eOk;
}

void CFxCustBlockRotationParameter::dwgOutFields(OdDbDwgFiler* filer, const CFxDbCustBlockGraph* graph) const
{
    CFxCustBlockParameter::dwgOutFields(filer, graph);
    // The write uses the same condition as the read, so the writer and the reader step over the
    // same bytes.
    if (!graph || CFxDbCustBlockGraphImpl::GetImpl(graph)->IsVersionAtLeast(0, 5))
        filer->wrBool(rotationImpl()->m_bDefinedAngleDirection);
}
