// Points in right-handed 3D space.
#include "ge/OdGePoint3d.h"

#include "ge/OdGeMatrix3d.h"
#include "ge/OdGePlane.h"
#include "ge/OdGePoint2d.h"

// Mutating operations on 3D points. Compound arithmetic goes through set, and equality is a
// distance test against tol.equalPoint(). The geometric moves either apply a matrix directly or
// shift to a base point, work on the vector from it and shift back.
OdGePoint3d& OdGePoint3d::set(double xx, double yy, double zz)
{
    x = xx;
    y = yy;
    z = zz;
    return *this;
}

OdGePoint3d& OdGePoint3d::operator+=(const OdGeVector3d& v)
{
    return set(x + v.x, y + v.y, z + v.z);
}

OdGePoint3d& OdGePoint3d::operator-=(const OdGeVector3d& v)
{
    return set(x - v.x, y - v.y, z - v.z);
}

bool OdGePoint3d::isEqualTo(const OdGePoint3d& p, const OdGeTol& tol) const
{
    return distanceTo(p) <= tol.equalPoint();
}

double OdGePoint3d::distanceTo(const OdGePoint3d& p) const
{
    return (*this - p).length();
}

OdGePoint3d& OdGePoint3d::transformBy(const OdGeMatrix3d& m)
{
    const auto& e = m.entry;
    const double tx = e[0][0] * x + e[0][1] * y + e[0][2] * z + e[0][3];
    const double ty = e[1][0] * x + e[1][1] * y + e[1][2] * z + e[1][3];
    const double tz = e[2][0] * x + e[2][1] * y + e[2][2] * z + e[2][3];
    // w is the bottom row applied to (x, y, z, 1); a w of exactly 0 keeps the undivided
    // coordinates instead of dividing by zero.
    const double w = e[3][0] * x + e[3][1] * y + e[3][2] * z + e[3][3];
    // Affine matrices (the usual case) have w == 1; a projective one divides through.
    if (w != 1.0 && w != 0.0)
        return set(tx / w, ty / w, tz / w);
    return set(tx, ty, tz);
}

OdGePoint3d& OdGePoint3d::rotateBy(double angle, const OdGeVector3d& axis, const OdGePoint3d& basePoint)
{
    OdGeVector3d arm = *this - basePoint;
    *this = basePoint + arm.rotateBy(angle, axis);
    return *this;
}

OdGePoint3d& OdGePoint3d::scaleBy(double factor, const OdGePoint3d& basePoint)
{
    *this = basePoint + (*this - basePoint) * factor;
    return *this;
}

OdGePoint3d& OdGePoint3d::mirror(const OdGePlane& plane)
{
    // The mirroring matrix is built anew on every call, so mirroring many points in one plane
    // repeats that work.
    return transformBy(OdGeMatrix3d::mirroring(plane));
}

OdGePoint2d OdGePoint3d::convert2d() const
{
    return OdGePoint2d(x, y);
}
