// The visibility parameter: a named, ordered list of visibility states of a block, each hiding some
// of the block's entities and some elements of its graph. Choosing a state for an insertion hides
// exactly that state's entities in its block instance.
#pragma once

#include "database/FxCustBlockParameter.h"

class CFxCustBlockVisibilityParameterImpl;

/// Visibility states of a customizable block. State 0 is the default: the block definition stores
/// its entities with state 0's entities hidden, and the visible flags of the graph's elements mirror
/// state 0. A graph may hold several visibility parameters; the graph names the one the block editor
/// works on (CFxDbCustBlockGraph::GetCurrentVisibilityParameter).
///
/// Per state: a name, the hidden entities of the definition (a subset of the associated entities)
/// with the matching entities of the block being evaluated, and the hidden elements (a subset of the
/// associated elements, never the parameter, its grip or an always-visible element). The value of
/// the parameter (value 0, a 32-bit integer) is the state asked for.
///
/// Registered as "CFxCustBlockVisibilityParameter"; base name "Visibility". A state index outside
/// the states raises OdError(eInvalidIndex) wherever an index is taken.
class CFxCustBlockVisibilityParameter : public CFxCustBlockParameter
{
    OD_RX_DECLARE_MEMBERS(CFxCustBlockVisibilityParameter);

public:
    /// A parameter without states (not valid until it has two).
    CFxCustBlockVisibilityParameter();

    // ---- states ------------------------------------------------------------------------------------

    unsigned int GetStateCount() const;
    const OdString& GetStateName(unsigned int index) const;
    /// Renames a state (write check only when the name changes). Names are not checked for
    /// uniqueness here: the audit repairs exact duplicates.
    void SetStateName(unsigned int index, const OdString& name);
    /// The first state whose name equals name with case ignored; -1 when there is none.
    int GetStateIndex(const OdString& name) const;
    bool HasState(const OdString& name) const;
    /// Appends a state unless one of that name (case ignored) exists, with the given hidden entities
    /// and elements filtered as SetDefinedHiddenEntities and SetHiddenElementIds filter them. Nothing
    /// happens when the graph the parameter belongs to cannot be opened for write.
    void AddState(const OdString& name, const OdArray<OdDbObjectId>& hiddenEntities, const OdArray<int>& hiddenElementIds);
    /// Removes a state; the last one cannot be removed (eInvalidIndex). The block editor state keeps
    /// showing the same state, or its neighbour when it is the one removed; removing state 0 hands
    /// the default to the next state (element visibility follows).
    void RemoveState(unsigned int index);
    /// Moves the state at from to position to (both clamped); the block editor state follows its
    /// state; when state 0 changes, element visibility follows the new state 0.
    void ChangeStatePosition(unsigned int from, unsigned int to);
    /// The base state name followed by the first counter 0, 1, 2, ... no state carries (exact
    /// comparison), rendered by the number formatter of the graph's drawing. A parameter outside a
    /// graph reports it and raises OdError(eNullObjectPointer).
    OdString GenerateStateName() const;
    /// "VisibilityState": the translation of "Visibility State" (context "value_type") without spaces.
    static const OdString& GetBaseStateName();
    /// Always 0.
    unsigned int GetDefaultState() const;
    unsigned int GetBlockEditorState() const;
    /// Nothing happens when the graph the parameter belongs to cannot be opened for write.
    void SetBlockEditorState(unsigned int index);
    unsigned int GetCurrentState() const;
    /// The updated state and then the current state become index.
    void SetCurrentState(unsigned int index);
    unsigned int GetUpdatedState() const;
    void SetUpdatedState(unsigned int index);

    // ---- what states hide --------------------------------------------------------------------------

    const OdArray<OdDbObjectId>& GetDefinedHiddenEntities(unsigned int index) const;
    /// Keeps the associated ones among ids, in their order; the state's current hidden entities
    /// become the same list.
    void SetDefinedHiddenEntities(unsigned int index, const OdArray<OdDbObjectId>& ids);
    const OdArray<OdDbObjectId>& GetCurrentHiddenEntities(unsigned int index) const;
    const OdArray<int>& GetHiddenElementIds(unsigned int index) const;
    /// Keeps the associated ones among ids, in their order, without the parameter, its grip and
    /// always-visible elements; for state 0 the old list's elements are shown and the new list's
    /// hidden.
    void SetHiddenElementIds(unsigned int index, const OdArray<int>& ids);
    const OdArray<OdDbObjectId>& GetAssociatedEntities() const;
    /// Stores ids as given.
    void SetAssociatedEntities(const OdArray<OdDbObjectId>& ids);
    const OdArray<int>& GetAssociatedElements() const;
    /// Keeps the ids of elements that exist and are not always visible.
    void SetAssociatedElements(const OdArray<int>& ids);
    /// Makes every entity any state hides in the block being evaluated visible.
    void ForceShowAllEntities();
    /// ForceShowAllEntities, then hides the entities of state index (nothing for an index outside
    /// the states).
    void ForceHideEntities(unsigned int index);
    void ForceHideEntitiesForBlockEditorState();
    void ForceHideEntitiesForDefaultState();

    // ---- element protocol --------------------------------------------------------------------------

    /// "Visibility" (translation context "custblock_element").
    OdString GetBaseName() const override;
    /// Moves the block of the evaluation from the current to the updated state: shows what the
    /// current state hides, then hides what the updated state hides (entities, the attributes of
    /// attribute definitions, elements). An updated state beyond the states is brought to the last.
    bool Evaluate(CFxDbCustBlockGraphEvaluationContext* context) override;
    /// Commits the updated state, except in a pass after a block redefinition.
    bool EndEvaluate(CFxDbCustBlockGraphEvaluationContext* context) override;
    /// State 0 for the insertion, element visibility as state 0 has it.
    bool Reset(CFxDbCustBlockGraphEvaluationContext* context) override;
    /// The parameter's values, then 90 updated state, per state (when ids may be written) 90 count and
    /// 330 ids of its current hidden entities, and 1 the updated state's name.
    OdSmartPtr<OdResBuf> SaveInstance(CFxDbCustBlockGraphInstanceContext* context) const override;
    /// Reads what SaveInstance writes; the stored name selects its state when a state has exactly that
    /// name. False for a missing or mistyped item.
    bool LoadInstance(OdSmartPtr<OdResBuf>& chain, CFxDbCustBlockGraphInstanceContext* context) override;
    /// The current and the updated state differ.
    bool NeedEvaluate() const override;
    /// At least two states.
    bool IsValid() const override;
    bool IsAlwaysVisible() const override;
    /// Value 0: the updated state (5010).
    OdSmartPtr<OdResBuf> GetValue(unsigned int index) override;
    /// Value 0: a state index (5010 or 90) or an exact state name (5005 or 1); false for anything
    /// else, an unknown name or an index outside the states.
    bool SetValue(unsigned int index, OdSmartPtr<OdResBuf> value) override;
    /// Shown wherever the parameter is: no action needs to be connected.
    bool IsGripVisible(unsigned int index, bool checkVisibility) const override;
    bool IsPropertyEnabled() const override;
    unsigned int GetRequiredDefinitionPointCount() const override;

protected:
    /// The parameter fields, then Int32 block editor state, Int32 state count and per state its name,
    /// Int32 count and soft pointers of the defined hidden entities, Int32 count and ids of the hidden
    /// elements; from graph format 1.3 the associated entities and elements (counted likewise), for
    /// older graphs the unions of the states' lists. Refuses (eInvalidData) negative counts.
    OdResult dwgInFields(OdDbDwgFiler* filer, CFxDbCustBlockGraph* graph) override;
    void dwgOutFields(OdDbDwgFiler* filer, const CFxDbCustBlockGraph* graph) const override;
    /// The element fields only.
    OdResult dxfInFields(OdDbDxfFiler* filer, CFxDbCustBlockGraph* graph) override;
    void dxfOutFields(OdDbDxfFiler* filer, const CFxDbCustBlockGraph* graph) const override;
    /// States without name, duplicate names, a block editor state outside the states, always-visible
    /// hidden elements, element flags out of step with state 0; no states at all removes the parameter
    /// when fixing.
    void Audit(OdDbAuditInfo* auditInfo) override;
    /// Drops hidden entities that are gone and hidden elements that are gone or always visible, and
    /// brings the element flags in line with state 0.
    void Cleanup() override;
    /// Shows everything the states hide, then leaves the graph.
    void OnRemoved() override;

private:
    friend class CFxCustBlockVisibilityParameterImpl;

    CFxCustBlockVisibilityParameterImpl* visibilityImpl() const;
    /// Throws OdError(eInvalidIndex) unless index names a state.
    void CheckStateIndex(unsigned int index) const;
    /// Write access for editing operations: false (nothing may change) when the parameter belongs
    /// to a graph of a drawing that cannot be opened for write.
    bool OpenGraphForEditing();
    /// Sets the visible flag of each listed element that exists and is not always visible.
    void SetElementsVisible(const OdArray<int>& ids, bool visible);
    /// Sets the visibility of each listed entity (and of the attribute an attribute definition stands
    /// for), leaving dimensions with dynamic constraints alone.
    void SetEntitiesVisible(const OdArray<OdDbObjectId>& ids, bool visible, bool followAttributes);
};

using CFxCustBlockVisibilityParameterPtr = OdSmartPtr<CFxCustBlockVisibilityParameter>;
