// The point parameter: one position in the block, with its X and Y, that a grip drags freely.
#pragma once

#include "database/FxCustBlockParameter.h"

class CFxCustBlockPointParameterImpl;

/// One key point. Values: 0 the position (5009), 1 its X and 2 its Y (5001); the X and Y
/// descriptions are children of the position's. A drag moves the point exactly, without snapping.
/// Registered as "CFxCustBlockPointParameter"; base name "Point".
class CFxCustBlockPointParameter : public CFxCustBlockParameter
{
    OD_RX_DECLARE_MEMBERS(CFxCustBlockPointParameter);

public:
    CFxCustBlockPointParameter();

    /// "Point" (translation context "custblock_element").
    OdString GetBaseName() const override;
    /// The point follows its grip's drag.
    bool Evaluate(CFxDbCustBlockGraphEvaluationContext* context) override;
    OdSmartPtr<OdResBuf> GetValue(unsigned int index) override;
    /// Value 0 takes a 3D point (5009), values 1 and 2 a real (5001 or 40) for X or Y. Other codes
    /// and values that are not finite are refused.
    bool SetValue(unsigned int index, OdSmartPtr<OdResBuf> value) override;
    /// 1: the block editor asks for the point.
    unsigned int GetRequiredDefinitionPointCount() const override;
};

using CFxCustBlockPointParameterPtr = OdSmartPtr<CFxCustBlockPointParameter>;
