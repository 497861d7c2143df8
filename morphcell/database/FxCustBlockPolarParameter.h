// The polar parameter: an arm from a base point to an end point whose values are its length and its
// angle, measured from a reference direction about a normal that turn and mirror with the block.
#pragma once

#include "database/FxCustBlock2PointParameter.h"

class CFxCustBlockPolarParameterImpl;

/// Two key points (0 the base, 1 the end). Values: 0 the distance (5001), 1 the angle (5004) from
/// the reference vector to the arm about the normal; each snaps with its own value set. The
/// reference vector and the normal follow the parameter when another action rotates or mirrors it,
/// so the angle stays measured in the parameter's own frame; in the definition they are the X and
/// Z axes. Registered as "CFxCustBlockPolarParameter"; base name "Polar".
class CFxCustBlockPolarParameter : public CFxCustBlock2PointParameter
{
    OD_RX_DECLARE_MEMBERS(CFxCustBlockPolarParameter);

public:
    CFxCustBlockPolarParameter();

    const OdGeVector3d& GetCurrentNormal() const;
    const OdGeVector3d& GetCurrentReferenceVector() const;
    /// The Z axis and the X axis.
    const OdGeVector3d& GetDefinedNormal() const;
    const OdGeVector3d& GetDefinedReferenceVector() const;
    /// Store the current vector (write check).
    void SetCurrentNormal(const OdGeVector3d& normal);
    void SetCurrentReferenceVector(const OdGeVector3d& reference);

    /// "Polar" (translation context "custblock_element").
    OdString GetBaseName() const override;
    /// Turns a grip's drag into a distance and an angle, each changed by what the drag changed at
    /// the grip and snapped to its value set; dragging the base point keeps the end point in place.
    bool Evaluate(CFxDbCustBlockGraphEvaluationContext* context) override;
    /// Commits the points and the frame; the grips lose their directions.
    bool EndEvaluate(CFxDbCustBlockGraphEvaluationContext* context) override;
    /// The parameter's reset, then the frame goes back to the definition.
    bool Reset(CFxDbCustBlockGraphEvaluationContext* context) override;
    /// The parameter's transform, then the reference vectors turn with transform and a mirror
    /// reverses the normals (the updated ones unless afterRedefine, the current ones unless chained).
    bool Transform(const OdGeMatrix3d& transform, bool afterRedefine) override;
    OdSmartPtr<OdResBuf> GetValue(unsigned int index) override;
    /// Value 0 (5001 or 40): the arm's length becomes the absolute value. Value 1 (40, 5001, 50 or
    /// 5004): the arm turns to that angle, keeping its length. An angle without a reference vector
    /// or a normal to measure it from, and values that are not finite, are refused.
    bool SetValue(unsigned int index, OdSmartPtr<OdResBuf> value) override;
    /// Read in the definition's frame (the X and Z axes).
    OdSmartPtr<OdResBuf> GetDefinitionValue(unsigned int index) override;
    bool SetDefinitionValue(unsigned int index, OdSmartPtr<OdResBuf> value) override;
    /// Stores the point; the frame goes back to the definition's.
    void SetDefinedPosition(unsigned int index, const OdGePoint3d& position) override;
    /// The parameter's values, then the updated reference vector and normal (one 5009 value or three
    /// reals each, finite).
    bool LoadInstance(OdSmartPtr<OdResBuf>& chain, CFxDbCustBlockGraphInstanceContext* context) override;
    /// The parameter's values, then the current reference vector and normal as three 40 values each.
    OdSmartPtr<OdResBuf> SaveInstance(CFxDbCustBlockGraphInstanceContext* context) const override;

private:
    CFxCustBlockPolarParameterImpl* polarImpl() const;
};

using CFxCustBlockPolarParameterPtr = OdSmartPtr<CFxCustBlockPolarParameter>;
