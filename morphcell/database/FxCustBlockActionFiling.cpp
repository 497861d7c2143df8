// Action base: filing (the packed angle offset, the modifiers and the selection sets) and the
// per-insertion values (current offsets and the current entities).
#include "database/FxCustBlockAction.h"

#include "FxCustBlockResBuf.h"
#include "database/FxCustBlockActionImpl.h"
#include "database/FxDbCustBlockGraph.h"
#include "database/FxDbCustBlockGraphImpl.h"
#include "database/FxDbCustBlockGraphInstanceContext.h"

#include "base/OdRound.h"
#include "db/OdDbDwgFiler.h"
#include "db/OdResBuf.h"
#include "ge/OdGe.h"

#include <cmath>
#include <vector>

using ActionSelectionSet = CFxCustBlockActionImpl::ActionSelectionSet;

namespace
{
/// Angles closer than this to a full turn are filed as 0: the whole turns that carry the distance
/// type must not take the angle for one more.
constexpr double kTurnTolerance = 1e-10;

/// From format 0.7 on the distance type rides on the angle offset as whole turns.
bool filesDistanceType(const CFxDbCustBlockGraph* graph)
{
    return !graph || CFxDbCustBlockGraphImpl::GetImpl(graph)->IsVersionAtLeast(0, 7);
}

/// The angle brought into [0, 2 pi) plus, when the format files it, type whole turns.
double packAngle(double angle, int type, const CFxDbCustBlockGraph* graph)
{
    // std::fmod keeps the sign of angle, so a negative remainder is lifted by one turn. For
    // example, -0.5 gives fmod -0.5, and turn becomes 2 pi - 0.5.
    double turn = std::fmod(angle, Oda2PI);
    if (turn < 0.0)
        turn += Oda2PI;
    if (Oda2PI - turn <= kTurnTolerance)
        turn = 0.0;
    // For example, an angle of pi/2 with type 1 files as pi/2 + 2 pi. Formats before 0.7 file only
    // the reduced angle, and the type is lost.
    return filesDistanceType(graph) ? turn + type * Oda2PI : turn;
}

/// Splits a filed angle into the angle and the distance type. A value whose turns do not fit into
/// 32 bits throws the SDK's error (OdRoundToInt32).
void unpackAngle(double value, const CFxDbCustBlockGraph* graph, double& angle, int& type)
{
    // Formats before 0.7 carry no type: the whole filed value is the angle, and the type falls
    // back to kDistanceBoth.
    if (!filesDistanceType(graph))
    {
        angle = value;
        type = CFxCustBlockAction::kDistanceBoth;
        return;
    }
    // floor rather than truncation: pi/2 + 4 pi gives type 2 and angle pi/2. A negative value
    // gives a negative type, which dwgInFields then refuses through its range check.
    type = OdRoundToInt32(std::floor(value / Oda2PI));
    angle = value - type * Oda2PI;
}

// The count comes first, then each index as an Int32. This is the layout readIndices reads back.
void writeIndices(OdDbDwgFiler* filer, const OdArray<int>& indices)
{
    filer->wrInt32(static_cast<OdInt32>(indices.size()));
    for (int index : indices)
        filer->wrInt32(index);
}

/// Reads a count and that many indices, appended one by one so that a count larger than the data
/// runs into its end instead of allocating for the count.
OdResult readIndices(OdDbDwgFiler* filer, OdArray<int>& indices)
{
    // A negative count is refused. Zero leaves the array empty, which means the whole entity or
    // element is moved. Indices are appended to whatever indices already holds, so callers pass a
    // fresh array.
    const OdInt32 count = filer->rdInt32();
    if (count < 0)
        return eInvalidData;
    for (OdInt32 i = 0; i < count; ++i)
        indices.append(filer->rdInt32());
    return eOk;
}

// The layout is: entity count, then each soft pointer id with its indices; element count, then
// each element id with its indices; the kind; and points only for a framed kind.
void writeSet(OdDbDwgFiler* filer, const ActionSelectionSet& set)
{
    filer->wrInt32(static_cast<OdInt32>(set.definitionEntities.size()));
    for (const CFxCustBlockActionImpl::EntityEntry& entry : set.definitionEntities)
    {
        filer->wrSoftPointerId(entry.id);
        writeIndices(filer, entry.indices);
    }
    filer->wrInt32(static_cast<OdInt32>(set.elements.size()));
    for (const CFxCustBlockActionImpl::ElementEntry& entry : set.elements)
    {
        filer->wrInt32(entry.element.Get());
        writeIndices(filer, entry.indices);
    }
    // A rectangle or polygon with fewer than two points is filed as a regular set with no points.
    // readSet applies the same two-point rule, so both sides agree on what a frame is.
    const bool framed = (set.kind == CFxCustBlockAction::kSelectionRectangle ||
                         set.kind == CFxCustBlockAction::kSelectionPolygon) &&
                        set.definitionPoints.size() >= 2;
    filer->wrInt32(framed ? set.kind : CFxCustBlockAction::kSelectionRegular);
    if (!framed)
        return;
    filer->wrInt32(static_cast<OdInt32>(set.definitionPoints.size()));
    for (const OdGePoint3d& point : set.definitionPoints)
        filer->wrPoint3d(point);
}

// The caller passes a default set, whose kind is regular. On a failing result the set holds
// partial data, which dwgInFields throws away.
OdResult readSet(OdDbDwgFiler* filer, ActionSelectionSet& set)
{
    const OdInt32 entityCount = filer->rdInt32();
    if (entityCount < 0)
        return eInvalidData;
    for (OdInt32 i = 0; i < entityCount; ++i)
    {
        CFxCustBlockActionImpl::EntityEntry entry;
        entry.id = filer->rdSoftPointerId();
        const OdResult result = readIndices(filer, entry.indices);
        if (result != eOk)
            return result;
        set.definitionEntities.append(entry);
        // Each definition entity starts out as its own current entity. This keeps the
        // position-by-position pairing that TransformSelection and Cleanup rely on.
        set.currentEntities.append(entry.id);
    }
    const OdInt32 elementCount = filer->rdInt32();
    if (elementCount < 0)
        return eInvalidData;
    for (OdInt32 i = 0; i < elementCount; ++i)
    {
        CFxCustBlockActionImpl::ElementEntry entry;
        // The connection arrays came with the element fields: only the member takes the id.
        entry.element.Set(nullptr, filer->rdInt32());
        const OdResult result = readIndices(filer, entry.indices);
        if (result != eOk)
            return result;
        set.elements.append(entry);
    }
    // Any kind other than rectangle or polygon, an unknown value included, ends the set here with
    // no point data. The set keeps its default regular kind, which matches what writeSet writes
    // for a non-framed set.
    const OdInt32 kind = filer->rdInt32();
    if (kind != CFxCustBlockAction::kSelectionRectangle && kind != CFxCustBlockAction::kSelectionPolygon)
        return eOk;
    const OdInt32 pointCount = filer->rdInt32();
    if (pointCount < 0)
        return eInvalidData;
    for (OdInt32 i = 0; i < pointCount; ++i)
    {
        const OdGePoint3d point = filer->rdPoint3d();
        if (!point.isFinite())
            return eInvalidData;
        set.definitionPoints.append(point);
    }
    // With fewer than two points the points are dropped and the kind stays regular, the same rule
    // writeSet applies.
    if (set.definitionPoints.size() < 2)
    {
        set.definitionPoints.clear();
        return eOk;
    }
    set.kind = kind;
    // A rectangle keeps only its first two points as corners. Any extra points were still read, so
    // the stream stays in position.
    if (kind == CFxCustBlockAction::kSelectionRectangle)
        set.definitionPoints.resize(2);
    return eOk;
}
} // namespace

// ---- filing ---------------------------------------------------------------------------------------

OdResult CFxCustBlockAction::dwgInFields(OdDbDwgFiler* filer, CFxDbCustBlockGraph* graph)
{
    // The element fields come first, and their failure is passed on before any action field is
    // read.
    const OdResult result = CFxCustBlockElement::dwgInFields(filer, graph);
    if (result != eOk)
        return result;
    CFxCustBlockActionImpl* data = actionImpl();
    // Everything is read into locals. The members change only at the end, so an action whose read
    // fails keeps its previous state.
    const int parameterId = filer->rdInt32();
    // Filed as a signed Int32 and cast to unsigned, so a filed -1 becomes the largest unsigned
    // value.
    const unsigned int pointIndex = static_cast<unsigned int>(filer->rdInt32());
    // The locals start from the members, so a kind without a modifier keeps its current values for
    // these fields.
    double angle = data->m_definitionAngleOffset;
    int type = data->m_distanceType;
    double multiplier = data->m_distanceMultiplier;
    OdGeVector3d baseOffset = data->m_definitionBaseOffset;
    bool independent = data->m_bIndependentBasePoint;
    // The modifier kind is fixed by the action kind and is not filed. It decides which fields
    // follow in the stream.
    if (data->m_modifierKind == kAngleOffsetAndDistanceMultiplier)
    {
        const double packed = filer->rdDouble();
        multiplier = filer->rdDouble();
        if (!std::isfinite(packed) || !std::isfinite(multiplier))
            return eInvalidData;
        unpackAngle(packed, graph, angle, type);
        // Types outside kDistanceBoth..kDistanceYOnly are refused, for example a negative filed
        // value, which floors to negative turns.
        if (type < kDistanceBoth || type > kDistanceYOnly)
            return eInvalidData;
    }
    else if (data->m_modifierKind == kBaseOffset)
    {
        baseOffset = filer->rdVector3d();
        independent = filer->rdBool();
        if (!baseOffset.isFinite())
            return eInvalidData;
    }
    // The filed count replaces the number of sets the kind's constructor set up, because the
    // vector is moved into m_selectionSets below.
    const OdInt32 setCount = filer->rdInt32();
    if (setCount < 0)
        return eInvalidData;
    std::vector<ActionSelectionSet> sets;
    for (OdInt32 i = 0; i < setCount; ++i)
    {
        sets.emplace_back();
        const OdResult setResult = readSet(filer, sets.back());
        if (setResult != eOk)
            return setResult;
    }

    // The commit is reached only after every read has succeeded. The parameter link keeps only the
    // id, with no element pointer resolved here.
    data->m_parameter.Set(nullptr, parameterId);
    data->m_parameterPointIndex = pointIndex;
    // Both the definition and the current value are set. A freshly read action therefore uses its
    // defined offset until LoadInstance or an evaluation changes it.
    data->m_definitionAngleOffset = data->m_currentAngleOffset = angle;
    data->m_distanceType = type;
    data->m_distanceMultiplier = multiplier;
    data->m_definitionBaseOffset = data->m_currentBaseOffset = baseOffset;
    data->m_bIndependentBasePoint = independent;
    data->m_selectionSets = std::move(sets);
    return eOk;
}

void CFxCustBlockAction::dwgOutFields(OdDbDwgFiler* filer, const CFxDbCustBlockGraph* graph) const
{
    CFxCustBlockElement::dwgOutFields(filer, graph);
    const CFxCustBlockActionImpl* data = actionImpl();
    // The field order mirrors dwgInFields exactly. Changing one side without the other misaligns
    // every later field.
    filer->wrInt32(data->m_parameter.Get());
    filer->wrInt32(static_cast<OdInt32>(data->m_parameterPointIndex));
    if (data->m_modifierKind == kAngleOffsetAndDistanceMultiplier)
    {
        // unpackAngle reverses this for the same graph format and recovers the angle in [0, 2 pi)
        // together with the type.
        filer->wrDouble(packAngle(data->m_definitionAngleOffset, data->m_distanceType, graph));
        filer->wrDouble(data->m_distanceMultiplier);
    }
    else if (data->m_modifierKind == kBaseOffset)
    {
        filer->wrVector3d(data->m_definitionBaseOffset);
        filer->wrBool(data->m_bIndependentBasePoint);
    }
    filer->wrInt32(static_cast<OdInt32>(data->m_selectionSets.size()));
    for (const ActionSelectionSet& set : data->m_selectionSets)
        writeSet(filer, set);
}

// The action adds no DXF fields of its own; only the element part is read.
OdResult CFxCustBlockAction::dxfInFields(OdDbDxfFiler* filer, CFxDbCustBlockGraph* graph)
{
    return CFxCustBlockElement::dxfInFields(filer, graph);
}

void CFxCustBlockAction::dxfOutFields(OdDbDxfFiler* filer, const CFxDbCustBlockGraph* graph) const
{
    CFxCustBlockElement::dxfOutFields(filer, graph);
}

// ---- per-insertion values -------------------------------------------------------------------------

OdResBufPtr CFxCustBlockAction::SaveInstance(CFxDbCustBlockGraphInstanceContext* context) const
{
    // The record order is: the element's values, the modifier value (a real or a vector, by kind),
    // then, when ids are required, the set count and each set's id count and ids. LoadInstance
    // reads in this order and needs a context of the same kind.
    OdResBufPtr chain = CFxCustBlockElement::SaveInstance(context);
    const CFxCustBlockActionImpl* data = actionImpl();
    // Only current values go into the record. The definition values come from filing.
    if (data->m_modifierKind == kAngleOffsetAndDistanceMultiplier)
        FxCustBlockResBuf::AppendReal(chain, data->m_currentAngleOffset);
    else if (data->m_modifierKind == kBaseOffset)
        FxCustBlockResBuf::AppendVector(chain, data->m_currentBaseOffset);
    // Without a context there is no database to resolve ids against: the record carries none.
    if (!context || !context->IsObjectIdRequired())
        return chain;
    FxCustBlockResBuf::AppendInt(chain, static_cast<int>(data->m_selectionSets.size()));
    for (const ActionSelectionSet& set : data->m_selectionSets)
    {
        FxCustBlockResBuf::AppendInt(chain, static_cast<int>(set.currentEntities.size()));
        FxCustBlockResBuf::AppendObjectIds(chain, set.currentEntities);
    }
    return chain;
}

bool CFxCustBlockAction::LoadInstance(OdResBufPtr& chain, CFxDbCustBlockGraphInstanceContext* context)
{
    if (!CFxCustBlockElement::LoadInstance(chain, context))
        return false;
    CFxCustBlockActionImpl* data = actionImpl();
    // These defaults stand for kinds that have no modifier value in the record.
    double angle = data->m_definitionAngleOffset;
    OdGeVector3d baseOffset = data->m_definitionBaseOffset;
    if (data->m_modifierKind == kAngleOffsetAndDistanceMultiplier &&
        (!FxCustBlockResBuf::ReadReal(chain, angle) || !std::isfinite(angle)))
        return false;
    if (data->m_modifierKind == kBaseOffset && (!FxCustBlockResBuf::ReadVector(chain, baseOffset) || !baseOffset.isFinite()))
        return false;

    std::vector<OdArray<OdDbObjectId>> currentEntities;
    if (context && context->IsObjectIdRequired())
    {
        int setCount = 0;
        // The set count must equal this action's own set count. A record made for a different set
        // layout is refused as a whole.
        if (!FxCustBlockResBuf::ReadInt(chain, setCount) || setCount < 0 ||
            static_cast<std::size_t>(setCount) != data->m_selectionSets.size())
            return false;
        for (int i = 0; i < setCount; ++i)
        {
            int entityCount = 0;
            if (!FxCustBlockResBuf::ReadInt(chain, entityCount) || entityCount < 0)
                return false;
            // Appended one by one: a count larger than the record ends at the record's end.
            OdArray<OdDbObjectId> ids;
            for (int k = 0; k < entityCount; ++k)
            {
                OdDbObjectId id;
                // Ids are resolved against the context's database. A failure refuses the whole
                // record.
                if (!FxCustBlockResBuf::ReadObjectId(chain, id, context->GetDatabase()))
                    return false;
                ids.append(id);
            }
            currentEntities.push_back(ids);
        }
    }

    // When evaluating, the current offsets go back to the definition values. The record's values
    // are still read so that later fields stay in position.
    const bool forEvaluate = context && context->IsForEvaluate();
    data->m_currentAngleOffset = forEvaluate ? data->m_definitionAngleOffset : angle;
    data->m_currentBaseOffset = forEvaluate ? data->m_definitionBaseOffset : baseOffset;
    // When ids were not required, currentEntities is empty and every set keeps its current
    // entities.
    for (std::size_t i = 0; i < currentEntities.size(); ++i)
        data->m_selectionSets[i].currentEntities = currentEntities[i];
    return true;
}
