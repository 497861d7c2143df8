// Scale factors along the three axes.
#include "ge/OdGeScale3d.h"

#include "ge/OdGeMatrix3d.h"

#include <cmath>

// Sets, compares and converts per-axis scale factors; both comparisons use the absolute tolerance
// tol.equalVector(), not one relative to the size of the factors.
OdGeScale3d& OdGeScale3d::set(double x, double y, double z)
{
    sx = x;
    sy = y;
    sz = z;
    return *this;
}

bool OdGeScale3d::isEqualTo(const OdGeScale3d& s, const OdGeTol& tol) const
{
    const double t = tol.equalVector();
    return std::fabs(sx - s.sx) <= t && std::fabs(sy - s.sy) <= t && std::fabs(sz - s.sz) <= t;
}

bool OdGeScale3d::isProportional(const OdGeTol& tol) const
{
    const double t = tol.equalVector();
    const double ax = std::fabs(sx);
    // Example: (-2, 2, 2) passes, because only the magnitudes are compared against |sx|.
    return std::fabs(ax - std::fabs(sy)) <= t && std::fabs(ax - std::fabs(sz)) <= t;
}

void OdGeScale3d::getMatrix(OdGeMatrix3d& m) const
{
    m = OdGeMatrix3d::scaling(*this);
}
