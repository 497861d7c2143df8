// Base-point parameter: shifting the block, its references and the other parameters, the
// accumulated translate and its reset, per-insertion values.
#include "database/FxCustBlockBasePointParameter.h"

#include "FxCustBlockResBuf.h"
#include "database/FxCustBlockBasePointParameterImpl.h"
#include "database/FxDbCustBlockGraph.h"
#include "database/FxDbCustBlockGraphEvaluationContext.h"
#include "database/FxDbCustBlockGraphImpl.h"

#include "CFxTranslate.h"

#include "db/OdDbBlockTableRecord.h"
#include "db/OdDbObjectIterator.h"
#include "db/OdResBuf.h"
#include "entities/OdDbBlockReference.h"
#include "ge/OdGeMatrix3d.h"
#include "rx/OdRxClass.h"

#include <vector>

// Registers the class with a default constructor, so the parameter can be created from its
// registered name while a graph is read.
OD_RX_CONS_DEFINE_MEMBERS(CFxCustBlockBasePointParameter, CFxCustBlockParameter)

CFxCustBlockBasePointParameterImpl::CFxCustBlockBasePointParameterImpl() : CFxCustBlockParameterImpl(1) {}

CFxCustBlockBasePointParameter::CFxCustBlockBasePointParameter()
    : CFxCustBlockParameter(new CFxCustBlockBasePointParameterImpl)
{
}

CFxCustBlockBasePointParameterImpl* CFxCustBlockBasePointParameter::basePointImpl() const
{
    // The cast holds because the only constructor installs a CFxCustBlockBasePointParameterImpl as
    // the parameter data.
    return static_cast<CFxCustBlockBasePointParameterImpl*>(parameterImpl());
}

OdGeVector3d CFxCustBlockBasePointParameter::GetCurrentTranslate() const
{
    AssertReadEnabled();
    return basePointImpl()->m_currentTranslate;
}

void CFxCustBlockBasePointParameter::SetCurrentTranslate(const OdGeVector3d& translate)
{
    AssertReadEnabled();
    basePointImpl()->m_currentTranslate = translate;
}

OdString CFxCustBlockBasePointParameter::GetBaseName() const
{
    return CFxTranslate::TrOd("custblock_element", "Base Point");
}

// ---- shifting -------------------------------------------------------------------------------------

void CFxCustBlockBasePointParameter::ShiftBlock(const CFxDbCustBlockGraphEvaluationContext* context,
                                                const OdGeVector3d& translate) const
{
    // A null context or a zero shift returns before the block is opened.
    if (!context || translate.isZeroLength())
        return;
    const OdDbBlockTableRecordPtr block =
        OdDbBlockTableRecord::cast(context->GetCurrentBlockId().openObject(OdDb::kForRead));
    if (block.isNull())
        return;
    if (!context->IgnoreBlockEntities())
    {
        // Every entity of the block moves by the same vector in block space; e.g. translate
        // (-2,0,0) moves a line from (2,0,0)-(5,0,0) to (0,0,0)-(3,0,0).
        const OdGeMatrix3d shift = OdGeMatrix3d::translation(translate);
        for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step())
        {
            if (const OdDbEntityPtr entity = it->entity(OdDb::kForWrite))
                entity->transformBy(shift);
        }
    }
    if (context->ModifyBlockReferences())
    {
        // The block's base point, shifted, goes where the reference drew it: the drawing stays as it
        // was (also for a block whose base point is not the origin).
        const OdGePoint3d shiftedBase = block->origin() - translate;
        OdDbObjectIdArray references;
        block->getBlockReferenceIds(references, true);
        for (const OdDbObjectId& id : references)
        {
            // Ids that do not open as block references are skipped. The reference's transform is
            // read before setPosition changes it: with the origin at (0,0,0), translate (-2,0,0)
            // and an unrotated, unscaled reference at (10,0,0), the shifted base (2,0,0) maps to
            // (12,0,0), so the entity once at block (2,0,0), drawn at (12,0,0), now sits at block
            // (0,0,0) and is still drawn at (12,0,0).
            if (const OdDbBlockReferencePtr reference = OdDbBlockReference::cast(id.openObject(OdDb::kForWrite)))
                reference->setPosition(OdGePoint3d(shiftedBase).transformBy(reference->blockTransform()));
        }
    }
}

void CFxCustBlockBasePointParameter::MoveOtherParameters(const OdGeVector3d& translate, bool commit)
{
    const CFxCustBlockParameterImpl* data = parameterImpl();
    // Without a graph there are no other parameters to move.
    if (!data->m_pGraph)
        return;
    // Held for the walk: a parameter's EndEvaluate may not change the graph's element map, but the
    // list must not depend on it.
    std::vector<CFxCustBlockParameterPtr> others;
    for (const auto& node : CFxDbCustBlockGraphImpl::GetImpl(data->m_pGraph)->m_nodes)
    {
        // The base-point parameter leaves its own point alone; EndEvaluate resets it to the origin
        // separately.
        if (node.second.get() == this)
            continue;
        // Elements that are not parameters carry no points and are left out.
        if (CFxCustBlockParameterPtr parameter = CFxCustBlockParameter::cast(node.second.get()))
            others.push_back(parameter);
    }
    // Every other parameter commits its moved points with a context that names no block.
    CFxDbCustBlockGraphEvaluationContext plain(OdDbObjectId(), 0);
    for (const CFxCustBlockParameterPtr& parameter : others)
    {
        const unsigned int count = parameter->GetPointCount();
        for (unsigned int i = 0; i < count; ++i)
        {
            const OdGePoint3d current = parameter->GetCurrentPosition(i);
            const OdGePoint3d updated = parameter->GetUpdatedPosition(i);
            // Current and updated positions both move, so each point keeps its place relative to
            // the shifted entities; e.g. a point at (5,0,0) with translate (-2,0,0) ends at
            // (3,0,0).
            parameter->SetCurrentPosition(i, current + translate);
            parameter->SetUpdatedPosition(i, updated + translate);
        }
        // DecomposeInstanceForSave passes false: its points are moved back without a commit.
        if (commit)
            parameter->EndEvaluate(&plain);
    }
}

// ---- evaluation -----------------------------------------------------------------------------------

bool CFxCustBlockBasePointParameter::BeginEvaluate(CFxDbCustBlockGraphEvaluationContext* context)
{
    CFxCustBlockParameter::BeginEvaluate(context);
    // Cleared here, so only a pass that reaches Evaluate lets EndEvaluate shift the block.
    basePointImpl()->m_bEvaluated = false;
    return true;
}

bool CFxCustBlockBasePointParameter::Evaluate(CFxDbCustBlockGraphEvaluationContext* context)
{
    CFxCustBlockParameter::Evaluate(context);
    basePointImpl()->m_bEvaluated = true;
    return true;
}

bool CFxCustBlockBasePointParameter::EndEvaluate(CFxDbCustBlockGraphEvaluationContext* context)
{
    CFxCustBlockBasePointParameterImpl* data = basePointImpl();
    // The shift is the negated dragged position: point 0 dragged to (2,1,0) gives (-2,-1,0).
    const OdGeVector3d translate = OdGePoint3d::kOrigin - data->m_points[0].updated;
    if (!translate.isZeroLength() && data->m_bEvaluated)
    {
        ShiftBlock(context, translate);
        MoveOtherParameters(translate, true);
        // After the shift the dragged point is the block's origin, so point 0 returns there before
        // the base commit.
        data->m_points[0].updated = OdGePoint3d::kOrigin;
        // Shifts add up: drags giving (-2,0,0) and then (-1,0,0) leave (-3,0,0), which Reset
        // undoes in one shift of (3,0,0).
        data->m_currentTranslate += translate;
    }
    // Cleared in every case, so a later EndEvaluate without an Evaluate shifts nothing.
    data->m_bEvaluated = false;
    return CFxCustBlockParameter::EndEvaluate(context);
}

bool CFxCustBlockBasePointParameter::Reset(CFxDbCustBlockGraphEvaluationContext* context)
{
    CFxCustBlockBasePointParameterImpl* data = basePointImpl();
    data->m_bEvaluated = false;
    if (!data->m_currentTranslate.isZeroLength())
    {
        // Only the block is shifted back here; the points are left to the base Reset that follows.
        ShiftBlock(context, -data->m_currentTranslate);
        data->m_currentTranslate = OdGeVector3d();
    }
    return CFxCustBlockParameter::Reset(context);
}

bool CFxCustBlockBasePointParameter::NeedEvaluate() const
{
    if (CFxCustBlockParameter::NeedEvaluate())
        return true;
    const auto& point = basePointImpl()->m_points[0];
    // Point 0 off the origin in either position means a drag or a load that has not yet been
    // turned into a shift.
    return !(point.updated - OdGePoint3d::kOrigin).isZeroLength() ||
           !(point.current - OdGePoint3d::kOrigin).isZeroLength();
}

bool CFxCustBlockBasePointParameter::Transform(const OdGeMatrix3d& transform, bool)
{
    // The identity returns before the write check, so it also succeeds on an element opened only
    // for read.
    if (transform.isEqualTo(OdGeMatrix3d::kIdentity))
        return true;
    AssertWriteEnabled();
    auto& point = basePointImpl()->m_points[0];
    point.updated.transformBy(transform);
    point.current.transformBy(transform);
    return true;
}

// ---- per-insertion values -------------------------------------------------------------------------

bool CFxCustBlockBasePointParameter::LoadInstance(OdResBufPtr& chain, CFxDbCustBlockGraphInstanceContext* context)
{
    // When the base values fail, this parameter's data is left as it was.
    if (!CFxCustBlockParameter::LoadInstance(chain, context))
        return false;
    CFxCustBlockBasePointParameterImpl* data = basePointImpl();
    data->m_bEvaluated = false;
    OdGeVector3d translate;
    if (!FxCustBlockResBuf::ReadVector(chain, translate))
    {
        // The fallback derives the shift from point 0; e.g. defined (1,0,0) and current (0,0,0)
        // give (-1,0,0). The answer stays false, so the caller still learns that the value was
        // missing.
        data->m_currentTranslate = data->m_points[0].current - data->m_points[0].defined;
        return false;
    }
    data->m_currentTranslate = translate;
    return true;
}

OdResBufPtr CFxCustBlockBasePointParameter::SaveInstance(CFxDbCustBlockGraphInstanceContext* context) const
{
    OdResBufPtr chain = CFxCustBlockParameter::SaveInstance(context);
    // Appended after the base values, which is the order LoadInstance reads them in.
    FxCustBlockResBuf::AppendVector(chain, basePointImpl()->m_currentTranslate);
    return chain;
}

void CFxCustBlockBasePointParameter::ComposeInstanceForLoad()
{
    CFxCustBlockBasePointParameterImpl* data = basePointImpl();
    data->m_currentTranslate = OdGeVector3d();
    // No shift and point 0 at its definition match the block as freshly loaded.
    data->m_points[0].current = data->m_points[0].defined;
}

void CFxCustBlockBasePointParameter::DecomposeInstanceForSave()
{
    const OdGeVector3d translate = basePointImpl()->m_currentTranslate;
    if (!translate.isZeroLength())
        MoveOtherParameters(-translate, false);
}

// ---- traits ---------------------------------------------------------------------------------------

CFxCustBlockElement::Priority CFxCustBlockBasePointParameter::GetPriority() const
{
    // This priority puts the parameter ahead of every other element in evaluation.
    return kPriorityBasePoint;
}

bool CFxCustBlockBasePointParameter::IsUnique() const
{
    // A graph keeps at most one base-point parameter.
    return true;
}

bool CFxCustBlockBasePointParameter::IsAlwaysVisible() const
{
    return true;
}

bool CFxCustBlockBasePointParameter::IsValid() const
{
    return true;
}

bool CFxCustBlockBasePointParameter::IsChain() const
{
    return true;
}

// The argument is ignored, so IsChain stays true.
void CFxCustBlockBasePointParameter::SetChain(bool) {}

unsigned int CFxCustBlockBasePointParameter::GetMaxPointCount() const
{
    return 0;
}

unsigned int CFxCustBlockBasePointParameter::GetRequiredDefinitionPointCount() const
{
    return 0;
}

// ---- filing ---------------------------------------------------------------------------------------

OdResult CFxCustBlockBasePointParameter::dwgInFields(OdDbDwgFiler* filer, CFxDbCustBlockGraph* graph)
{
    // Cleared before reading, so a freshly read parameter never shifts the block in its first
    // EndEvaluate.
    basePointImpl()->m_bEvaluated = false;
    // A refused parameter part is passed on: the element then stays in its filed form, unchanged.
    return CFxCustBlockParameter::dwgInFields(filer, graph);
}
