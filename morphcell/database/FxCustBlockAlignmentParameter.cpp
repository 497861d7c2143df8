// Alignment parameter: the grip direction, transforms and filing of the alignment type.
#include "database/FxCustBlockAlignmentParameter.h"

#include "database/FxCustBlockAlignmentGrip.h"
#include "database/FxCustBlockAlignmentParameterImpl.h"
#include "database/FxDbCustBlockGraphEvaluationContext.h"
#include "database/FxDbCustBlockGraphImpl.h"

#include "CFxTranslate.h"

#include "db/OdDbDwgFiler.h"
#include "ge/OdGeMatrix3d.h"
#include "rx/OdRxClass.h"

OD_RX_CONS_DEFINE_MEMBERS(CFxCustBlockAlignmentParameter, CFxCustBlockParameter)

namespace
{
// The implementation is built with this count, so points 0, 1 and 2 exist.
constexpr unsigned int kPointCount = 3;
constexpr double kQuarterTurn = 1.5707963267948966;
} // namespace

CFxCustBlockAlignmentParameterImpl::CFxCustBlockAlignmentParameterImpl() : CFxCustBlockParameterImpl(kPointCount) {}

CFxCustBlockAlignmentParameter::CFxCustBlockAlignmentParameter()
    : CFxCustBlockParameter(new CFxCustBlockAlignmentParameterImpl)
{
}

CFxCustBlockAlignmentParameterImpl* CFxCustBlockAlignmentParameter::alignmentImpl() const
{
    return static_cast<CFxCustBlockAlignmentParameterImpl*>(parameterImpl());
}

CFxCustBlockAlignmentParameter::AlignmentType CFxCustBlockAlignmentParameter::GetAlignmentType() const
{
    AssertReadEnabled();
    return static_cast<AlignmentType>(alignmentImpl()->m_alignmentType);
}

void CFxCustBlockAlignmentParameter::SetAlignmentType(AlignmentType type)
{
    // An unchanged value returns before AssertWriteEnabled, so setting the same type needs no
    // write access.
    if (alignmentImpl()->m_alignmentType == type)
        return;
    AssertWriteEnabled();
    alignmentImpl()->m_alignmentType = type;
}

OdString CFxCustBlockAlignmentParameter::GetBaseName() const
{
    return CFxTranslate::TrOd("custblock_element", "Alignment");
}

bool CFxCustBlockAlignmentParameter::Evaluate(CFxDbCustBlockGraphEvaluationContext* context)
{
    CFxCustBlockParameter::Evaluate(context);
    // After a block redefine the point positions are reset through ResetPointPositions, which
    // drops positions taken over from the insertion.
    if (context && context->IsAfterBlockRedefine())
        parameterImpl()->ResetPointPositions();
    return true;
}

bool CFxCustBlockAlignmentParameter::EndEvaluate(CFxDbCustBlockGraphEvaluationContext* context)
{
    if (!CFxCustBlockParameter::EndEvaluate(context))
        return false;
    const CFxCustBlockParameterImpl* data = parameterImpl();
    // Grip 0 is looked up in the graph. Only an alignment grip gets a direction; anything else, or
    // no graph, ends with true and no change.
    const CFxCustBlockElement* element =
        data->m_pGraph ? CFxDbCustBlockGraphImpl::GetImpl(data->m_pGraph)->FindNode(GetGrip(0)) : nullptr;
    const CFxCustBlockAlignmentGripPtr grip = CFxCustBlockAlignmentGrip::cast(element);
    if (grip.isNull())
        return true;
    // The direction runs from point 0 to point 1. A zero vector, or one codirectional with Z,
    // falls back to the X axis. For example, (0,0,0) to (0,3,0) gives (0,1,0); perpendicular
    // alignment turns that a quarter turn about Z to (-1,0,0).
    OdGeVector3d direction = GetCurrentPosition(1) - GetCurrentPosition(0);
    if (direction.isZeroLength() || direction.isCodirectionalTo(OdGeVector3d::kZAxis))
        direction = OdGeVector3d::kXAxis;
    else
        direction.normalize();
    if (alignmentImpl()->m_alignmentType == kAlignPerpendicular)
        direction.rotateBy(kQuarterTurn, OdGeVector3d::kZAxis);
    grip->SetCurrentDirection(direction);
    return true;
}

void CFxCustBlockAlignmentParameter::ComposeInstanceForLoad()
{
    // Composing for load resets the point positions the same way a block redefine does in
    // Evaluate.
    parameterImpl()->ResetPointPositions();
}

bool CFxCustBlockAlignmentParameter::Transform(const OdGeMatrix3d& transform, bool)
{
    // The caller's after-redefine flag is dropped, and the base always receives false.
    return CFxCustBlockParameter::Transform(transform, false);
}

bool CFxCustBlockAlignmentParameter::NeedEvaluate() const
{
    // Answers false whatever the state.
    return false;
}

bool CFxCustBlockAlignmentParameter::IsValid() const
{
    return true;
}

bool CFxCustBlockAlignmentParameter::IsOrderSupported() const
{
    return false;
}

bool CFxCustBlockAlignmentParameter::IsGripVisible(unsigned int, bool checkVisibility) const
{
    return !checkVisibility || IsVisible();
}

unsigned int CFxCustBlockAlignmentParameter::GetMaxPointCount() const
{
    return 0;
}

unsigned int CFxCustBlockAlignmentParameter::GetRequiredDefinitionPointCount() const
{
    // A single definition point is required.
    return 1;
}

OdResult CFxCustBlockAlignmentParameter::dwgInFields(OdDbDwgFiler* filer, CFxDbCustBlockGraph* graph)
{
    // A refused parameter part is passed on (the element then stays in its filed form, unchanged)
    // instead of reading the alignment type from the wrong place.
    const OdResult result = CFxCustBlockParameter::dwgInFields(filer, graph);
    if (result != eOk)
        return result;
    // The value is stored as read, with no range check. GetAlignmentType casts it to the enum.
    alignmentImpl()->m_alignmentType = filer->rdInt32();
    return eOk;
}

void CFxCustBlockAlignmentParameter::dwgOutFields(OdDbDwgFiler* filer, const CFxDbCustBlockGraph* graph) const
{
    CFxCustBlockParameter::dwgOutFields(filer, graph);
    // Written last, after the parameter fields, in the same order dwgInFields reads them.
    filer->wrInt32(alignmentImpl()->m_alignmentType);
}
