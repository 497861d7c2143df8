// What the grips that carry a chosen state share (the visibility, lookup, table and alignment
// grips): the state, and where it comes from when none was chosen.
#pragma once

#include "database/FxCustBlockGrip.h"

class CFxCustBlockStateGripImpl;

/// A grip at which a state is chosen. Not a run-time class of its own: each kind registers itself
/// as derived from CFxCustBlockGrip.
class CFxCustBlockStateGrip : public CFxCustBlockGrip
{
public:
    /// The chosen state when one was set, else the state of the owning parameter (OwnerState).
    OdUInt32 GetState() const;
    /// Chooses state (per-evaluation data: only a read check).
    void SetState(OdUInt32 state);
    /// Forgets the chosen state.
    void ResetState();
    /// Whether a state was chosen.
    bool IsStateSet() const;
    /// The base: a state was chosen.
    bool NeedEvaluate() const override;

protected:
    /// A grip owning impl (state grip data or data derived from it).
    explicit CFxCustBlockStateGrip(CFxCustBlockStateGripImpl* impl);

    /// The owning parameter's updated state, when none was chosen at the grip. The kinds whose
    /// owning parameter has states (lookup, visibility) answer it; the base answers 0.
    virtual OdUInt32 OwnerState() const;

    CFxCustBlockStateGripImpl* stateImpl() const;
};
