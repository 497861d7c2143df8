// Names shared by the whole geometry library: the curve kinds and the angle constants.
#pragma once

/// The value of pi and its multiples used for angles throughout the SDK.
constexpr double OdaPI = 3.14159265358979323846;
constexpr double Oda2PI = 2.0 * OdaPI;
constexpr double OdaPI2 = 0.5 * OdaPI;

/// Namespace-like holder of the geometry enumerations.
struct OdGe
{
    /// Kinds of geometric entities, answered by type() and tested by isKindOf().
    enum EntityId
    {
        kEntity3d,
        kCurve3d,
        kLinearEnt3d,
        kLineSeg3d,
        kConic3d,
        kCircArc3d,
        kEllipArc3d,
    };
};
