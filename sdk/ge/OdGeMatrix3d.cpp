// 4x4 transformation matrices of right-handed 3D space.
#include "ge/OdGeMatrix3d.h"

#include "ge/OdGePlane.h"
#include "ge/OdGeScale3d.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{

// The scalar triple product a . (b x c) is the determinant of the 3x3 matrix with columns a, b and
// c.
double det3(const OdGeVector3d& a, const OdGeVector3d& b, const OdGeVector3d& c)
{
    return a.dotProduct(b.crossProduct(c));
}

// Relative degeneracy of three axes: |det| measured against the largest it could be for their lengths
// (Hadamard's bound), so that small but regular scales are not taken for singular.
bool axesAreDegenerate(const OdGeVector3d& a, const OdGeVector3d& b, const OdGeVector3d& c, double tol)
{
    // By Hadamard's bound, |det| never exceeds the product of the lengths. Axes each scaled by
    // 1e-3 give det 1e-9 against a bound of 1e-9, ratio 1, so they stay regular. Any zero-length
    // axis is degenerate.
    const double bound = a.length() * b.length() * c.length();
    return bound == 0.0 || std::fabs(det3(a, b, c)) <= tol * bound;
}

bool invertAffine(const OdGeMatrix3d& m, OdGeMatrix3d& result, double tol)
{
    const OdGeVector3d x = m.getCsXAxis();
    const OdGeVector3d y = m.getCsYAxis();
    const OdGeVector3d z = m.getCsZAxis();
    if (axesAreDegenerate(x, y, z, tol))
        return false;
    // The rows of the inverse of [x y z] are the cross products of its columns over the determinant.
    const double d = det3(x, y, z);
    // Row r dotted with axis r gives det / d = 1. Dotted with another axis it is a triple product
    // with a repeated vector, which is 0.
    const OdGeVector3d rows[3] = {y.crossProduct(z) / d, z.crossProduct(x) / d, x.crossProduct(y) / d};
    const OdGeVector3d t = m.translation();
    OdGeMatrix3d inv;
    for (unsigned int r = 0; r < 3; ++r)
    {
        inv.entry[r][0] = rows[r].x;
        inv.entry[r][1] = rows[r].y;
        inv.entry[r][2] = rows[r].z;
        // The inverse of x -> A x + t is x -> A^-1 x - A^-1 t, so each row's translation entry is
        // -row . t.
        inv.entry[r][3] = -rows[r].dotProduct(t);
    }
    result = inv;
    return true;
}

// Gauss-Jordan elimination with partial pivoting, for projective matrices.
bool invertGeneral(const OdGeMatrix3d& m, OdGeMatrix3d& result, double tol)
{
    double a[4][8];
    double largest = 0.0;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
        {
            a[r][c] = m.entry[r][c];
            a[r][c + 4] = r == c ? 1.0 : 0.0;
            // The largest entry scales the pivot threshold, so a uniformly small matrix is not
            // taken for singular.
            largest = std::max(largest, std::fabs(a[r][c]));
        }
    if (largest == 0.0)
        return false;
    for (int col = 0; col < 4; ++col)
    {
        // For partial pivoting, the row at or below the diagonal with the largest entry in this
        // column is brought up, which limits the growth of rounding error.
        int pivot = col;
        for (int r = col + 1; r < 4; ++r)
            if (std::fabs(a[r][col]) > std::fabs(a[pivot][col]))
                pivot = r;
        // The best available pivot being tiny relative to the largest entry means the matrix is
        // treated as singular.
        if (std::fabs(a[pivot][col]) <= tol * largest)
            return false;
        std::swap(a[pivot], a[col]);
        const double p = a[col][col];
        // The whole augmented row, both halves, is divided so that the pivot becomes 1.
        for (double& v : a[col])
            v /= p;
        for (int r = 0; r < 4; ++r)
        {
            // Every other row, above and below, is cleared in this column, not only the rows
            // beneath it.
            if (r == col || a[r][col] == 0.0)
                continue;
            const double f = a[r][col];
            for (int c = 0; c < 8; ++c)
                a[r][c] -= f * a[col][c];
        }
    }
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            result.entry[r][c] = a[r][c + 4];
    return true;
}

} // namespace

OdGeMatrix3d& OdGeMatrix3d::setToIdentity()
{
    return *this = kIdentity;
}

OdGeMatrix3d OdGeMatrix3d::operator*(const OdGeMatrix3d& m) const
{
    OdGeMatrix3d p;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            p.entry[r][c] = entry[r][0] * m.entry[0][c] + entry[r][1] * m.entry[1][c] +
                            entry[r][2] * m.entry[2][c] + entry[r][3] * m.entry[3][c];
    return p;
}

OdGeMatrix3d& OdGeMatrix3d::preMultBy(const OdGeMatrix3d& left)
{
    // The new matrix is left * this, so it applies this transform first, then left.
    return *this = left * *this;
}

OdGeMatrix3d& OdGeMatrix3d::postMultBy(const OdGeMatrix3d& right)
{
    return *this = *this * right;
}

OdGeMatrix3d& OdGeMatrix3d::setToProduct(const OdGeMatrix3d& a, const OdGeMatrix3d& b)
{
    return *this = a * b;
}

bool OdGeMatrix3d::isEqualTo(const OdGeMatrix3d& m, const OdGeTol& tol) const
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
        {
            // Translation entries (last column, upper three rows) use the point tolerance; the
            // linear and projective entries use the vector tolerance. The negated test makes any
            // NaN entry count as unequal.
            const double t = (c == 3 && r < 3) ? tol.equalPoint() : tol.equalVector();
            if (!(std::fabs(entry[r][c] - m.entry[r][c]) <= t))
                return false;
        }
    return true;
}

double OdGeMatrix3d::det() const
{
    // Laplace expansion along the first two rows, with 2x2 minors.
    const auto& e = entry;
    // s0..s5 are the 2x2 minors of rows 0-1 and c0..c5 the complementary minors of rows 2-3, with
    // matching signs. For the identity only s0 and c5 are nonzero, and the result is 1.
    const double s0 = e[0][0] * e[1][1] - e[1][0] * e[0][1];
    const double s1 = e[0][0] * e[1][2] - e[1][0] * e[0][2];
    const double s2 = e[0][0] * e[1][3] - e[1][0] * e[0][3];
    const double s3 = e[0][1] * e[1][2] - e[1][1] * e[0][2];
    const double s4 = e[0][1] * e[1][3] - e[1][1] * e[0][3];
    const double s5 = e[0][2] * e[1][3] - e[1][2] * e[0][3];
    const double c5 = e[2][2] * e[3][3] - e[3][2] * e[2][3];
    const double c4 = e[2][1] * e[3][3] - e[3][1] * e[2][3];
    const double c3 = e[2][1] * e[3][2] - e[3][1] * e[2][2];
    const double c2 = e[2][0] * e[3][3] - e[3][0] * e[2][3];
    const double c1 = e[2][0] * e[3][2] - e[3][0] * e[2][2];
    const double c0 = e[2][0] * e[3][1] - e[3][0] * e[2][1];
    return s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
}

bool OdGeMatrix3d::isSingular(const OdGeTol& tol) const
{
    // Singularity is decided by attempting an inverse with the same tolerance, so the two always
    // agree; the inverse itself is discarded.
    OdGeMatrix3d unused;
    return !inverse(unused, tol);
}

bool OdGeMatrix3d::inverse(OdGeMatrix3d& result, const OdGeTol& tol) const
{
    // The affine path inverts only the 3x3 part and the translation. equalVector serves as the
    // relative degeneracy threshold in both paths.
    if (isAffine(tol))
        return invertAffine(*this, result, tol.equalVector());
    return invertGeneral(*this, result, tol.equalVector());
}

OdGeMatrix3d OdGeMatrix3d::inverse() const
{
    OdGeMatrix3d result;
    // A singular matrix yields the identity; callers that must tell the two apart use the overload
    // that returns bool.
    if (!inverse(result))
        return kIdentity;
    return result;
}

OdGeMatrix3d& OdGeMatrix3d::invert()
{
    return *this = inverse();
}

OdGeMatrix3d OdGeMatrix3d::transpose() const
{
    OdGeMatrix3d t;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            t.entry[r][c] = entry[c][r];
    return t;
}

OdGeMatrix3d& OdGeMatrix3d::transposeIt()
{
    return *this = transpose();
}

OdGeMatrix3d OdGeMatrix3d::translation(const OdGeVector3d& v)
{
    OdGeMatrix3d m;
    return m.setToTranslation(v);
}

OdGeMatrix3d& OdGeMatrix3d::setToTranslation(const OdGeVector3d& v)
{
    setToIdentity();
    return setTranslation(v);
}

OdGeMatrix3d& OdGeMatrix3d::setTranslation(const OdGeVector3d& v)
{
    entry[0][3] = v.x;
    entry[1][3] = v.y;
    entry[2][3] = v.z;
    return *this;
}

OdGeMatrix3d OdGeMatrix3d::rotation(double angle, const OdGeVector3d& axis, const OdGePoint3d& center)
{
    OdGeMatrix3d m;
    return m.setToRotation(angle, axis, center);
}

OdGeMatrix3d& OdGeMatrix3d::setToRotation(double angle, const OdGeVector3d& axis, const OdGePoint3d& center)
{
    setToIdentity();
    const double len = axis.length();
    // A zero axis gives no rotation, and the identity set above is returned.
    if (len == 0.0)
        return *this;
    const OdGeVector3d k = axis / len;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double t = 1.0 - c;
    const double kk[3] = {k.x, k.y, k.z};
    // Rodrigues: R = c*I + s*[k]x + t*k*k^T.
    const double cross[3][3] = {{0.0, -k.z, k.y}, {k.z, 0.0, -k.x}, {-k.y, k.x, 0.0}};
    for (int r = 0; r < 3; ++r)
        for (int col = 0; col < 3; ++col)
            entry[r][col] = (r == col ? c : 0.0) + s * cross[r][col] + t * kk[r] * kk[col];
    // The center stays fixed: t = center - R * center.
    OdGeVector3d moved = center.asVector();
    // The translation column is still zero from setToIdentity at this point, so moved is R *
    // center.
    moved.transformBy(*this);
    // For example, 90 degrees about +Z at (1,0,0) gives R * center = (0,1,0) and translation
    // (1,-1,0). The center then maps to (0,1,0) + (1,-1,0) = (1,0,0).
    return setTranslation(center.asVector() - moved);
}

OdGeMatrix3d OdGeMatrix3d::scaling(double scale, const OdGePoint3d& center)
{
    OdGeMatrix3d m;
    return m.setToScaling(scale, center);
}

OdGeMatrix3d& OdGeMatrix3d::setToScaling(double scale, const OdGePoint3d& center)
{
    return setToScaling(OdGeScale3d(scale), center);
}

OdGeMatrix3d OdGeMatrix3d::scaling(const OdGeScale3d& scale, const OdGePoint3d& center)
{
    OdGeMatrix3d m;
    return m.setToScaling(scale, center);
}

OdGeMatrix3d& OdGeMatrix3d::setToScaling(const OdGeScale3d& scale, const OdGePoint3d& center)
{
    setToIdentity();
    for (unsigned int i = 0; i < 3; ++i)
    {
        entry[i][i] = scale[i];
        // The translation center * (1 - s) keeps the center fixed: scale 2 about x = 1 maps 1 to 2
        // * 1 - 1 = 1.
        entry[i][3] = center[i] * (1.0 - scale[i]);
    }
    return *this;
}

OdGeMatrix3d OdGeMatrix3d::mirroring(const OdGePlane& plane)
{
    OdGeMatrix3d m;
    return m.setToMirroring(plane);
}

OdGeMatrix3d& OdGeMatrix3d::setToMirroring(const OdGePlane& plane)
{
    setToIdentity();
    const OdGeVector3d& n = plane.normal();
    const double nn[3] = {n.x, n.y, n.z};
    // Householder reflection I - 2*n*n^T, then moved so that the plane's points stay fixed.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            entry[r][c] -= 2.0 * nn[r] * nn[c];
    // A point x maps to x - 2 (n . (x - p0)) n. The plane z = 5 with n = (0,0,1) gives translation
    // (0,0,10), so z = 7 goes to -7 + 10 = 3.
    return setTranslation(n * (2.0 * n.dotProduct(plane.pointOnPlane().asVector())));
}

OdGeMatrix3d OdGeMatrix3d::mirroring(const OdGePoint3d& point)
{
    OdGeMatrix3d m;
    return m.setToMirroring(point);
}

OdGeMatrix3d& OdGeMatrix3d::setToMirroring(const OdGePoint3d& point)
{
    return setToScaling(-1.0, point);
}

OdGeMatrix3d& OdGeMatrix3d::setCoordSystem(const OdGePoint3d& origin, const OdGeVector3d& xAxis,
                                           const OdGeVector3d& yAxis, const OdGeVector3d& zAxis)
{
    setToIdentity();
    const OdGeVector3d* axes[3] = {&xAxis, &yAxis, &zAxis};
    // Axis c fills column c and the origin fills the last column, so the matrix takes coordinates
    // in that system to world coordinates.
    for (unsigned int c = 0; c < 3; ++c)
        for (unsigned int r = 0; r < 3; ++r)
            entry[r][c] = (*axes[c])[r];
    return setTranslation(origin.asVector());
}

void OdGeMatrix3d::getCoordSystem(OdGePoint3d& origin, OdGeVector3d& xAxis, OdGeVector3d& yAxis,
                                  OdGeVector3d& zAxis) const
{
    origin = getCsOrigin();
    xAxis = getCsXAxis();
    yAxis = getCsYAxis();
    zAxis = getCsZAxis();
}

OdGeMatrix3d OdGeMatrix3d::alignCoordSys(const OdGePoint3d& fromOrigin, const OdGeVector3d& fromXAxis,
                                         const OdGeVector3d& fromYAxis, const OdGeVector3d& fromZAxis,
                                         const OdGePoint3d& toOrigin, const OdGeVector3d& toXAxis,
                                         const OdGeVector3d& toYAxis, const OdGeVector3d& toZAxis)
{
    OdGeMatrix3d m;
    return m.setToAlignCoordSys(fromOrigin, fromXAxis, fromYAxis, fromZAxis, toOrigin, toXAxis, toYAxis,
                                toZAxis);
}

OdGeMatrix3d& OdGeMatrix3d::setToAlignCoordSys(const OdGePoint3d& fromOrigin, const OdGeVector3d& fromXAxis,
                                               const OdGeVector3d& fromYAxis, const OdGeVector3d& fromZAxis,
                                               const OdGePoint3d& toOrigin, const OdGeVector3d& toXAxis,
                                               const OdGeVector3d& toYAxis, const OdGeVector3d& toZAxis)
{
    OdGeMatrix3d from;
    from.setCoordSystem(fromOrigin, fromXAxis, fromYAxis, fromZAxis);
    OdGeMatrix3d to;
    to.setCoordSystem(toOrigin, toXAxis, toYAxis, toZAxis);
    // from^-1 takes world points into the from system's coordinates, then to places those
    // coordinates in the to system. A singular from system makes inverse() give the identity.
    return setToProduct(to, from.inverse());
}

OdGeMatrix3d OdGeMatrix3d::planeToWorld(const OdGeVector3d& normal)
{
    const OdGeVector3d z = normal.normal();
    // z x x completes a right-handed frame from the unit normal and a unit perpendicular.
    const OdGeVector3d x = z.perpVector().normal();
    OdGeMatrix3d m;
    return m.setCoordSystem(OdGePoint3d::kOrigin, x, z.crossProduct(x), z);
}

OdGeMatrix3d OdGeMatrix3d::worldToPlane(const OdGeVector3d& normal)
{
    return planeToWorld(normal).inverse();
}

bool OdGeMatrix3d::isAffine(const OdGeTol& tol) const
{
    const double t = tol.equalVector();
    return std::fabs(entry[3][0]) <= t && std::fabs(entry[3][1]) <= t && std::fabs(entry[3][2]) <= t &&
           std::fabs(entry[3][3] - 1.0) <= t;
}

bool OdGeMatrix3d::isScaledOrtho(const OdGeTol& tol) const
{
    if (!isAffine(tol))
        return false;
    const OdGeVector3d axes[3] = {getCsXAxis(), getCsYAxis(), getCsZAxis()};
    for (int i = 0; i < 3; ++i)
    {
        // A zero-length axis is not scaled-orthogonal, and it would cause a division by zero
        // below.
        if (axes[i].length() == 0.0)
            return false;
        // The index (i + 1) % 3 pairs (x,y), (y,z) and (z,x), so all three angles are checked by
        // their cosines.
        const OdGeVector3d& other = axes[(i + 1) % 3];
        const double cosine = axes[i].dotProduct(other) / (axes[i].length() * other.length());
        if (std::fabs(cosine) > tol.equalVector())
            return false;
    }
    return true;
}

bool OdGeMatrix3d::isUniScaledOrtho(const OdGeTol& tol) const
{
    if (!isScaledOrtho(tol))
        return false;
    const double lx = getCsXAxis().length();
    const double ly = getCsYAxis().length();
    const double lz = getCsZAxis().length();
    // The tolerance is relative to the longest axis. With equalVector 1e-10, lengths 1000, 1000
    // and 1000.00000005 pass, since 5e-8 <= 1e-7.
    const double t = tol.equalVector() * std::max({lx, ly, lz});
    return std::fabs(lx - ly) <= t && std::fabs(lx - lz) <= t;
}

double OdGeMatrix3d::scale() const
{
    // This is the longest axis length; for a non-uniform scale it is only the largest factor.
    return std::max({getCsXAxis().length(), getCsYAxis().length(), getCsZAxis().length()});
}
