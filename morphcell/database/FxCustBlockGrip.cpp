// Grip base: definition and current values, the owning parameter, evaluation, filing and
// per-insertion values.
#include "database/FxCustBlockGrip.h"

#include "FxCustBlockResBuf.h"
#include "database/FxCustBlockGripImpl.h"
#include "database/FxCustBlockParameter.h"
#include "database/FxDbCustBlockGraph.h"
#include "database/FxDbCustBlockGraphImpl.h"

#include "db/OdDbDwgFiler.h"
#include "db/OdResBuf.h"
#include "rx/OdRxClass.h"

// Runtime class registration without a creator, so the base grip cannot be instantiated through
// the class registry.
OD_RX_NO_CONS_DEFINE_MEMBERS(CFxCustBlockGrip, CFxCustBlockElement)

CFxCustBlockGripImpl::CFxCustBlockGripImpl() = default;
CFxCustBlockGripImpl::~CFxCustBlockGripImpl() = default;

// The element base holds the impl; gripImpl() casts it back, which relies on every grip being
// built with a CFxCustBlockGripImpl or a class derived from it.
CFxCustBlockGrip::CFxCustBlockGrip(CFxCustBlockGripImpl* impl) : CFxCustBlockElement(impl) {}

CFxCustBlockGripImpl* CFxCustBlockGrip::gripImpl() const
{
    // GetImplBase takes a non-const element, hence the const_cast.
    return static_cast<CFxCustBlockGripImpl*>(GetImplBase(const_cast<CFxCustBlockGrip*>(this)));
}

bool CFxCustBlockGrip::IsFixed() const
{
    // The base answer is false; a grip kind may override it.
    return false;
}

// ---- values ---------------------------------------------------------------------------------------

const OdGePoint3d& CFxCustBlockGrip::GetDefindedPosition() const
{
    AssertReadEnabled();
    return gripImpl()->m_definedPosition;
}

const OdGeVector3d& CFxCustBlockGrip::GetDefinitionDirection() const
{
    AssertReadEnabled();
    return gripImpl()->m_definitionDirection;
}

const OdGeVector3d& CFxCustBlockGrip::GetDefinitionOffset() const
{
    AssertReadEnabled();
    return gripImpl()->m_definitionOffset;
}

const OdGePoint3d& CFxCustBlockGrip::GetCurrentPosition() const
{
    AssertReadEnabled();
    return gripImpl()->m_currentPosition;
}

const OdGeVector3d& CFxCustBlockGrip::GetCurrentDirection() const
{
    AssertReadEnabled();
    return gripImpl()->m_currentDirection;
}

const OdGeVector3d& CFxCustBlockGrip::GetCurrentOffset() const
{
    AssertReadEnabled();
    return gripImpl()->m_currentOffset;
}

const OdGePoint3d& CFxCustBlockGrip::GetUpdatedPosition() const
{
    AssertReadEnabled();
    return gripImpl()->m_updatedPosition;
}

bool CFxCustBlockGrip::IsInsertionPointCyclingEnabled() const
{
    AssertReadEnabled();
    return gripImpl()->m_bInsertionPointCyclingEnabled;
}

OdGePoint3d CFxCustBlockGrip::GetDisplayPosition() const
{
    AssertReadEnabled();
    // Example: current position (10,0,0) with current offset (0,2,0) draws the handle at (10,2,0).
    return gripImpl()->m_currentPosition + gripImpl()->m_currentOffset;
}

OdGeVector3d CFxCustBlockGrip::GetOffset() const
{
    AssertReadEnabled();
    // Zero when nothing was dragged, because SetCurrentPosition writes the same point into both
    // fields. Example: current (10,0,0), updated (13,0,0) gives a drag of (3,0,0).
    return gripImpl()->m_updatedPosition - gripImpl()->m_currentPosition;
}

void CFxCustBlockGrip::SetDefindedPosition(const OdGePoint3d& position)
{
    // The equality test (global tolerance) comes before AssertWriteEnabled, so an unchanged value
    // never opens the graph for write.
    if (gripImpl()->m_definedPosition.isEqualTo(position))
        return;
    AssertWriteEnabled();
    gripImpl()->m_definedPosition = position;
    // The current and updated positions follow the new definition, which discards any pending
    // drag.
    SetCurrentPosition(position);
}

void CFxCustBlockGrip::SetDefinitionDirection(const OdGeVector3d& direction)
{
    if (gripImpl()->m_definitionDirection.isEqualTo(direction))
        return;
    AssertWriteEnabled();
    gripImpl()->m_definitionDirection = direction;
    // A changed definition also replaces the current direction, so the present state matches what
    // Reset would restore.
    gripImpl()->m_currentDirection = direction;
}

void CFxCustBlockGrip::SetDefinitionOffset(const OdGeVector3d& offset)
{
    if (gripImpl()->m_definitionOffset.isEqualTo(offset))
        return;
    AssertWriteEnabled();
    gripImpl()->m_definitionOffset = offset;
    gripImpl()->m_currentOffset = offset;
}

void CFxCustBlockGrip::SetCurrentPosition(const OdGePoint3d& position)
{
    // Only read access is asserted: current and updated values are per-evaluation data, not
    // definition data.
    AssertReadEnabled();
    gripImpl()->m_currentPosition = position;
    // Writing both makes GetOffset zero and IsMoved false, so the grip stops asking for
    // evaluation.
    gripImpl()->m_updatedPosition = position;
}

void CFxCustBlockGrip::SetUpdatedPosition(const OdGePoint3d& position)
{
    AssertReadEnabled();
    gripImpl()->m_updatedPosition = position;
}

void CFxCustBlockGrip::SetDisplayPosition(const OdGePoint3d& position)
{
    AssertReadEnabled();
    // The inverse of GetDisplayPosition. Example: the handle dragged to (10,5,0) with current
    // offset (0,2,0) puts the updated key point at (10,3,0).
    gripImpl()->m_updatedPosition = position - gripImpl()->m_currentOffset;
}

void CFxCustBlockGrip::SetCurrentDirection(const OdGeVector3d& direction)
{
    AssertReadEnabled();
    gripImpl()->m_currentDirection = direction;
}

void CFxCustBlockGrip::SetCurrentOffset(const OdGeVector3d& offset)
{
    AssertReadEnabled();
    gripImpl()->m_currentOffset = offset;
}

void CFxCustBlockGrip::SetInsertionPointCyclingEnabled(bool enabled)
{
    if (enabled == gripImpl()->m_bInsertionPointCyclingEnabled)
        return;
    AssertWriteEnabled();
    gripImpl()->m_bInsertionPointCyclingEnabled = enabled;
}

int CFxCustBlockGrip::GetParameter(unsigned int* pointIndex) const
{
    AssertReadEnabled();
    const CFxCustBlockGripImpl* data = gripImpl();
    // Without a graph no connection can be resolved; 0 is the null id.
    if (!data->m_pGraph)
        return 0;
    const CFxDbCustBlockGraphImpl* graph = CFxDbCustBlockGraphImpl::GetImpl(data->m_pGraph);
    // Out-connections are searched in order; ids that are not found or are not parameters are
    // skipped, and the first parameter holding this grip at any point wins.
    for (int id : data->m_outConnections)
    {
        const CFxCustBlockElement* element = graph->FindNode(id);
        const CFxCustBlockParameter* parameter = element ? CFxCustBlockParameter::cast(element).get() : nullptr;
        if (!parameter)
            continue;
        const unsigned int count = parameter->GetPointCount();
        for (unsigned int i = 0; i < count; ++i)
        {
            // The parameter's point record stores a grip id, which is compared with this grip's
            // own element id.
            if (parameter->GetGrip(i) == data->m_elementId)
            {
                if (pointIndex)
                    *pointIndex = i;
                return id;
            }
        }
    }
    return 0;
}

// ---- element protocol -----------------------------------------------------------------------------

bool CFxCustBlockGrip::BeginEvaluate(CFxDbCustBlockGraphEvaluationContext*)
{
    // Nothing to prepare; true lets the evaluation go on.
    return true;
}

bool CFxCustBlockGrip::Evaluate(CFxDbCustBlockGraphEvaluationContext*)
{
    return true;
}

bool CFxCustBlockGrip::Transform(const OdGeMatrix3d&, bool)
{
    return true;
}

bool CFxCustBlockGrip::EndEvaluate(CFxDbCustBlockGraphEvaluationContext*)
{
    // Commits the drag: afterwards current equals updated and IsMoved is false until the next
    // drag.
    gripImpl()->m_currentPosition = gripImpl()->m_updatedPosition;
    return true;
}

bool CFxCustBlockGrip::Reset(CFxDbCustBlockGraphEvaluationContext*)
{
    CFxCustBlockGripImpl* data = gripImpl();
    // Every current value returns to its definition, and the pending drag is dropped.
    data->m_updatedPosition = data->m_definedPosition;
    data->m_currentPosition = data->m_definedPosition;
    data->m_currentDirection = data->m_definitionDirection;
    data->m_currentOffset = data->m_definitionOffset;
    return true;
}

bool CFxCustBlockGrip::LoadInstance(OdResBufPtr& chain, CFxDbCustBlockGraphInstanceContext* context)
{
    // The element's own values come first in the chain; a failure there stops before any grip
    // value is read.
    if (!CFxCustBlockElement::LoadInstance(chain, context))
        return false;
    CFxCustBlockGripImpl* data = gripImpl();
    OdGeVector3d offset;
    OdGeVector3d direction;
    OdGePoint3d position;
    if (!FxCustBlockResBuf::ReadVector(chain, offset) || !FxCustBlockResBuf::ReadVector(chain, direction) ||
        !FxCustBlockResBuf::ReadPoint(chain, position))
        return false;
    // The fields are assigned only after all three reads succeed, so a short or malformed chain
    // leaves the grip as it was.
    data->m_currentOffset = offset;
    data->m_currentDirection = direction;
    data->m_updatedPosition = position;
    // Both positions take the loaded point, so the grip starts unmoved.
    data->m_currentPosition = position;
    return true;
}

OdResBufPtr CFxCustBlockGrip::SaveInstance(CFxDbCustBlockGraphInstanceContext* context) const
{
    // The values are appended in the order LoadInstance reads them: offset, direction, then the
    // current position, which LoadInstance restores into both positions.
    OdResBufPtr chain = CFxCustBlockElement::SaveInstance(context);
    const CFxCustBlockGripImpl* data = gripImpl();
    FxCustBlockResBuf::AppendVector(chain, data->m_currentOffset);
    FxCustBlockResBuf::AppendVector(chain, data->m_currentDirection);
    FxCustBlockResBuf::AppendPoint(chain, data->m_currentPosition);
    return chain;
}

bool CFxCustBlockGrip::IsMoved() const
{
    // True while a drag set by SetUpdatedPosition or SetDisplayPosition is still waiting for
    // EndEvaluate.
    return !gripImpl()->m_currentPosition.isEqualTo(gripImpl()->m_updatedPosition);
}

bool CFxCustBlockGrip::NeedEvaluate() const
{
    return IsMoved();
}

bool CFxCustBlockGrip::IsVisible() const
{
    unsigned int pointIndex = 0;
    const int parameterId = GetParameter(&pointIndex);
    // A null id means no parameter among the out-connections holds this grip.
    if (CFxCustBlockElement::IsNullId(parameterId))
        return false;
    // GetParameter returned this id only after finding it as a parameter in the same graph, so the
    // lookup and cast below succeed.
    const CFxCustBlockElement* element =
        CFxDbCustBlockGraphImpl::GetImpl(gripImpl()->m_pGraph)->FindNode(parameterId);
    // Passing true also requires the parameter itself to be visible.
    return CFxCustBlockParameter::cast(element)->IsGripVisible(pointIndex, true);
}

// ---- filing ---------------------------------------------------------------------------------------

OdResult CFxCustBlockGrip::dwgInFields(OdDbDwgFiler* filer, CFxDbCustBlockGraph* graph)
{
    // Base element fields first; on failure the grip fields are not read.
    const OdResult result = CFxCustBlockElement::dwgInFields(filer, graph);
    if (result != eOk)
        return result;
    CFxCustBlockGripImpl* data = gripImpl();
    data->m_definitionOffset = filer->rdVector3d();
    data->m_definitionDirection = filer->rdVector3d();
    data->m_definedPosition = filer->rdPoint3d();
    // The value read is kept, but dwgOutFields always writes 0 in this slot.
    data->m_reserved = filer->rdInt32();
    // Without a graph the current format is assumed, so the flag is read.
    const bool hasCyclingFlag = !graph || CFxDbCustBlockGraphImpl::GetImpl(graph)->IsVersionAtLeast(0, 3);
    // Older graphs have no such field and default to true.
    data->m_bInsertionPointCyclingEnabled = hasCyclingFlag ? filer->rdBool() : true;
    return eOk;
}

void CFxCustBlockGrip::dwgOutFields(OdDbDwgFiler* filer, const CFxDbCustBlockGraph* graph) const
{
    CFxCustBlockElement::dwgOutFields(filer, graph);
    const CFxCustBlockGripImpl* data = gripImpl();
    filer->wrVector3d(data->m_definitionOffset);
    filer->wrVector3d(data->m_definitionDirection);
    filer->wrPoint3d(data->m_definedPosition);
    // The reserved slot is written as 0 whatever m_reserved holds.
    filer->wrInt32(0);
    // The same version test as in dwgInFields keeps writing and reading in step.
    if (!graph || CFxDbCustBlockGraphImpl::GetImpl(graph)->IsVersionAtLeast(0, 3))
        filer->wrBool(data->m_bInsertionPointCyclingEnabled);
}

OdResult CFxCustBlockGrip::dxfInFields(OdDbDxfFiler* filer, CFxDbCustBlockGraph* graph)
{
    // Grips have no fields of their own in DXF.
    return CFxCustBlockElement::dxfInFields(filer, graph);
}

void CFxCustBlockGrip::dxfOutFields(OdDbDxfFiler* filer, const CFxDbCustBlockGraph* graph) const
{
    CFxCustBlockElement::dxfOutFields(filer, graph);
}
