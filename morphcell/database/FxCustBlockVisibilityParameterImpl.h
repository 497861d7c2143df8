// The data of the visibility parameter: its named states, what each state hides, the entities and
// elements it may hide, and the states of the block editor and of the insertion being evaluated.
#pragma once

#include "database/FxCustBlockParameterImpl.h"

#include <vector>

/// Parameter data plus the visibility states. The constructor makes the one point and the value
/// description (a visibility state, no value set).
class CFxCustBlockVisibilityParameterImpl : public CFxCustBlockParameterImpl
{
public:
    /// One visibility state.
    struct State
    {
        OdString name;
        /// Entities of the block definition hidden in this state.
        OdArray<OdDbObjectId> definedHidden;
        /// The entities of the block being evaluated that stand for definedHidden (the same list in
        /// the definition; per insertion otherwise).
        OdArray<OdDbObjectId> currentHidden;
        /// Graph elements hidden in this state.
        OdArray<int> hiddenElements;
    };

    CFxCustBlockVisibilityParameterImpl();

    /// The parameter's own handling, then the removed element leaves every state's hidden elements
    /// (through the parameter, so that state 0's visibility rules apply).
    void OnConnectionRemoved(int id) override;

    /// The state the block editor shows (filed).
    OdUInt32 m_blockEditorState = 0;
    /// The state the block being evaluated shows now (never filed).
    OdUInt32 m_currentState = 0;
    /// The state asked for: the parameter's value (per insertion).
    OdUInt32 m_updatedState = 0;
    /// Block definition entities and graph elements the parameter may hide.
    OdArray<OdDbObjectId> m_associatedEntities;
    OdArray<int> m_associatedElements;
    std::vector<State> m_states;
};
