// Action base: the parameter link and its validation, the modifiers, the selection sets and what an
// action does as an element of the graph (frames and transforms live in FxCustBlockActionSelection,
// filing and per-insertion values in FxCustBlockActionFiling).
#include "database/FxCustBlockAction.h"

#include "database/FxCustBlockActionImpl.h"
#include "database/FxCustBlockParameter.h"
#include "database/FxDbCustBlockGraph.h"
#include "database/FxDbCustBlockGraphImpl.h"

#include "FxAssertReporter.h"

#include "ge/OdGeMatrix3d.h"
#include "rx/OdRxClass.h"

#include <cmath>

// Registers the class under CFxCustBlockElement without a factory, so only concrete kinds built
// through the protected constructor come into being.
OD_RX_NO_CONS_DEFINE_MEMBERS(CFxCustBlockAction, CFxCustBlockElement)

namespace
{
// Change threshold for SetAngleOffsetAndDistanceMultiplier: a multiplier of 1.0 replaced by
// 1.00000000005 differs by 5e-11, counts as unchanged and needs no write open.
constexpr double kValueTolerance = 1e-10;

/// The shared answer for an index out of range.
const OdArray<OdDbObjectId> kNoEntities;
// The empty frame that GetSelectionDefinition hands out for an index out of range; being a
// namespace-scope object, the returned reference stays valid for the caller.
const OdArray<OdGePoint3d> kNoPoints;
} // namespace

// ---- data -----------------------------------------------------------------------------------------

CFxCustBlockActionImpl::CFxCustBlockActionImpl(unsigned int selectionSetCount,
                                               CFxCustBlockAction::ModifierKind modifierKind)
    : m_modifierKind(modifierKind), m_selectionSets(selectionSetCount)
{
}

CFxCustBlockActionImpl::~CFxCustBlockActionImpl() = default;

// Runs when connection id goes away: each element entry and the parameter link are given the id,
// so a link to that element no longer stays behind.
void CFxCustBlockActionImpl::OnConnectionRemoved(int id)
{
    for (ActionSelectionSet& set : m_selectionSets)
    {
        // Walks backwards so removeAt(k) only shifts entries already visited; with three entries k
        // takes 2, 1, 0, and the unsigned test k-- > 0 stops at zero without wrapping.
        for (unsigned int k = set.elements.size(); k-- > 0;)
        {
            RemoveValueFrom(id, set.elements[k].element);
            // Only an entry whose link is null after RemoveValueFrom is dropped; entries naming
            // other elements stay in place.
            if (CFxCustBlockElement::IsNullId(set.elements[k].element.Get()))
                set.elements.removeAt(k);
        }
    }
    RemoveValueFrom(id, m_parameter);
}

// ---- element protocol -----------------------------------------------------------------------------

CFxCustBlockAction::CFxCustBlockAction(CFxCustBlockActionImpl* impl) : CFxCustBlockElement(impl) {}

// GetImplBase takes a non-const element, hence the const_cast; the static_cast relies on the
// constructor having received a CFxCustBlockActionImpl.
CFxCustBlockActionImpl* CFxCustBlockAction::actionImpl() const
{
    return static_cast<CFxCustBlockActionImpl*>(GetImplBase(const_cast<CFxCustBlockAction*>(this)));
}

// The base evaluation steps do nothing and report success, so a kind overrides only the steps it
// needs.
bool CFxCustBlockAction::BeginEvaluate(CFxDbCustBlockGraphEvaluationContext*)
{
    return true;
}

bool CFxCustBlockAction::Evaluate(CFxDbCustBlockGraphEvaluationContext*)
{
    return true;
}

bool CFxCustBlockAction::EndEvaluate(CFxDbCustBlockGraphEvaluationContext*)
{
    return true;
}

bool CFxCustBlockAction::Reset(CFxDbCustBlockGraphEvaluationContext*)
{
    CFxCustBlockActionImpl* data = actionImpl();
    // Transform changes only the current values, so copying the definition values back undoes a
    // negated angle or a moved base point.
    data->m_currentAngleOffset = data->m_definitionAngleOffset;
    data->m_currentBaseOffset = data->m_definitionBaseOffset;
    return true;
}

bool CFxCustBlockAction::Transform(const OdGeMatrix3d& transform, bool)
{
    CFxCustBlockActionImpl* data = actionImpl();
    if (data->m_modifierKind == kAngleOffsetAndDistanceMultiplier)
    {
        // A negative determinant means the transform reverses orientation: mirroring with diag(-1,
        // 1, 1) has det -1, and an offset of 30 degrees becomes -30.
        if (transform.det() < 0.0)
            data->m_currentAngleOffset = -data->m_currentAngleOffset;
    }
    else if (data->m_modifierKind == kBaseOffset && data->m_bIndependentBasePoint)
    {
        // The offset is read as a position from the origin and transformed as a point, so
        // translations move it too, then stored back as a vector; a relative base offset is not
        // touched here.
        OdGePoint3d moved = OdGePoint3d::kOrigin + data->m_currentBaseOffset;
        moved.transformBy(transform);
        // A transform that does not keep the point finite leaves it where it was.
        if (moved.isFinite())
            data->m_currentBaseOffset = moved.asVector();
    }
    return true;
}

bool CFxCustBlockAction::IsConnectionSuppressed(int id) const
{
    const CFxCustBlockElementImpl* data = actionImpl();
    // Without a graph every connection is suppressed; with one, a connection is suppressed when
    // its element is missing or is not a parameter, such as the elements of the selection sets.
    const CFxCustBlockElement* element =
        data->m_pGraph ? CFxDbCustBlockGraphImpl::GetImpl(data->m_pGraph)->FindNode(id) : nullptr;
    return !element || CFxCustBlockParameter::cast(element).isNull();
}

bool CFxCustBlockAction::NeedEvaluate() const
{
    return false;
}

bool CFxCustBlockAction::IsValid() const
{
    AssertReadEnabled();
    for (const CFxCustBlockActionImpl::ActionSelectionSet& set : actionImpl()->m_selectionSets)
    {
        // Current entities are not consulted; only definition entities or elements make the action
        // valid.
        if (!set.definitionEntities.isEmpty() || !set.elements.isEmpty())
            return true;
    }
    return false;
}

// ---- the action protocol --------------------------------------------------------------------------

bool CFxCustBlockAction::TransformAllSelections(CFxDbCustBlockGraphEvaluationContext* context,
                                                const OdGeMatrix3d& transform)
{
    bool result = true;
    const unsigned int count = GetRequiredSelectionSetCount();
    for (unsigned int i = 0; i < count; ++i)
        result = TransformSelection(context, i, transform) && result;
    return result;
}

CFxCustBlockParameter* CFxCustBlockAction::FindParameter() const
{
    const CFxCustBlockActionImpl* data = actionImpl();
    const int id = data->m_parameter.Get();
    // A null id or a missing graph gives null before any lookup; the isKindOf test below keeps the
    // static_cast from applying to a non-parameter node.
    if (CFxCustBlockElement::IsNullId(id) || !data->m_pGraph)
        return nullptr;
    CFxCustBlockElement* element = CFxDbCustBlockGraphImpl::GetImpl(data->m_pGraph)->FindNode(id);
    return element && element->isKindOf(CFxCustBlockParameter::desc()) ? static_cast<CFxCustBlockParameter*>(element)
                                                                        : nullptr;
}

bool CFxCustBlockAction::TranslateByParameterOffset(CFxDbCustBlockGraphEvaluationContext* context)
{
    CFxCustBlockParameter* parameter = FindParameter();
    if (!parameter)
        return false;
    OdGeVector3d offset = parameter->GetEffectiveOffset(GetParameterPointIndex());
    // Both flags are set, so the displacement is projected, rotated by the current angle offset
    // and scaled by the multiplier before it becomes the translation.
    ApplyModifierOffset(offset, kApplyAngleOffset | kApplyDistanceMultiplier);
    return TransformAllSelections(context, OdGeMatrix3d::translation(offset));
}

OdGePoint3d CFxCustBlockAction::GetBasePoint(const CFxCustBlockParameter& parameter) const
{
    const CFxCustBlockActionImpl* data = actionImpl();
    // With a relative offset (1,0,0) and the parameter's updated point 0 at (5,5,0) the base point
    // is (6,5,0); an independent base point ignores the parameter entirely.
    if (data->m_bIndependentBasePoint)
        return OdGePoint3d::kOrigin + data->m_currentBaseOffset;
    return parameter.GetUpdatedPosition(0) + data->m_currentBaseOffset;
}

bool CFxCustBlockAction::IsParameterPointIndexReadOnly() const
{
    return false;
}

bool CFxCustBlockAction::HasParameterPointIndex() const
{
    return true;
}

bool CFxCustBlockAction::IsAreaRequired(unsigned int) const
{
    FX_ASSERT(!"Override me!");
    return false;
}

OdArray<OdRxClass*> CFxCustBlockAction::GetAcceptableParameters() const
{
    FX_ASSERT(!"Override me!");
    return OdArray<OdRxClass*>();
}

bool CFxCustBlockAction::IsOneActionPerParameter() const
{
    return false;
}

bool CFxCustBlockAction::ValidateParameter(const OdDbObjectId& graphId, const int& parameterId,
                                           ValidationErrorReason& reason) const
{
    // reason is cleared first, so the early false for a missing graph, a null id or an unknown
    // node leaves kReasonNone.
    reason = kReasonNone;
    const CFxDbCustBlockGraphPtr graph = CFxDbCustBlockGraph::cast(graphId.openObject(OdDb::kForRead));
    if (graph.isNull() || CFxCustBlockElement::IsNullId(parameterId) || !graph->HasNode(parameterId))
        return false;
    const CFxCustBlockElementPtr parameter = graph->GetNode(parameterId);
    bool accepted = false;
    for (OdRxClass* acceptable : GetAcceptableParameters())
    {
        // Null entries of the list are skipped; isDerivedFrom lets a subclass of an acceptable
        // class pass.
        if (acceptable && parameter->isA()->isDerivedFrom(acceptable))
        {
            accepted = true;
            break;
        }
    }
    if (!accepted)
    {
        reason = kParameterNotAccepted;
        return false;
    }
    // Kinds without the one-action-per-parameter rule are accepted once the class matches.
    if (!IsOneActionPerParameter())
        return true;
    OdArray<int> followers;
    parameter->GetConnections(followers, false, true);
    for (int id : followers)
    {
        const CFxCustBlockElementPtr follower = graph->GetNode(id);
        // This action may check the parameter it already follows.
        if (!follower.isNull() && follower.get() != this && follower->isA() == isA())
        {
            reason = kParameterAlreadyUsed;
            return false;
        }
    }
    return true;
}

// ---- parameter link -------------------------------------------------------------------------------

int CFxCustBlockAction::GetParameter() const
{
    AssertReadEnabled();
    return actionImpl()->m_parameter.Get();
}

bool CFxCustBlockAction::SetParameter(int parameterId)
{
    // An unchanged id needs no write open, so a read-open action may be handed its current
    // parameter.
    if (actionImpl()->m_parameter.Get() != parameterId)
    {
        AssertWriteEnabled();
        actionImpl()->m_parameter.Set(this, parameterId);
    }
    return true;
}

unsigned int CFxCustBlockAction::GetParameterPointIndex() const
{
    AssertReadEnabled();
    return actionImpl()->m_parameterPointIndex;
}

void CFxCustBlockAction::SetParameterPointIndex(unsigned int index)
{
    // A kind that fixes its point silently ignores the call; an unchanged index also skips the
    // write open.
    if (IsParameterPointIndexReadOnly() || actionImpl()->m_parameterPointIndex == index)
        return;
    AssertWriteEnabled();
    actionImpl()->m_parameterPointIndex = index;
}

// ---- modifiers ------------------------------------------------------------------------------------

CFxCustBlockAction::ModifierKind CFxCustBlockAction::GetModifierKind() const
{
    return actionImpl()->m_modifierKind;
}

bool CFxCustBlockAction::HasAngleOffsetAndDistanceMultiplier(double* distanceMultiplier, double* angleOffset,
                                                             DistanceType* type) const
{
    AssertReadEnabled();
    const CFxCustBlockActionImpl* data = actionImpl();
    if (data->m_modifierKind != kAngleOffsetAndDistanceMultiplier)
        return false;
    if (distanceMultiplier)
        *distanceMultiplier = data->m_distanceMultiplier;
    // The definition angle offset is reported, not the current one that Transform may have
    // negated.
    if (angleOffset)
        *angleOffset = data->m_definitionAngleOffset;
    if (type)
        *type = static_cast<DistanceType>(data->m_distanceType);
    return true;
}

bool CFxCustBlockAction::SetAngleOffsetAndDistanceMultiplier(double distanceMultiplier, double angleOffset,
                                                             DistanceType type)
{
    CFxCustBlockActionImpl* data = actionImpl();
    // Values that are not finite are refused before any comparison, so nothing is stored and no
    // write open happens.
    if (data->m_modifierKind != kAngleOffsetAndDistanceMultiplier || !std::isfinite(distanceMultiplier) ||
        !std::isfinite(angleOffset))
        return false;
    if (std::fabs(distanceMultiplier - data->m_distanceMultiplier) > kValueTolerance ||
        std::fabs(angleOffset - data->m_definitionAngleOffset) > kValueTolerance || type != data->m_distanceType)
    {
        AssertWriteEnabled();
        data->m_distanceMultiplier = distanceMultiplier;
        data->m_distanceType = type;
        data->m_definitionAngleOffset = angleOffset;
        // The current angle offset is overwritten too, discarding any negation a mirror applied
        // since the last Reset.
        data->m_currentAngleOffset = angleOffset;
    }
    return true;
}

bool CFxCustBlockAction::HasBaseOffset(OdGeVector3d* offset, bool* relative) const
{
    AssertReadEnabled();
    const CFxCustBlockActionImpl* data = actionImpl();
    if (data->m_modifierKind != kBaseOffset)
        return false;
    if (offset)
        *offset = data->m_definitionBaseOffset;
    if (relative)
        *relative = !data->m_bIndependentBasePoint;
    return true;
}

bool CFxCustBlockAction::SetBaseOffset(const OdGeVector3d& offset, bool relative)
{
    CFxCustBlockActionImpl* data = actionImpl();
    if (data->m_modifierKind != kBaseOffset || !offset.isFinite())
        return false;
    // The stored flag is the inverse of relative, so equality here means the flag changes; e.g.
    // stored independent=false with relative=false gives false==false, a change. The offset test
    // uses isEqualTo's default tolerance.
    if (!offset.isEqualTo(data->m_definitionBaseOffset) || relative == data->m_bIndependentBasePoint)
    {
        AssertWriteEnabled();
        data->m_definitionBaseOffset = offset;
        data->m_currentBaseOffset = offset;
        data->m_bIndependentBasePoint = !relative;
    }
    return true;
}

double CFxCustBlockAction::GetCurrentAngleOffset() const
{
    AssertReadEnabled();
    return actionImpl()->m_currentAngleOffset;
}

const OdGeVector3d& CFxCustBlockAction::GetCurrentBaseOffset() const
{
    AssertReadEnabled();
    // The reference points into the action's data and stays valid only as long as the action does.
    return actionImpl()->m_currentBaseOffset;
}

bool CFxCustBlockAction::IsIndependentBasePoint() const
{
    AssertReadEnabled();
    return actionImpl()->m_bIndependentBasePoint;
}

void CFxCustBlockAction::ApplyModifierOffset(OdGeVector3d& offset, int flags) const
{
    AssertReadEnabled();
    const CFxCustBlockActionImpl* data = actionImpl();
    if (data->m_modifierKind != kAngleOffsetAndDistanceMultiplier)
        return;
    // Projection happens before rotation and scaling: offset (3,4,0) with X only, 90 degrees and
    // multiplier 2 becomes (3,0,0), then (0,3,0), then (0,6,0).
    if (data->m_distanceType == kDistanceXOnly)
        offset.set(offset.x, 0.0, 0.0);
    else if (data->m_distanceType == kDistanceYOnly)
        offset.set(0.0, offset.y, 0.0);
    if (flags & kApplyAngleOffset)
        offset.rotateBy(data->m_currentAngleOffset, OdGeVector3d::kZAxis);
    if (flags & kApplyDistanceMultiplier)
        offset *= data->m_distanceMultiplier;
}

// ---- selection sets -------------------------------------------------------------------------------

unsigned int CFxCustBlockAction::GetRequiredSelectionSetCount() const
{
    AssertReadEnabled();
    // The count equals the selectionSetCount given to the data at construction.
    return static_cast<unsigned int>(actionImpl()->m_selectionSets.size());
}

OdArray<OdDbObjectId> CFxCustBlockAction::GetEntities(unsigned int index, OdArray<OdArray<int>>* indices) const
{
    AssertReadEnabled();
    // indices is cleared even when index is out of range, so the caller never reads stale entries.
    if (indices)
        indices->clear();
    OdArray<OdDbObjectId> ids;
    const auto& sets = actionImpl()->m_selectionSets;
    if (index >= sets.size())
        return ids;
    for (const CFxCustBlockActionImpl::EntityEntry& entry : sets[index].definitionEntities)
    {
        ids.append(entry.id);
        if (indices)
            indices->append(entry.indices);
    }
    return ids;
}

void CFxCustBlockAction::SetEntities(unsigned int index, const OdArray<OdDbObjectId>& ids,
                                     const OdArray<OdArray<int>>* indices)
{
    auto& sets = actionImpl()->m_selectionSets;
    if (index >= sets.size())
        return;
    OdArray<CFxCustBlockActionImpl::EntityEntry> entries;
    entries.reserve(ids.size());
    for (unsigned int k = 0; k < ids.size(); ++k)
    {
        CFxCustBlockActionImpl::EntityEntry entry;
        entry.id = ids[k];
        // A shorter indices array leaves later entities with empty indices, which stand for the
        // whole entity.
        if (indices && k < indices->size())
            entry.indices = (*indices)[k];
        entries.append(entry);
    }
    CFxCustBlockActionImpl::ActionSelectionSet& set = sets[index];
    // Both lists are compared because the assignment below replaces both; equal lists skip the
    // write open.
    if (entries == set.definitionEntities && ids == set.currentEntities)
        return;
    AssertWriteEnabled();
    set.definitionEntities = entries;
    // The current entities become the definition ids themselves, so any earlier per-insertion
    // mapping of this set is replaced.
    set.currentEntities = ids;
}

const OdArray<OdDbObjectId>& CFxCustBlockAction::GetCurrentEntities(unsigned int index) const
{
    AssertReadEnabled();
    const auto& sets = actionImpl()->m_selectionSets;
    // An index out of range yields the shared empty array rather than a reference into the sets.
    return index < sets.size() ? sets[index].currentEntities : kNoEntities;
}

OdArray<int> CFxCustBlockAction::GetElements(unsigned int index, OdArray<OdArray<int>>* indices) const
{
    AssertReadEnabled();
    if (indices)
        indices->clear();
    OdArray<int> ids;
    const auto& sets = actionImpl()->m_selectionSets;
    if (index >= sets.size())
        return ids;
    for (const CFxCustBlockActionImpl::ElementEntry& entry : sets[index].elements)
    {
        ids.append(entry.element.Get());
        if (indices)
            indices->append(entry.indices);
    }
    return ids;
}

void CFxCustBlockAction::SetElements(unsigned int index, const OdArray<int>& elementIds,
                                     const OdArray<OdArray<int>>* indices)
{
    CFxCustBlockActionImpl* data = actionImpl();
    auto& sets = data->m_selectionSets;
    if (index >= sets.size())
        return;
    // Without a graph no filtering happens and every id is kept with its indices.
    const CFxDbCustBlockGraphImpl* graph = data->m_pGraph ? CFxDbCustBlockGraphImpl::GetImpl(data->m_pGraph) : nullptr;
    OdArray<int> kept;
    OdArray<OdArray<int>> keptIndices;
    for (unsigned int k = 0; k < elementIds.size(); ++k)
    {
        const int id = elementIds[k];
        // An entry the graph cannot resolve would have no connection and could never be transformed.
        if (graph && (id == data->m_elementId || !graph->FindNode(id)))
            continue;
        kept.append(id);
        // Indices are taken at the original position k, so ids [7, 9, 11] with 9 unknown keep 7
        // with indices[0] and 11 with indices[2].
        keptIndices.append(indices && k < indices->size() ? (*indices)[k] : OdArray<int>());
    }
    CFxCustBlockActionImpl::ActionSelectionSet& set = sets[index];
    // The comparison is order-sensitive: the same ids in another order count as a change and
    // rebuild the set.
    bool same = kept.size() == set.elements.size();
    for (unsigned int k = 0; same && k < kept.size(); ++k)
        same = set.elements[k].element.Get() == kept[k] && set.elements[k].indices == keptIndices[k];
    if (same)
        return;
    AssertWriteEnabled();
    // Every old link is passed to Reset before the array is cleared, so each old entry goes
    // through its link before the new links are set.
    for (CFxCustBlockActionImpl::ElementEntry& entry : set.elements)
        entry.element.Reset(this);
    set.elements.clear();
    for (unsigned int k = 0; k < kept.size(); ++k)
    {
        CFxCustBlockActionImpl::ElementEntry entry;
        entry.element.Set(this, kept[k]);
        entry.indices = keptIndices[k];
        set.elements.append(entry);
    }
}

const OdArray<OdGePoint3d>& CFxCustBlockAction::GetSelectionDefinition(unsigned int index) const
{
    AssertReadEnabled();
    const auto& sets = actionImpl()->m_selectionSets;
    // A regular set answers its stored points array, which holds no frame.
    return index < sets.size() ? sets[index].definitionPoints : kNoPoints;
}

bool CFxCustBlockAction::IsRegularSelection(unsigned int index) const
{
    AssertReadEnabled();
    const auto& sets = actionImpl()->m_selectionSets;
    // An index out of range answers false here and in the rectangle and polygon tests, so no set
    // kind is claimed for it.
    return index < sets.size() && sets[index].kind == kSelectionRegular;
}

bool CFxCustBlockAction::IsRectangleSelection(unsigned int index) const
{
    AssertReadEnabled();
    const auto& sets = actionImpl()->m_selectionSets;
    return index < sets.size() && sets[index].kind == kSelectionRectangle;
}

bool CFxCustBlockAction::IsPolygonSelection(unsigned int index) const
{
    AssertReadEnabled();
    const auto& sets = actionImpl()->m_selectionSets;
    return index < sets.size() && sets[index].kind == kSelectionPolygon;
}
