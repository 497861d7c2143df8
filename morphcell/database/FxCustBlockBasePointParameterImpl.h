// The data of the base-point parameter.
#pragma once

#include "database/FxCustBlockParameterImpl.h"

#include "ge/OdGeVector3d.h"

/// Parameter data (one point, no value descriptions) plus the shift applied to this insertion.
class CFxCustBlockBasePointParameterImpl : public CFxCustBlockParameterImpl
{
public:
    CFxCustBlockBasePointParameterImpl();

    /// Set by Evaluate, cleared by BeginEvaluate, EndEvaluate, Reset and reading: EndEvaluate shifts
    /// the block only in a pass that evaluated the parameter.
    bool m_bEvaluated = false;
    /// The sum of the shifts applied to this insertion's block since the last reset (instance data).
    OdGeVector3d m_currentTranslate;
};
