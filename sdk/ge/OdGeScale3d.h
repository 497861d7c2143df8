// Scale factors along the three axes, as block references carry them.
#pragma once

#include "ge/OdGeContext.h"

class OdGeMatrix3d;

/// Scale factors along X, Y and Z.
class OdGeScale3d
{
public:
    constexpr OdGeScale3d() : sx(1.0), sy(1.0), sz(1.0) {}
    constexpr explicit OdGeScale3d(double s) : sx(s), sy(s), sz(s) {}
    constexpr OdGeScale3d(double x, double y, double z) : sx(x), sy(y), sz(z) {}

    static const OdGeScale3d kIdentity;

    OdGeScale3d& set(double x, double y, double z);

    double operator[](unsigned int i) const { return i == 0 ? sx : (i == 1 ? sy : sz); }
    double& operator[](unsigned int i) { return i == 0 ? sx : (i == 1 ? sy : sz); }

    OdGeScale3d operator*(double s) const { return {sx * s, sy * s, sz * s}; }
    /// Factor by factor.
    OdGeScale3d operator*(const OdGeScale3d& s) const { return {sx * s.sx, sy * s.sy, sz * s.sz}; }

    bool operator==(const OdGeScale3d& s) const { return isEqualTo(s); }
    bool operator!=(const OdGeScale3d& s) const { return !isEqualTo(s); }
    /// Each factor within tol.equalVector() of the other's.
    bool isEqualTo(const OdGeScale3d& s, const OdGeTol& tol = OdGeContext::gTol) const;

    /// True when the three factors have the same magnitude within tol.equalVector(). Signs are
    /// ignored: a mirrored reference, such as (-1, 1, 1), is still uniformly scaled.
    bool isProportional(const OdGeTol& tol = OdGeContext::gTol) const;

    /// The matrix scaling about the origin by these factors.
    void getMatrix(OdGeMatrix3d& m) const;

    double sx, sy, sz;
};

inline constexpr OdGeScale3d OdGeScale3d::kIdentity{1.0, 1.0, 1.0};
