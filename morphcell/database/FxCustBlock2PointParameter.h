// The base of the parameters defined by two key points, a start (or base) point and an end point:
// the linear and the polar parameter.
#pragma once

#include "database/FxCustBlockParameter.h"

class CFxCustBlock2PointParameterImpl;

/// Two key points: 0 the start or base point, 1 the end point. Grip offsets turn with the line
/// between them; filing is the parameter's. Registered as "CFxCustBlock2PointParameter" (not
/// creatable).
class CFxCustBlock2PointParameter : public CFxCustBlockParameter
{
    OD_RX_DECLARE_MEMBERS(CFxCustBlock2PointParameter);

public:
    /// 2: the block editor asks for both points.
    unsigned int GetRequiredDefinitionPointCount() const override;
    /// Commits the points (the parameter's EndEvaluate), then turns the current offset of each grip
    /// that has a definition offset about Z by the angle the line from the other point turned since
    /// the definition.
    bool EndEvaluate(CFxDbCustBlockGraphEvaluationContext* context) override;

protected:
    /// A two-point parameter owning impl (a data object of the kind).
    explicit CFxCustBlock2PointParameter(CFxCustBlock2PointParameterImpl* impl);

    CFxCustBlock2PointParameterImpl* twoPointImpl() const;
};

using CFxCustBlock2PointParameterPtr = OdSmartPtr<CFxCustBlock2PointParameter>;
