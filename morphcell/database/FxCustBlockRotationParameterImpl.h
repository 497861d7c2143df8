// The data of the rotation parameter and the rule that keeps its points.
#pragma once

#include "database/FxCustBlockParameterImpl.h"

#include "ge/OdGeVector3d.h"

/// Parameter data with three points, the angle's description and the normal.
class CFxCustBlockRotationParameterImpl : public CFxCustBlockParameterImpl
{
public:
    CFxCustBlockRotationParameterImpl();

    CFxCustBlockParameterValueInfo* Angle() const { return GetValueInfo(0); }

    /// The positions after point index took position: point 0 carries all three along; point 1 or 2
    /// is placed, then point 2 goes back onto the circle through point 1 in its own direction.
    static void Place(OdGePoint3d (&positions)[3], unsigned int index, const OdGePoint3d& position);

    bool m_bDefinedAngleDirection = false;
    OdGeVector3d m_currentNormal = OdGeVector3d::kZAxis;
    OdGeVector3d m_updatedNormal = OdGeVector3d::kZAxis;
};
