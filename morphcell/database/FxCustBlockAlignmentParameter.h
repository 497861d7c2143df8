// The alignment parameter: a point and a direction of the block with which a reference is aligned to
// other geometry. It carries no value; it keeps its grip's direction up to date.
#pragma once

#include "database/FxCustBlockParameter.h"

class CFxCustBlockAlignmentParameterImpl;

/// Points 0 and 1 give the direction (point 2 is kept but not used here); the grip of point 0 is an
/// alignment grip whose current direction follows them. Registered as
/// "CFxCustBlockAlignmentParameter"; base name "Alignment".
class CFxCustBlockAlignmentParameter : public CFxCustBlockParameter
{
    OD_RX_DECLARE_MEMBERS(CFxCustBlockAlignmentParameter);

public:
    /// How the grip direction follows the points.
    enum AlignmentType : int
    {
        kAlignParallel = 0,      ///< the point-0-to-point-1 direction itself (any value but 1)
        kAlignPerpendicular = 1, ///< that direction turned a quarter turn about Z (the default)
    };

    CFxCustBlockAlignmentParameter();

    AlignmentType GetAlignmentType() const;
    /// Opens for write only when the type changes.
    void SetAlignmentType(AlignmentType type);

    /// "Alignment" (translation context "custblock_element").
    OdString GetBaseName() const override;
    /// After a block redefinition the points go back to their definition.
    bool Evaluate(CFxDbCustBlockGraphEvaluationContext* context) override;
    /// Commits the points, then turns the alignment grip: the direction from point 0 to point 1 (the
    /// X axis when that is zero or along Z), turned a quarter turn about Z for kAlignPerpendicular.
    bool EndEvaluate(CFxDbCustBlockGraphEvaluationContext* context) override;
    /// After a block redefinition has reloaded the insertion, the points go back to their definition.
    void ComposeInstanceForLoad() override;
    /// The parameter's transform, always of both positions.
    bool Transform(const OdGeMatrix3d& transform, bool currentOnly) override;
    /// Never: the parameter only follows.
    bool NeedEvaluate() const override;
    bool IsValid() const override;
    bool IsOrderSupported() const override;
    /// The grip is shown whenever the parameter is visible (or when visibility is not asked).
    bool IsGripVisible(unsigned int index, bool checkVisibility) const override;
    unsigned int GetMaxPointCount() const override;
    unsigned int GetRequiredDefinitionPointCount() const override;

protected:
    /// The parameter fields, then Int32 alignment type.
    OdResult dwgInFields(OdDbDwgFiler* filer, CFxDbCustBlockGraph* graph) override;
    void dwgOutFields(OdDbDwgFiler* filer, const CFxDbCustBlockGraph* graph) const override;

private:
    CFxCustBlockAlignmentParameterImpl* alignmentImpl() const;
};

using CFxCustBlockAlignmentParameterPtr = OdSmartPtr<CFxCustBlockAlignmentParameter>;
