// The data of the alignment parameter.
#pragma once

#include "database/FxCustBlockAlignmentParameter.h"
#include "database/FxCustBlockParameterImpl.h"

/// Parameter data (three points, no value descriptions) plus the alignment type.
class CFxCustBlockAlignmentParameterImpl : public CFxCustBlockParameterImpl
{
public:
    CFxCustBlockAlignmentParameterImpl();

    int m_alignmentType = CFxCustBlockAlignmentParameter::kAlignPerpendicular;
};
