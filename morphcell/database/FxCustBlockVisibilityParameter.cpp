// Visibility parameter: states and what they hide, their editing in the block editor, evaluation on
// an insertion's block, per-insertion values, clean-up and audit.
#include "database/FxCustBlockVisibilityParameter.h"

#include "FxCustBlockResBuf.h"
#include "database/FxCustBlockVisibilityParameterImpl.h"
#include "database/FxDbCustBlockGraph.h"
#include "database/FxDbCustBlockGraphEvaluationContext.h"
#include "database/FxDbCustBlockGraphImpl.h"
#include "database/FxDbCustBlockGraphInstanceContext.h"

#include "CFxNumberFormatter.h"
#include "CFxTranslate.h"
#include "FxAssertReporter.h"

#include "db/OdDbAuditInfo.h"
#include "db/OdDbEntity.h"
#include "db/OdResBuf.h"
#include "entities/OdDbAttributeDefinition.h"
#include "entities/OdDbDimension.h"
#include "ge/OdGeMatrix3d.h"
#include "rx/OdRxClass.h"

#include <QString>

#include <algorithm>

OD_RX_CONS_DEFINE_MEMBERS(CFxCustBlockVisibilityParameter, CFxCustBlockParameter)

using State = CFxCustBlockVisibilityParameterImpl::State;

namespace
{
/// ids without any occurrence of id.
OdArray<int> without(const OdArray<int>& ids, int id)
{
    // Every occurrence is dropped, not just the first, and the rest keep their order.
    OdArray<int> kept;
    for (int other : ids)
    {
        if (other != id)
            kept.append(other);
    }
    return kept;
}

// ids filtered to those also in allowed, in the order of ids. Duplicates in ids stay, and an empty
// allowed list keeps nothing.
template <class T> OdArray<T> keptIn(const OdArray<T>& ids, const OdArray<T>& allowed)
{
    OdArray<T> kept;
    for (const T& id : ids)
    {
        if (allowed.contains(id))
            kept.append(id);
    }
    return kept;
}

CFxCustBlockElement* findElement(const CFxCustBlockElementImpl* data, int id)
{
    // A null id, or data not yet in a graph, finds nothing, and callers then treat the element as
    // missing.
    if (CFxCustBlockElement::IsNullId(id) || !data->m_pGraph)
        return nullptr;
    return CFxDbCustBlockGraphImpl::GetImpl(data->m_pGraph)->FindNode(id);
}

bool isAlwaysVisibleElement(const CFxCustBlockElementImpl* data, int id)
{
    // A missing element counts as not always visible.
    const CFxCustBlockElement* element = findElement(data, id);
    return element && element->IsAlwaysVisible();
}
} // namespace

// ---- data -----------------------------------------------------------------------------------------

CFxCustBlockVisibilityParameterImpl::CFxCustBlockVisibilityParameterImpl() : CFxCustBlockParameterImpl(1)
{
    // The parameter's single value, index 0, is the visibility state, and GetValue and SetValue
    // serve it.
    CreateValueInfo(CFxCustBlockParameterValueInfo::kVisibility);
}

void CFxCustBlockVisibilityParameterImpl::OnConnectionRemoved(int id)
{
    CFxCustBlockParameterImpl::OnConnectionRemoved(id);
    // The parameter object is looked up through this data's own id. When found, the change goes
    // through SetHiddenElementIds, so state 0's elements are shown and hidden again; otherwise the
    // list is set directly.
    CFxCustBlockVisibilityParameter* parameter =
        CFxCustBlockVisibilityParameter::cast(findElement(this, m_elementId)).get();
    for (unsigned int i = 0; i < m_states.size(); ++i)
    {
        const OdArray<int> shortened = without(m_states[i].hiddenElements, id);
        // States that never hid id are skipped, so no write is asked for them.
        if (shortened.size() == m_states[i].hiddenElements.size())
            continue;
        if (parameter)
            parameter->SetHiddenElementIds(i, shortened);
        else
            m_states[i].hiddenElements = shortened;
    }
}

// ---- parameter ------------------------------------------------------------------------------------

CFxCustBlockVisibilityParameter::CFxCustBlockVisibilityParameter()
    : CFxCustBlockParameter(new CFxCustBlockVisibilityParameterImpl)
{
}

CFxCustBlockVisibilityParameterImpl* CFxCustBlockVisibilityParameter::visibilityImpl() const
{
    return static_cast<CFxCustBlockVisibilityParameterImpl*>(parameterImpl());
}

void CFxCustBlockVisibilityParameter::CheckStateIndex(unsigned int index) const
{
    // An index out of range throws eInvalidIndex rather than being clamped.
    if (index >= visibilityImpl()->m_states.size())
        throw OdError(eInvalidIndex);
}

bool CFxCustBlockVisibilityParameter::OpenGraphForEditing()
{
    // With no graph id there is nothing to open, and only this object's write access is checked.
    const OdDbObjectId graphId = GetBlockGraphId();
    if (!graphId.isNull())
    {
        // The graph of a drawing is opened for write (it may be open for read only); one that cannot
        // be opened takes no change.
        const OdDbObjectPtr graph = graphId.openObject(OdDb::kForWrite);
        // Callers such as AddState and SetBlockEditorState then skip their change without an
        // error.
        if (graph.isNull())
            return false;
    }
    AssertWriteEnabled();
    return true;
}

void CFxCustBlockVisibilityParameter::SetElementsVisible(const OdArray<int>& ids, bool visible)
{
    const CFxCustBlockVisibilityParameterImpl* data = visibilityImpl();
    for (int id : ids)
    {
        CFxCustBlockElement* element = findElement(data, id);
        // Always-visible elements are never toggled, and elements already in the wanted state are
        // not touched, so no write is asked of them.
        if (element && !element->IsAlwaysVisible() && element->IsVisible() != visible)
            element->SetVisible(visible);
    }
}

void CFxCustBlockVisibilityParameter::SetEntitiesVisible(const OdArray<OdDbObjectId>& ids, bool visible,
                                                         bool followAttributes)
{
    const OdDb::Visibility wanted = visible ? OdDb::kVisible : OdDb::kInvisible;
    for (const OdDbObjectId& id : ids)
    {
        // Each id is opened for write, and ids that do not open as an entity are skipped.
        const OdDbEntityPtr entity = OdDbEntity::cast(id.openObject(OdDb::kForWrite));
        if (entity.isNull())
            continue;
        // Dimensions that drive dynamic constraints keep their own visibility.
        const OdDbDimensionPtr dimension = OdDbDimension::cast(entity);
        if (!dimension.isNull() && dimension->isConstraintDynamic())
            continue;
        if (entity->visibility() != wanted)
            entity->setVisibility(wanted, true);
        // Only attribute definitions have a matching attribute, and only when followAttributes is
        // set.
        if (!followAttributes || OdDbAttributeDefinition::cast(entity).isNull())
            continue;
        OdDbEntityPtr attribute;
        OdGeMatrix3d transform;
        // When GetAttribute yields an attribute whose visibility differs, it is upgraded to write
        // only at that point.
        if (visibilityImpl()->GetAttribute(entity, attribute, transform) && attribute->visibility() != wanted)
        {
            if (!attribute->isWriteEnabled())
                attribute->upgradeOpen();
            attribute->setVisibility(wanted, true);
        }
    }
}

// ---- states ---------------------------------------------------------------------------------------

unsigned int CFxCustBlockVisibilityParameter::GetStateCount() const
{
    AssertReadEnabled();
    return static_cast<unsigned int>(visibilityImpl()->m_states.size());
}

const OdString& CFxCustBlockVisibilityParameter::GetStateName(unsigned int index) const
{
    AssertReadEnabled();
    CheckStateIndex(index);
    return visibilityImpl()->m_states[index].name;
}

void CFxCustBlockVisibilityParameter::SetStateName(unsigned int index, const OdString& name)
{
    CheckStateIndex(index);
    State& state = visibilityImpl()->m_states[index];
    // An unchanged name returns before the write check, so renaming to the same name needs no
    // write access.
    if (state.name == name)
        return;
    AssertWriteEnabled();
    state.name = name;
}

int CFxCustBlockVisibilityParameter::GetStateIndex(const OdString& name) const
{
    AssertReadEnabled();
    // Names are compared case-insensitively through QString, and the first match wins. Example:
    // with states "Open" and "Closed", "closed" gives 1 and "Half" gives -1.
    const QString wanted = QString::fromStdWString(name.str());
    const std::vector<State>& states = visibilityImpl()->m_states;
    for (std::size_t i = 0; i < states.size(); ++i)
    {
        if (QString::compare(QString::fromStdWString(states[i].name.str()), wanted, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

bool CFxCustBlockVisibilityParameter::HasState(const OdString& name) const
{
    return GetStateIndex(name) != -1;
}

void CFxCustBlockVisibilityParameter::AddState(const OdString& name, const OdArray<OdDbObjectId>& hiddenEntities,
                                               const OdArray<int>& hiddenElementIds)
{
    // A name already present, in any case, or a graph that cannot be opened for write adds
    // nothing, silently.
    if (HasState(name) || !OpenGraphForEditing())
        return;
    std::vector<State>& states = visibilityImpl()->m_states;
    // The new state starts empty. The two setters then keep only associated entities and elements,
    // so other ids are dropped.
    states.push_back(State{name, {}, {}, {}});
    const unsigned int last = static_cast<unsigned int>(states.size() - 1);
    SetDefinedHiddenEntities(last, hiddenEntities);
    SetHiddenElementIds(last, hiddenElementIds);
}

void CFxCustBlockVisibilityParameter::RemoveState(unsigned int index)
{
    CFxCustBlockVisibilityParameterImpl* data = visibilityImpl();
    // The last remaining state can never be removed.
    if (index >= data->m_states.size() || data->m_states.size() == 1)
        throw OdError(eInvalidIndex);
    AssertWriteEnabled();
    const unsigned int editorState = data->m_blockEditorState;
    // kept is the editor state's index after the erase. Removing the editor state moves it to the
    // next state, which then sits at index, or back one for the last state. Example: four states
    // with the editor at 3, remove 3 gives 2; editor at 1, remove 1 stays 1; editor at 2, remove 0
    // gives 1.
    unsigned int kept = editorState;
    if (index == editorState)
    {
        if (index + 1 < data->m_states.size())
        {
            data->m_blockEditorState = index + 1;
            kept = index;
        }
        else
        {
            data->m_blockEditorState = index - 1;
            kept = index - 1;
        }
    }
    else if (index < editorState)
        kept = editorState - 1;
    // Element visibility follows state 0, so its elements are shown before the erase and the new
    // state 0's are hidden after it.
    if (index == 0)
        SetElementsVisible(data->m_states[0].hiddenElements, true);
    data->m_states.erase(data->m_states.begin() + index);
    data->m_blockEditorState = kept;
    if (index == 0)
        SetElementsVisible(data->m_states[0].hiddenElements, false);
}

void CFxCustBlockVisibilityParameter::ChangeStatePosition(unsigned int from, unsigned int to)
{
    CFxCustBlockVisibilityParameterImpl* data = visibilityImpl();
    const unsigned int count = static_cast<unsigned int>(data->m_states.size());
    // Positions past the end are clamped to the last state, and positions equal after clamping
    // change nothing.
    if (from == to || count < 2)
        return;
    from = std::min(from, count - 1);
    to = std::min(to, count - 1);
    if (from == to)
        return;
    AssertWriteEnabled();
    // When state 0 moves away or is replaced, its elements are shown first and the new state 0's
    // are hidden at the end.
    const bool defaultChanges = from == 0 || to == 0;
    if (defaultChanges)
        SetElementsVisible(data->m_states[0].hiddenElements, true);
    // A copy is taken because the erase would invalidate a reference into the vector.
    State moved = data->m_states[from];
    data->m_states.erase(data->m_states.begin() + from);
    data->m_states.insert(data->m_states.begin() + to, moved);
    // The editor keeps its state: the moved state takes to, and those in between shift by one.
    // Example: A B C D with the editor on C (2); moving 0 to 3 gives B C D A and editor 1; moving
    // 3 to 1 gives A D B C and editor 3.
    unsigned int& editorState = data->m_blockEditorState;
    if (editorState == from)
        editorState = to;
    else if (from < editorState && editorState <= to)
        --editorState;
    else if (to <= editorState && editorState < from)
        ++editorState;
    if (defaultChanges)
        SetElementsVisible(data->m_states[0].hiddenElements, false);
}

OdString CFxCustBlockVisibilityParameter::GenerateStateName() const
{
    const CFxDbCustBlockGraph* graph = visibilityImpl()->GetGraph();
    // Without a graph there is no database for number formatting, so this asserts and throws.
    if (!graph)
    {
        FX_ASSERT(graph);
        throw OdError(eNullObjectPointer);
    }
    const CFxNumberFormatter& formatter = CFxNumberFormatter::Get(graph->database());
    const std::vector<State>& states = visibilityImpl()->m_states;
    // Counts up from 0 and returns the first base name plus number that no state carries exactly.
    // The match is case-sensitive, unlike GetStateIndex. Example: with base+0 and base+2 taken,
    // base+1 is returned.
    for (OdInt64 counter = 0;; ++counter)
    {
        const OdString candidate = GetBaseStateName() + formatter.FormatInteger(counter).ToOdString();
        const bool taken = std::any_of(states.begin(), states.end(),
                                       [&candidate](const State& state) { return state.name == candidate; });
        if (!taken)
            return candidate;
    }
}

const OdString& CFxCustBlockVisibilityParameter::GetBaseStateName()
{
    // Built once, on first use, from the translated text with its spaces removed, and then kept.
    static const OdString name = [] {
        QString text = CFxTranslate::Tr("value_type", "Visibility State").ToQString();
        text.remove(QLatin1Char(' '));
        return OdString(text.toStdWString());
    }();
    return name;
}

unsigned int CFxCustBlockVisibilityParameter::GetDefaultState() const
{
    return 0;
}

unsigned int CFxCustBlockVisibilityParameter::GetBlockEditorState() const
{
    AssertReadEnabled();
    return visibilityImpl()->m_blockEditorState;
}

void CFxCustBlockVisibilityParameter::SetBlockEditorState(unsigned int index)
{
    CheckStateIndex(index);
    // The index is checked first and throws when out of range. The same index, or a graph that
    // cannot be written, changes nothing.
    if (index == visibilityImpl()->m_blockEditorState || !OpenGraphForEditing())
        return;
    visibilityImpl()->m_blockEditorState = index;
}

unsigned int CFxCustBlockVisibilityParameter::GetCurrentState() const
{
    AssertReadEnabled();
    return visibilityImpl()->m_currentState;
}

void CFxCustBlockVisibilityParameter::SetCurrentState(unsigned int index)
{
    // SetUpdatedState checks the index, so an invalid index throws before the current state
    // changes. Afterwards both hold index and NeedEvaluate answers false.
    SetUpdatedState(index);
    visibilityImpl()->m_currentState = index;
}

unsigned int CFxCustBlockVisibilityParameter::GetUpdatedState() const
{
    AssertReadEnabled();
    return visibilityImpl()->m_updatedState;
}

void CFxCustBlockVisibilityParameter::SetUpdatedState(unsigned int index)
{
    AssertReadEnabled();
    CheckStateIndex(index);
    visibilityImpl()->m_updatedState = index;
}

// ---- what states hide -----------------------------------------------------------------------------

const OdArray<OdDbObjectId>& CFxCustBlockVisibilityParameter::GetDefinedHiddenEntities(unsigned int index) const
{
    AssertReadEnabled();
    CheckStateIndex(index);
    return visibilityImpl()->m_states[index].definedHidden;
}

void CFxCustBlockVisibilityParameter::SetDefinedHiddenEntities(unsigned int index, const OdArray<OdDbObjectId>& ids)
{
    CheckStateIndex(index);
    CFxCustBlockVisibilityParameterImpl* data = visibilityImpl();
    // Ids that are not associated entities are dropped. Whenever the defined list changes, the
    // current list is reset to it.
    const OdArray<OdDbObjectId> kept = keptIn(ids, data->m_associatedEntities);
    State& state = data->m_states[index];
    if (kept == state.definedHidden)
        return;
    AssertWriteEnabled();
    state.definedHidden = kept;
    state.currentHidden = kept;
}

const OdArray<OdDbObjectId>& CFxCustBlockVisibilityParameter::GetCurrentHiddenEntities(unsigned int index) const
{
    AssertReadEnabled();
    CheckStateIndex(index);
    return visibilityImpl()->m_states[index].currentHidden;
}

const OdArray<int>& CFxCustBlockVisibilityParameter::GetHiddenElementIds(unsigned int index) const
{
    AssertReadEnabled();
    CheckStateIndex(index);
    return visibilityImpl()->m_states[index].hiddenElements;
}

void CFxCustBlockVisibilityParameter::SetHiddenElementIds(unsigned int index, const OdArray<int>& ids)
{
    CheckStateIndex(index);
    CFxCustBlockVisibilityParameterImpl* data = visibilityImpl();
    // The kept ids are filtered again: the parameter itself, the grip of its first point and
    // always-visible elements are never stored as hidden.
    OdArray<int> kept = keptIn(ids, data->m_associatedElements);
    if (kept == data->m_states[index].hiddenElements)
        return;
    AssertWriteEnabled();
    // Element visibility follows state 0, so for it the old hidden elements are shown before the
    // new list is hidden.
    if (index == 0)
        SetElementsVisible(data->m_states[0].hiddenElements, true);
    // A grip id of 0 means no grip, and then only the other two conditions filter.
    const int grip = data->m_points.empty() ? 0 : data->m_points[0].grip.Get();
    OdArray<int> filtered;
    for (int id : kept)
    {
        if (id != data->m_elementId && (grip == 0 || id != grip) && !isAlwaysVisibleElement(data, id))
            filtered.append(id);
    }
    data->m_states[index].hiddenElements = filtered;
    if (index == 0)
        SetElementsVisible(filtered, false);
}

const OdArray<OdDbObjectId>& CFxCustBlockVisibilityParameter::GetAssociatedEntities() const
{
    AssertReadEnabled();
    return visibilityImpl()->m_associatedEntities;
}

void CFxCustBlockVisibilityParameter::SetAssociatedEntities(const OdArray<OdDbObjectId>& ids)
{
    // An unchanged list returns before the write check.
    if (ids == visibilityImpl()->m_associatedEntities)
        return;
    AssertWriteEnabled();
    visibilityImpl()->m_associatedEntities = ids;
}

const OdArray<int>& CFxCustBlockVisibilityParameter::GetAssociatedElements() const
{
    AssertReadEnabled();
    return visibilityImpl()->m_associatedElements;
}

void CFxCustBlockVisibilityParameter::SetAssociatedElements(const OdArray<int>& ids)
{
    CFxCustBlockVisibilityParameterImpl* data = visibilityImpl();
    OdArray<int> kept;
    for (int id : ids)
    {
        // Only elements found in the graph and not always visible are kept, so before the
        // parameter is in a graph every id is dropped.
        const CFxCustBlockElement* element = findElement(data, id);
        if (element && !element->IsAlwaysVisible())
            kept.append(id);
    }
    if (kept == data->m_associatedElements)
        return;
    AssertWriteEnabled();
    data->m_associatedElements = kept;
}

void CFxCustBlockVisibilityParameter::ForceShowAllEntities()
{
    // Shows the current hidden entities of every state, leaving attributes as they are.
    for (const State& state : visibilityImpl()->m_states)
        SetEntitiesVisible(state.currentHidden, true, false);
}

void CFxCustBlockVisibilityParameter::ForceHideEntities(unsigned int index)
{
    // An index out of range does nothing at all, not even the showing.
    if (index >= visibilityImpl()->m_states.size())
        return;
    // Every state's entities are shown first, so that only the chosen state's end up hidden.
    ForceShowAllEntities();
    SetEntitiesVisible(visibilityImpl()->m_states[index].currentHidden, false, false);
}

void CFxCustBlockVisibilityParameter::ForceHideEntitiesForBlockEditorState()
{
    ForceHideEntities(visibilityImpl()->m_blockEditorState);
}

void CFxCustBlockVisibilityParameter::ForceHideEntitiesForDefaultState()
{
    ForceHideEntities(0);
}

// ---- element protocol -----------------------------------------------------------------------------

OdString CFxCustBlockVisibilityParameter::GetBaseName() const
{
    return CFxTranslate::TrOd("custblock_element", "Visibility");
}

bool CFxCustBlockVisibilityParameter::Evaluate(CFxDbCustBlockGraphEvaluationContext* context)
{
    if (!CFxCustBlockParameter::Evaluate(context))
        return false;
    CFxCustBlockVisibilityParameterImpl* data = visibilityImpl();
    // After a block redefine, point positions are reset before the state check.
    if (context && context->IsAfterBlockRedefine())
        data->ResetPointPositions();
    // No state change, or no states at all, leaves visibility as it is and succeeds.
    if (!NeedEvaluate() || data->m_states.empty())
        return true;
    const unsigned int count = static_cast<unsigned int>(data->m_states.size());
    // An updated state past the list is clamped to the last state. Example: 3 states with updated
    // 5 becomes 2.
    if (data->m_updatedState >= count)
        data->m_updatedState = count - 1;
    // A current state beyond the states (they were removed since) has nothing left to show again.
    if (data->m_currentState < count)
    {
        // The current state's hidden entities, attributes and elements are shown before the
        // updated state's are hidden, so an item hidden by both ends up hidden.
        const State shown = data->m_states[data->m_currentState];
        SetEntitiesVisible(shown.currentHidden, true, true);
        SetElementsVisible(shown.hiddenElements, true);
    }
    const State hidden = data->m_states[data->m_updatedState];
    SetEntitiesVisible(hidden.currentHidden, false, true);
    SetElementsVisible(hidden.hiddenElements, false);
    return true;
}

bool CFxCustBlockVisibilityParameter::EndEvaluate(CFxDbCustBlockGraphEvaluationContext* context)
{
    if (!CFxCustBlockParameter::EndEvaluate(context))
        return false;
    // After a redefine the current state is left alone, so current and updated may still differ.
    if (!context || !context->IsAfterBlockRedefine())
        visibilityImpl()->m_currentState = visibilityImpl()->m_updatedState;
    return true;
}

bool CFxCustBlockVisibilityParameter::Reset(CFxDbCustBlockGraphEvaluationContext* context)
{
    if (!CFxCustBlockParameter::Reset(context))
        return false;
    CFxCustBlockVisibilityParameterImpl* data = visibilityImpl();
    // Both states go back to state 0. Elements of every state are shown, then state 0's are hidden
    // again; entities are not touched here.
    data->m_currentState = data->m_updatedState = 0;
    for (const State& state : data->m_states)
        SetElementsVisible(state.hiddenElements, true);
    if (!data->m_states.empty())
        SetElementsVisible(data->m_states[0].hiddenElements, false);
    return true;
}

OdResBufPtr CFxCustBlockVisibilityParameter::SaveInstance(CFxDbCustBlockGraphInstanceContext* context) const
{
    OdResBufPtr chain = CFxCustBlockParameter::SaveInstance(context);
    const CFxCustBlockVisibilityParameterImpl* data = visibilityImpl();
    // Chain layout: the updated index, then, when object ids are wanted, a count and that many ids
    // for each state, then the updated state's name, empty when the index is out of range.
    FxCustBlockResBuf::AppendInt(chain, static_cast<int>(data->m_updatedState));
    if (!context || context->IsObjectIdRequired())
    {
        for (const State& state : data->m_states)
        {
            FxCustBlockResBuf::AppendInt(chain, static_cast<int>(state.currentHidden.size()));
            for (const OdDbObjectId& id : state.currentHidden)
                FxCustBlockResBuf::AppendObjectId(chain, id);
        }
    }
    const OdString name = data->m_updatedState < data->m_states.size() ? data->m_states[data->m_updatedState].name
                                                                        : OdString();
    FxCustBlockResBuf::AppendText(chain, name);
    return chain;
}

bool CFxCustBlockVisibilityParameter::LoadInstance(OdResBufPtr& chain, CFxDbCustBlockGraphInstanceContext* context)
{
    if (!CFxCustBlockParameter::LoadInstance(chain, context))
        return false;
    CFxCustBlockVisibilityParameterImpl* data = visibilityImpl();
    int updated = 0;
    if (!FxCustBlockResBuf::ReadInt(chain, updated))
        return false;
    // Read in the order SaveInstance writes, with one count-and-ids block for each state this
    // parameter has now.
    if (!context || context->IsObjectIdRequired())
    {
        OdDbDatabase* database = context ? context->GetDatabase() : nullptr;
        for (State& state : data->m_states)
        {
            int count = 0;
            // A missing or negative count fails the load.
            if (!FxCustBlockResBuf::ReadInt(chain, count) || count < 0)
                return false;
            OdArray<OdDbObjectId> ids;
            for (int i = 0; i < count; ++i)
            {
                OdDbObjectId id;
                if (!FxCustBlockResBuf::ReadObjectId(chain, id, database))
                {
                    // A failed id clears this state's current hidden list and stops the load.
                    // States read before it keep their new lists.
                    state.currentHidden.clear();
                    return false;
                }
                ids.append(id);
            }
            state.currentHidden = ids;
        }
    }
    OdString name;
    if (!FxCustBlockResBuf::ReadText(chain, name))
        return false;
    // The name chooses the state when one carries it: it survives states moved since.
    const auto named = std::find_if(data->m_states.begin(), data->m_states.end(),
                                    [&name](const State& state) { return state.name == name; });
    // A name match beats the saved index. Example: saved index 1 named "Closed", states since
    // moved so "Closed" is 0, gives 0. An unknown name falls back to the index, which Evaluate
    // clamps.
    data->m_updatedState = named != data->m_states.end() ? static_cast<OdUInt32>(named - data->m_states.begin())
                                                         : static_cast<OdUInt32>(updated);
    return true;
}

bool CFxCustBlockVisibilityParameter::NeedEvaluate() const
{
    // Evaluation is needed only while the updated and current states differ.
    return visibilityImpl()->m_currentState != visibilityImpl()->m_updatedState;
}

bool CFxCustBlockVisibilityParameter::IsValid() const
{
    // Fewer than two states make the parameter invalid.
    return visibilityImpl()->m_states.size() >= 2;
}

bool CFxCustBlockVisibilityParameter::IsAlwaysVisible() const
{
    return true;
}

OdResBufPtr CFxCustBlockVisibilityParameter::GetValue(unsigned int index)
{
    // Only value 0 is served here; other indices go to the base.
    if (index != 0)
        return CFxCustBlockParameter::GetValue(index);
    return OdResBuf::newRb(OdResBuf::kRtInt32, static_cast<OdInt32>(GetUpdatedState()));
}

bool CFxCustBlockVisibilityParameter::SetValue(unsigned int index, OdResBufPtr value)
{
    // The base gets the first try, and index 0 is handled here only when the base refuses.
    if (CFxCustBlockParameter::SetValue(index, value))
        return true;
    if (index != 0 || value.isNull())
        return false;
    const std::vector<State>& states = visibilityImpl()->m_states;
    long long wanted = -1;
    // An integer is taken as a state index, a string as an exact, case-sensitive state name.
    // Example: "Closed" at position 1 gives 1; 7 with three states fails.
    const int type = value->restype();
    if (type == OdResBuf::kRtInt32 || type == OdResBuf::kDxfInt32)
        wanted = value->getInt32();
    else if (type == OdResBuf::kRtString || type == OdResBuf::kDxfText)
    {
        const OdString& name = value->getString();
        const auto named = std::find_if(states.begin(), states.end(),
                                        [&name](const State& state) { return state.name == name; });
        if (named != states.end())
            wanted = named - states.begin();
    }
    // Any other type, an unknown name or an index out of range returns false with no write.
    if (wanted < 0 || wanted >= static_cast<long long>(states.size()))
        return false;
    AssertWriteEnabled();
    visibilityImpl()->m_updatedState = static_cast<OdUInt32>(wanted);
    return true;
}

bool CFxCustBlockVisibilityParameter::IsGripVisible(unsigned int, bool checkVisibility) const
{
    // Without the visibility check the grip always counts as visible.
    return !checkVisibility || IsVisible();
}

bool CFxCustBlockVisibilityParameter::IsPropertyEnabled() const
{
    return true;
}

unsigned int CFxCustBlockVisibilityParameter::GetRequiredDefinitionPointCount() const
{
    return 0;
}

void CFxCustBlockVisibilityParameter::Cleanup()
{
    CFxCustBlockVisibilityParameterImpl* data = visibilityImpl();
    bool marked = false;
    // mark asks for write access at most once, and only when something is actually removed.
    const auto mark = [this, &marked] {
        if (!marked)
            AssertWriteEnabled();
        marked = true;
    };
    for (State& state : data->m_states)
    {
        // The walk goes backwards so removals do not shift indices still to visit. An id that no
        // longer opens as an entity goes, together with the current entry at the same position.
        for (unsigned int i = state.definedHidden.size(); i-- > 0;)
        {
            if (!OdDbEntity::cast(state.definedHidden[i].openObject(OdDb::kForWrite)).isNull())
                continue;
            mark();
            state.definedHidden.removeAt(i);
            if (i < state.currentHidden.size())
                state.currentHidden.removeAt(i);
        }
        for (unsigned int i = state.hiddenElements.size(); i-- > 0;)
        {
            // Elements gone from the graph, or always visible, are removed.
            const CFxCustBlockElement* element = findElement(data, state.hiddenElements[i]);
            if (element && !element->IsAlwaysVisible())
                continue;
            mark();
            state.hiddenElements.removeAt(i);
        }
    }
    // Walking from the last state, state 0 has the last word.
    for (std::size_t i = data->m_states.size(); i-- > 0;)
        SetElementsVisible(data->m_states[i].hiddenElements, i != 0);
}

void CFxCustBlockVisibilityParameter::OnRemoved()
{
    // Before removal, every entity any state hid and every hidden element are shown again; then
    // the base removal runs.
    ForceShowAllEntities();
    for (const State& state : visibilityImpl()->m_states)
        SetElementsVisible(state.hiddenElements, true);
    CFxCustBlockParameter::OnRemoved();
}
