// The data of the XY parameter and the rule that keeps its corners.
#pragma once

#include "database/FxCustBlockParameterImpl.h"

/// Parameter data with four points and the descriptions of the X and Y distances.
class CFxCustBlockXYParameterImpl : public CFxCustBlockParameterImpl
{
public:
    /// Which positions a rule applies to.
    enum PositionKind
    {
        kDefined,
        kCurrent,
        kUpdated,
    };

    CFxCustBlockXYParameterImpl();

    CFxCustBlockParameterValueInfo* XDistance() const { return GetValueInfo(0); }
    CFxCustBlockParameterValueInfo* YDistance() const { return GetValueInfo(1); }

    /// The positions of kind after point index took a new place: point 2 gives point 1 its X,
    /// point 3 its Y, then the corners are rebuilt from points 0 and 1.
    static void KeepCorners(OdGePoint3d (&positions)[4], unsigned int index);
    /// Applies KeepCorners to the stored positions of kind.
    void KeepCorners(PositionKind kind, unsigned int index);
};
