// Visibility parameter: filing of the states with the definition (DWG; DXF carries the element
// fields only) and the audit of the states and of the element flags they govern.
#include "database/FxCustBlockVisibilityParameter.h"

#include "database/FxCustBlockVisibilityParameterImpl.h"
#include "database/FxDbCustBlockGraph.h"
#include "database/FxDbCustBlockGraphImpl.h"

#include "db/OdDbAuditInfo.h"
#include "db/OdDbDwgFiler.h"

using State = CFxCustBlockVisibilityParameterImpl::State;

namespace
{
/// Whether the graph being filed (the current format when there is none) keeps the associated
/// lists: format 1.3 and later.
bool filesAssociatedLists(const CFxDbCustBlockGraph* graph)
{
    // A null graph counts as the current format, so both directions then file the lists.
    // dwgOutFields and dwgInFields must answer alike for the same graph, or the reader would take
    // the next fields as the associated lists.
    return !graph || CFxDbCustBlockGraphImpl::GetImpl(graph)->IsVersionAtLeast(1, 3);
}

// Appends each id of ids that list lacks, in the order of ids, so repeats inside ids are dropped
// as well: list {4} with ids {4, 7, 7} becomes {4, 7}.
template <class T> void appendNew(OdArray<T>& list, const OdArray<T>& ids)
{
    for (const T& id : ids)
    {
        if (!list.contains(id))
            list.append(id);
    }
}

/// A count read from a filer; false for a negative one (hostile bytes: the element keeps its filed
/// form then).
bool readCount(OdDbDwgFiler* filer, OdInt32& count)
{
    count = filer->rdInt32();
    return count >= 0;
}

bool readIds(OdDbDwgFiler* filer, OdArray<OdDbObjectId>& ids)
{
    OdInt32 count = 0;
    if (!readCount(filer, count))
        return false;
    // The list is cleared only after the count passed, so a negative count leaves the caller's
    // list as it was.
    ids.clear();
    for (OdInt32 i = 0; i < count; ++i)
        ids.append(filer->rdSoftPointerId());
    return true;
}

bool readInts(OdDbDwgFiler* filer, OdArray<int>& ids)
{
    OdInt32 count = 0;
    if (!readCount(filer, count))
        return false;
    ids.clear();
    for (OdInt32 i = 0; i < count; ++i)
        ids.append(filer->rdInt32());
    return true;
}

void writeIds(OdDbDwgFiler* filer, const OdArray<OdDbObjectId>& ids)
{
    // The Int32 count comes first and then the items, the layout readIds and readInts expect.
    filer->wrInt32(static_cast<OdInt32>(ids.size()));
    for (const OdDbObjectId& id : ids)
        filer->wrSoftPointerId(id);
}

void writeInts(OdDbDwgFiler* filer, const OdArray<int>& ids)
{
    filer->wrInt32(static_cast<OdInt32>(ids.size()));
    for (int id : ids)
        filer->wrInt32(id);
}
} // namespace

OdResult CFxCustBlockVisibilityParameter::dwgInFields(OdDbDwgFiler* filer, CFxDbCustBlockGraph* graph)
{
    // The base fields come first; the read order must mirror dwgOutFields field for field.
    const OdResult result = CFxCustBlockParameter::dwgInFields(filer, graph);
    if (result != eOk)
        return result;
    CFxCustBlockVisibilityParameterImpl* data = visibilityImpl();
    // The value is not checked against the state count here; Audit reports an out-of-range block
    // editor state and, when repairing, sets it to 0.
    data->m_blockEditorState = static_cast<OdUInt32>(filer->rdInt32());
    OdInt32 stateCount = 0;
    if (!readCount(filer, stateCount))
        return eInvalidData;
    // States are gathered locally and assigned only after all are read, so a bad count partway
    // through leaves m_states unchanged.
    std::vector<State> states;
    for (OdInt32 i = 0; i < stateCount; ++i)
    {
        State state;
        state.name = filer->rdString();
        if (!readIds(filer, state.definedHidden) || !readInts(filer, state.hiddenElements))
            return eInvalidData;
        // Only the defined hidden entities are filed; in the definition the current ones are the
        // same list.
        state.currentHidden = state.definedHidden;
        states.push_back(state);
    }
    data->m_states = states;
    // Both lists are cleared first, so neither branch inherits entries from an earlier read.
    data->m_associatedEntities.clear();
    data->m_associatedElements.clear();
    if (filesAssociatedLists(graph))
    {
        if (!readIds(filer, data->m_associatedEntities) || !readInts(filer, data->m_associatedElements))
            return eInvalidData;
    }
    else
    {
        // Older graphs get the union of the states' lists, in first-seen order: states hiding {a,
        // b} and {b, c} give {a, b, c}.
        for (const State& state : data->m_states)
        {
            appendNew(data->m_associatedEntities, state.definedHidden);
            appendNew(data->m_associatedElements, state.hiddenElements);
        }
    }
    // The current and updated states are not filed and restart at state 0, the state the
    // definition stores its entities in.
    data->m_currentState = data->m_updatedState = 0;
    return eOk;
}

void CFxCustBlockVisibilityParameter::dwgOutFields(OdDbDwgFiler* filer, const CFxDbCustBlockGraph* graph) const
{
    CFxCustBlockParameter::dwgOutFields(filer, graph);
    const CFxCustBlockVisibilityParameterImpl* data = visibilityImpl();
    filer->wrInt32(static_cast<OdInt32>(data->m_blockEditorState));
    filer->wrInt32(static_cast<OdInt32>(data->m_states.size()));
    for (const State& state : data->m_states)
    {
        filer->wrString(state.name);
        writeIds(filer, state.definedHidden);
        writeInts(filer, state.hiddenElements);
    }
    // The same format test as dwgInFields, so the lists are written only where they will be read.
    if (filesAssociatedLists(graph))
    {
        writeIds(filer, data->m_associatedEntities);
        writeInts(filer, data->m_associatedElements);
    }
}

OdResult CFxCustBlockVisibilityParameter::dxfInFields(OdDbDxfFiler* filer, CFxDbCustBlockGraph* graph)
{
    // The element level is called directly, so the parameter fields and the states are neither
    // read nor written in DXF.
    CFxCustBlockElement::dxfInFields(filer, graph);
    return eOk;
}

void CFxCustBlockVisibilityParameter::dxfOutFields(OdDbDxfFiler* filer, const CFxDbCustBlockGraph* graph) const
{
    CFxCustBlockElement::dxfOutFields(filer, graph);
}

void CFxCustBlockVisibilityParameter::Audit(OdDbAuditInfo* auditInfo)
{
    CFxCustBlockParameter::Audit(auditInfo);
    CFxCustBlockVisibilityParameterImpl* data = visibilityImpl();
    const bool fix = auditInfo->fixErrors();
    int found = 0;
    int fixed = 0;
    // With no states the only check is this one: the element is removed from its graph when
    // repairing, and nothing else is examined.
    if (data->m_states.empty())
    {
        ++found;
        if (fix && data->m_pGraph)
        {
            // The graph holds the element for as long as it audits it.
            data->m_pGraph->RemoveNode(data->m_elementId);
            ++fixed;
        }
        auditInfo->errorsFound(found);
        auditInfo->errorsFixed(fixed);
        // The early return matters because later checks read m_states[0].
        return;
    }
    // Each empty name counts as its own error; renaming in order gives two empty states the base
    // name with counter 0 and then counter 1, since GenerateStateName skips names already taken.
    for (State& state : data->m_states)
    {
        if (!state.name.isEmpty())
            continue;
        ++found;
        if (fix)
        {
            AssertWriteEnabled();
            state.name = GenerateStateName();
            ++fixed;
        }
    }
    // Names are compared exactly here, unlike the case-ignoring GetStateIndex. With three states
    // all named A, a check without repair counts pairs (0,1), (0,2) and (1,2), three errors;
    // repairing renames states 1 and 2 while i is 0, so only two are found.
    for (std::size_t i = 0; i < data->m_states.size(); ++i)
    {
        for (std::size_t j = i + 1; j < data->m_states.size(); ++j)
        {
            if (data->m_states[i].name != data->m_states[j].name)
                continue;
            ++found;
            if (fix)
            {
                AssertWriteEnabled();
                data->m_states[j].name = GenerateStateName();
                ++fixed;
            }
        }
    }
    if (data->m_blockEditorState >= data->m_states.size())
    {
        ++found;
        if (fix)
        {
            AssertWriteEnabled();
            data->m_blockEditorState = 0;
            ++fixed;
        }
    }
    // Without a graph alwaysVisible is false for every id, so no hidden element counts as stray.
    const CFxDbCustBlockGraphImpl* graph = data->m_pGraph ? CFxDbCustBlockGraphImpl::GetImpl(data->m_pGraph) : nullptr;
    const auto alwaysVisible = [graph](int id) {
        const CFxCustBlockElement* element = graph ? graph->FindNode(id) : nullptr;
        return element && element->IsAlwaysVisible();
    };
    // All stray always-visible ids across all states count as one error and are dropped in one
    // repair.
    bool strayAlwaysVisible = false;
    for (const State& state : data->m_states)
    {
        for (int id : state.hiddenElements)
            strayAlwaysVisible = strayAlwaysVisible || alwaysVisible(id);
    }
    if (strayAlwaysVisible)
    {
        ++found;
        if (fix)
        {
            AssertWriteEnabled();
            for (State& state : data->m_states)
            {
                OdArray<int> kept;
                for (int id : state.hiddenElements)
                {
                    if (!alwaysVisible(id))
                        kept.append(id);
                }
                state.hiddenElements = kept;
            }
            ++fixed;
        }
    }
    // Each element some state hides must be visible exactly when state 0 does not hide it. Only
    // the first mismatch is counted and nothing is repaired here; Cleanup brings the flags in
    // line.
    if (graph)
    {
        // The early return above guarantees state 0 exists.
        const OdArray<int>& hiddenByDefault = data->m_states[0].hiddenElements;
        for (const auto& node : graph->m_nodes)
        {
            const CFxCustBlockElement* element = node.second.get();
            if (!element || element->IsAlwaysVisible())
                continue;
            const bool listed = std::any_of(data->m_states.begin(), data->m_states.end(), [&node](const State& state) {
                return state.hiddenElements.contains(node.first);
            });
            if (listed && element->IsVisible() == hiddenByDefault.contains(node.first))
            {
                ++found;
                break;
            }
        }
    }
    auditInfo->errorsFound(found);
    auditInfo->errorsFixed(fixed);
}
