// The linear parameter: a distance between a start point and an end point, dragged along its line,
// snapped to its value set and anchored at the start point or at the midpoint.
#pragma once

#include "database/FxCustBlock2PointParameter.h"

class CFxCustBlockLinearParameterImpl;

/// A distance (value 0, "Distance", a real) between point 0 and point 1. Grips move only along the
/// line; a drag that would carry a point across the anchor is refused. Registered as
/// "CFxCustBlockLinearParameter"; base name "Linear".
class CFxCustBlockLinearParameter : public CFxCustBlock2PointParameter
{
    OD_RX_DECLARE_MEMBERS(CFxCustBlockLinearParameter);

public:
    /// Where the distance is anchored.
    enum BasePointPosition : int
    {
        kStart = 0,  ///< at one end: the other end moves
        kMiddle = 1, ///< at the midpoint: both ends move symmetrically
    };

    CFxCustBlockLinearParameter();

    BasePointPosition GetBasePosition() const;
    /// Opens for write only when the position changes.
    void SetBasePosition(BasePointPosition position);

    /// "Linear" (translation context "custblock_element").
    OdString GetBaseName() const override;
    /// Turns the grips' drags, projected on the line, into a distance snapped to the value set and
    /// places the moving end (or both ends about the midpoint) at it.
    bool Evaluate(CFxDbCustBlockGraphEvaluationContext* context) override;
    /// Commits, then points the grips away from each other along the line.
    bool EndEvaluate(CFxDbCustBlockGraphEvaluationContext* context) override;
    /// Value 0: the distance of the updated points (5001).
    OdSmartPtr<OdResBuf> GetValue(unsigned int index) override;
    /// Value 0 (5001 or 40): the absolute value becomes the distance along the present direction,
    /// from the start point or about the midpoint. A value that is not finite is refused.
    bool SetValue(unsigned int index, OdSmartPtr<OdResBuf> value) override;
    /// The point's displacement projected on the current direction of the line.
    OdGeVector3d GetEffectiveOffset(unsigned int index) override;

protected:
    /// The parameter's fields, then the base position as Int32.
    OdResult dwgInFields(OdDbDwgFiler* filer, CFxDbCustBlockGraph* graph) override;
    void dwgOutFields(OdDbDwgFiler* filer, const CFxDbCustBlockGraph* graph) const override;

private:
    CFxCustBlockLinearParameterImpl* linearImpl() const;
};

using CFxCustBlockLinearParameterPtr = OdSmartPtr<CFxCustBlockLinearParameter>;
