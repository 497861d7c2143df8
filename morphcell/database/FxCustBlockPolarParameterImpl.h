// The data of the polar parameter: its value descriptions and its frame.
#pragma once

#include "database/FxCustBlock2PointParameterImpl.h"

#include "ge/OdGeVector3d.h"

/// Two-point data plus the distance and angle descriptions and the frame the angle is measured in,
/// as it was at the start of the evaluation (current) and as the evaluation leaves it (updated).
class CFxCustBlockPolarParameterImpl : public CFxCustBlock2PointParameterImpl
{
public:
    CFxCustBlockPolarParameterImpl();

    CFxCustBlockParameterValueInfo* Distance() const { return GetValueInfo(0); }
    CFxCustBlockParameterValueInfo* Angle() const { return GetValueInfo(1); }
    /// The frame of the definition.
    void ResetFrame();

    OdGeVector3d m_currentReference = OdGeVector3d::kXAxis;
    OdGeVector3d m_updatedReference = OdGeVector3d::kXAxis;
    OdGeVector3d m_currentNormal = OdGeVector3d::kZAxis;
    OdGeVector3d m_updatedNormal = OdGeVector3d::kZAxis;
};
