// The rotation parameter: an angle about a base point between a base-angle arm and a turning arm,
// measured about a normal that a mirror reverses.
#pragma once

#include "database/FxCustBlockParameter.h"

class CFxCustBlockRotationParameterImpl;

/// Three key points: 0 the base point (the centre), 1 the base-angle point (its arm gives the zero
/// direction and the radius), 2 the angle point, always at the radius of point 1. Value 0 is the
/// angle (5004) from arm 1 to arm 2 about the normal, snapped to its value set. Registered as
/// "CFxCustBlockRotationParameter"; base name "Rotation".
class CFxCustBlockRotationParameter : public CFxCustBlockParameter
{
    OD_RX_DECLARE_MEMBERS(CFxCustBlockRotationParameter);

public:
    CFxCustBlockRotationParameter();

    const OdGeVector3d& GetCurrentNormal() const;
    const OdGeVector3d& GetUpdatedNormal() const;
    /// Sets both the current and the updated normal (per-insertion data: a read check only).
    void SetCurrentNormal(const OdGeVector3d& normal);
    /// Kept and filed for the host; the module does not interpret it.
    bool GetDefinedAngleDirection() const;
    void SetDefinedAngleDirection(bool direction);

    /// "Rotation" (translation context "custblock_element").
    OdString GetBaseName() const override;
    /// Turns each grip's drag into the change of angle it makes at the grip, then snaps the angle.
    bool Evaluate(CFxDbCustBlockGraphEvaluationContext* context) override;
    /// Commits the points and the normal; grip offsets turn with the angle point.
    bool EndEvaluate(CFxDbCustBlockGraphEvaluationContext* context) override;
    /// The parameter's reset, then the normal goes back to the Z axis.
    bool Reset(CFxDbCustBlockGraphEvaluationContext* context) override;
    /// The parameter's transform; a mirror reverses the updated normal (unless afterRedefine) and
    /// the current one (unless chained).
    bool Transform(const OdGeMatrix3d& transform, bool afterRedefine) override;
    /// Value 0: the angle (5004).
    OdSmartPtr<OdResBuf> GetValue(unsigned int index) override;
    /// Value 0 (5001, 40, 5004 or 50): the angle point turns to that angle from the base-angle arm.
    /// Without a base-angle arm or a normal, and for a value that is not finite, it is refused.
    bool SetValue(unsigned int index, OdSmartPtr<OdResBuf> value) override;
    /// Read with the Z axis as normal.
    OdSmartPtr<OdResBuf> GetDefinitionValue(unsigned int index) override;
    bool SetDefinitionValue(unsigned int index, OdSmartPtr<OdResBuf> value) override;
    /// Every grip is shown while some action follows the parameter, whichever point it uses.
    bool IsGripVisible(unsigned int index, bool checkVisibility) const override;
    /// The positions keep the geometry: point 0 carries the others along; after point 1 or 2 the
    /// angle point goes back onto the circle through point 1, in its own direction.
    void SetDefinedPosition(unsigned int index, const OdGePoint3d& position) override;
    void SetCurrentPosition(unsigned int index, const OdGePoint3d& position) override;
    void SetUpdatedPosition(unsigned int index, const OdGePoint3d& position) override;
    /// 1: the grips of the angle.
    unsigned int GetMaxPointCount() const override;
    /// 3: the block editor asks for the base point and both arms.
    unsigned int GetRequiredDefinitionPointCount() const override;
    /// The parameter's values, then the updated normal (one 5009 value or three finite reals).
    bool LoadInstance(OdSmartPtr<OdResBuf>& chain, CFxDbCustBlockGraphInstanceContext* context) override;
    /// The parameter's values, then the current normal as three 40 values.
    OdSmartPtr<OdResBuf> SaveInstance(CFxDbCustBlockGraphInstanceContext* context) const override;

protected:
    /// The parameter's fields, then, from graph format 0.5 on, the defined angle direction (false
    /// for older graphs).
    OdResult dwgInFields(OdDbDwgFiler* filer, CFxDbCustBlockGraph* graph) override;
    void dwgOutFields(OdDbDwgFiler* filer, const CFxDbCustBlockGraph* graph) const override;

private:
    CFxCustBlockRotationParameterImpl* rotationImpl() const;
};

using CFxCustBlockRotationParameterPtr = OdSmartPtr<CFxCustBlockRotationParameter>;
