// The data of the linear parameter.
#pragma once

#include "database/FxCustBlock2PointParameterImpl.h"
#include "database/FxCustBlockLinearParameter.h"

/// Two-point data plus the distance's value description and the base position.
class CFxCustBlockLinearParameterImpl : public CFxCustBlock2PointParameterImpl
{
public:
    CFxCustBlockLinearParameterImpl();

    /// The distance's description ("Distance", made in the constructor).
    CFxCustBlockParameterValueInfo* Distance() const { return GetValueInfo(0); }

    /// CFxCustBlockLinearParameter::BasePointPosition as filed (only 1 means the midpoint).
    int m_basePosition = CFxCustBlockLinearParameter::kStart;
};
