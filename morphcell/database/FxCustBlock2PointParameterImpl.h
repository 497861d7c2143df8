// The data of the two-point parameters and the geometry of their line.
#pragma once

#include "database/FxCustBlockParameterImpl.h"

#include "ge/OdGeVector3d.h"

class CFxCustBlock2PointParameter;

/// Parameter data with exactly two points (0 start or base, 1 end).
class CFxCustBlock2PointParameterImpl : public CFxCustBlockParameterImpl
{
public:
    /// Which positions the geometry helpers read.
    enum PositionKind
    {
        kUpdated = 0,
        kCurrent = 1,
        kDefined = 2,
    };

    CFxCustBlock2PointParameterImpl();
    ~CFxCustBlock2PointParameterImpl() override;

    static CFxCustBlock2PointParameterImpl* GetImpl(CFxCustBlock2PointParameter* parameter);

    /// The unit direction from point 0 to point 1: of the positions of positionKind, or, where they
    /// coincide, of the next kinds in the order updated, current, defined; the X axis when all do.
    OdGeVector3d GetDirection(int positionKind) const;
    /// The distance between the points: updated (0), current (1) or defined (2 and above) positions.
    double GetDistance(int positionKind) const;
};
