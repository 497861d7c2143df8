// The base-point parameter: dragging its grip makes the dragged point the block's origin, while the
// geometry stays where it was in the drawing.
#pragma once

#include "database/FxCustBlockParameter.h"

#include "ge/OdGeVector3d.h"

class CFxCustBlockBasePointParameterImpl;

/// Point 0 is the block's base point in block space (the origin is the base point). When the point
/// is dragged to p, the evaluation shifts the block's entities by -p, moves the block references so
/// that the drawing does not change, moves the points of every other parameter by -p and adds -p to
/// the current translate, which is kept per insertion so that Reset can undo all shifts at once.
/// At most one per graph; evaluated before every other element. Registered as
/// "CFxCustBlockBasePointParameter"; base name "Base Point".
class CFxCustBlockBasePointParameter : public CFxCustBlockParameter
{
    OD_RX_DECLARE_MEMBERS(CFxCustBlockBasePointParameter);

public:
    CFxCustBlockBasePointParameter();

    /// The shift applied to this insertion's block since the last reset.
    OdGeVector3d GetCurrentTranslate() const;
    /// Per-insertion data: only a read check.
    void SetCurrentTranslate(const OdGeVector3d& translate);

    /// "Base Point" (translation context "custblock_element").
    OdString GetBaseName() const override;
    bool BeginEvaluate(CFxDbCustBlockGraphEvaluationContext* context) override;
    bool Evaluate(CFxDbCustBlockGraphEvaluationContext* context) override;
    /// In a pass that evaluated the parameter and with point 0 off the origin: shifts the block of
    /// the context (its entities unless the context ignores them, its references when the context
    /// lets them change) and the other parameters, then commits.
    bool EndEvaluate(CFxDbCustBlockGraphEvaluationContext* context) override;
    /// Shifts the block back by the current translate in one step, then resets the points.
    bool Reset(CFxDbCustBlockGraphEvaluationContext* context) override;
    /// The parameter's rule, or point 0 off the origin.
    bool NeedEvaluate() const override;
    /// Point 0's current and updated positions by transform (write check); the identity does nothing.
    bool Transform(const OdGeMatrix3d& transform, bool currentOnly) override;
    /// The parameter's values, then the current translate (one 5009 value or three reals). Without it
    /// the translate is taken from point 0 (current minus defined position) and the answer is false.
    bool LoadInstance(OdSmartPtr<OdResBuf>& chain, CFxDbCustBlockGraphInstanceContext* context) override;
    /// The parameter's values, then the current translate as three 40 values.
    OdSmartPtr<OdResBuf> SaveInstance(CFxDbCustBlockGraphInstanceContext* context) const override;
    /// After a block redefinition: no shift, point 0 at its definition.
    void ComposeInstanceForLoad() override;
    /// Before a block redefinition: the other parameters' points back to the unshifted block.
    void DecomposeInstanceForSave() override;
    Priority GetPriority() const override;
    bool IsUnique() const override;
    bool IsAlwaysVisible() const override;
    bool IsValid() const override;
    /// Always chained; SetChain does nothing.
    bool IsChain() const override;
    void SetChain(bool chain) override;
    unsigned int GetMaxPointCount() const override;
    unsigned int GetRequiredDefinitionPointCount() const override;

protected:
    /// The parameter fields; the current translate is instance data only.
    OdResult dwgInFields(OdDbDwgFiler* filer, CFxDbCustBlockGraph* graph) override;

private:
    CFxCustBlockBasePointParameterImpl* basePointImpl() const;
    /// Shifts the block of context by translate: its entities, and its references so that the
    /// drawing stays as it was.
    void ShiftBlock(const CFxDbCustBlockGraphEvaluationContext* context, const OdGeVector3d& translate) const;
    /// Moves every point of every other parameter by translate; with commit they commit at once.
    void MoveOtherParameters(const OdGeVector3d& translate, bool commit);
};

using CFxCustBlockBasePointParameterPtr = OdSmartPtr<CFxCustBlockBasePointParameter>;
