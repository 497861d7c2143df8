// The XY parameter: a rectangle spanned by a base point and an end point, whose X and Y distances
// are values with their own value sets; its grips may sit on any corner.
#pragma once

#include "database/FxCustBlockParameter.h"

class CFxCustBlockXYParameterImpl;

/// Four key points: 0 the base point, 1 the end point, 2 the corner (end X, base Y) and 3 the corner
/// (base X, end Y); for each kind of position the corners always follow points 0 and 1. Values: 0
/// the X distance and 1 the Y distance (5001). A drag never flips the rectangle; the corner
/// opposite the dragged grip stays put. Registered as "CFxCustBlockXYParameter"; base name "XY".
class CFxCustBlockXYParameter : public CFxCustBlockParameter
{
    OD_RX_DECLARE_MEMBERS(CFxCustBlockXYParameter);

public:
    CFxCustBlockXYParameter();

    /// "XY" (translation context "custblock_element").
    OdString GetBaseName() const override;
    /// Applies the grips' drags (one at a time; a drag that would flip the rectangle is undone),
    /// snaps each distance with its own description keeping the end point's side, and re-anchors
    /// at the corner opposite a single dragged grip.
    bool Evaluate(CFxDbCustBlockGraphEvaluationContext* context) override;
    /// Commits, then mirrors each grip's definition offset along the axes in which the rectangle is
    /// mirrored against its definition.
    bool EndEvaluate(CFxDbCustBlockGraphEvaluationContext* context) override;
    /// The parameter's reset, then the corners follow the updated points 0 and 1.
    bool Reset(CFxDbCustBlockGraphEvaluationContext* context) override;
    /// The parameter's transform, then the updated corners follow the updated points 0 and 1.
    bool Transform(const OdGeMatrix3d& transform, bool currentOnly) override;
    /// Value 0: the X distance, 1: the Y distance (5001, not negative).
    OdSmartPtr<OdResBuf> GetValue(unsigned int index) override;
    /// Value 0 or 1 (5001): the end point at that distance from the base point along X or Y, on the
    /// side where it lies. A value that is not finite is refused.
    bool SetValue(unsigned int index, OdSmartPtr<OdResBuf> value) override;
    /// A grip is shown where some connected action lets it drive: an action tied to point 0 (1, 2,
    /// 3) shows every grip but its diagonal opposite; an action tied to no point or with a fixed
    /// point shows all.
    bool IsGripVisible(unsigned int index, bool checkVisibility) const override;
    /// Stores the point, then the corners follow points 0 and 1 (point 2 gives point 1 its X,
    /// point 3 its Y); the corners' grips move with them.
    void SetDefinedPosition(unsigned int index, const OdGePoint3d& position) override;
    void SetCurrentPosition(unsigned int index, const OdGePoint3d& position) override;
    void SetUpdatedPosition(unsigned int index, const OdGePoint3d& position) override;
    /// 2: the block editor asks for the base point and the end point.
    unsigned int GetRequiredDefinitionPointCount() const override;
};

using CFxCustBlockXYParameterPtr = OdSmartPtr<CFxCustBlockXYParameter>;
