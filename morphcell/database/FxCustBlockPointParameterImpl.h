// The data of the point parameter.
#pragma once

#include "database/FxCustBlockParameterImpl.h"

/// Parameter data with one point and the descriptions of the position, its X and its Y.
class CFxCustBlockPointParameterImpl : public CFxCustBlockParameterImpl
{
public:
    CFxCustBlockPointParameterImpl();
};
