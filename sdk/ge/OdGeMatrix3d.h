// 4x4 transformation matrices of right-handed 3D space.
#pragma once

#include "ge/OdGePoint3d.h"

class OdGePlane;
class OdGeScale3d;

/// A 4x4 matrix acting on column vectors: p' = M * p. entry[row][col]; the translation is in column 3,
/// the images of the X, Y and Z axes in columns 0, 1 and 2. The product A * B applies B first.
class OdGeMatrix3d
{
public:
    /// The identity.
    constexpr OdGeMatrix3d()
        : entry{{1.0, 0.0, 0.0, 0.0}, {0.0, 1.0, 0.0, 0.0}, {0.0, 0.0, 1.0, 0.0}, {0.0, 0.0, 0.0, 1.0}}
    {
    }

    static const OdGeMatrix3d kIdentity;

    OdGeMatrix3d& setToIdentity();

    double operator()(unsigned int row, unsigned int column) const { return entry[row][column]; }
    double& operator()(unsigned int row, unsigned int column) { return entry[row][column]; }
    const double* operator[](unsigned int row) const { return entry[row]; }
    double* operator[](unsigned int row) { return entry[row]; }

    /// this * m: m is applied first.
    OdGeMatrix3d operator*(const OdGeMatrix3d& m) const;
    OdGeMatrix3d& operator*=(const OdGeMatrix3d& m) { return postMultBy(m); }
    /// this = left * this (left applied after this).
    OdGeMatrix3d& preMultBy(const OdGeMatrix3d& left);
    /// this = this * right (right applied before this).
    OdGeMatrix3d& postMultBy(const OdGeMatrix3d& right);
    OdGeMatrix3d& setToProduct(const OdGeMatrix3d& a, const OdGeMatrix3d& b);

    /// Equality within the global tolerance (see isEqualTo).
    bool operator==(const OdGeMatrix3d& m) const { return isEqualTo(m); }
    bool operator!=(const OdGeMatrix3d& m) const { return !isEqualTo(m); }
    /// Entry by entry: the translation column within tol.equalPoint(), every other entry within
    /// tol.equalVector().
    bool isEqualTo(const OdGeMatrix3d& m, const OdGeTol& tol = OdGeContext::gTol) const;

    /// The determinant of the 4x4 matrix (for an affine matrix, that of its 3x3 linear part).
    /// Negative for transformations that mirror.
    double det() const;
    /// True when the matrix cannot be inverted. The test does not depend on the scale: the axes are
    /// degenerate when |det| <= tol.equalVector() * (product of the axis lengths).
    bool isSingular(const OdGeTol& tol = OdGeContext::gTol) const;

    /// Sets result to the inverse and answers true; answers false (result unchanged) when singular.
    bool inverse(OdGeMatrix3d& result, const OdGeTol& tol = OdGeContext::gTol) const;
    /// The inverse; a singular matrix (see isSingular) answers the identity. Callers that may meet
    /// degenerate transforms test isSingular() first or use the checked overload.
    OdGeMatrix3d inverse() const;
    /// Inverts in place; a singular matrix becomes the identity (see inverse()).
    OdGeMatrix3d& invert();

    OdGeMatrix3d transpose() const;
    OdGeMatrix3d& transposeIt();

    /// Translation by v.
    static OdGeMatrix3d translation(const OdGeVector3d& v);
    OdGeMatrix3d& setToTranslation(const OdGeVector3d& v);
    /// The translation part (column 3).
    OdGeVector3d translation() const { return {entry[0][3], entry[1][3], entry[2][3]}; }
    /// Replaces the translation part, keeping the rest.
    OdGeMatrix3d& setTranslation(const OdGeVector3d& v);

    /// Counter-clockwise rotation by angle about the axis through center (right-hand rule).
    /// A zero axis gives the identity.
    static OdGeMatrix3d rotation(double angle, const OdGeVector3d& axis,
                                 const OdGePoint3d& center = OdGePoint3d::kOrigin);
    OdGeMatrix3d& setToRotation(double angle, const OdGeVector3d& axis,
                                const OdGePoint3d& center = OdGePoint3d::kOrigin);

    /// Uniform scaling about center.
    static OdGeMatrix3d scaling(double scale, const OdGePoint3d& center = OdGePoint3d::kOrigin);
    OdGeMatrix3d& setToScaling(double scale, const OdGePoint3d& center = OdGePoint3d::kOrigin);
    /// Scaling about center by separate factors along X, Y and Z.
    static OdGeMatrix3d scaling(const OdGeScale3d& scale, const OdGePoint3d& center = OdGePoint3d::kOrigin);
    OdGeMatrix3d& setToScaling(const OdGeScale3d& scale, const OdGePoint3d& center = OdGePoint3d::kOrigin);

    /// Reflection in the plane (determinant -1). A plane without a normal gives the identity.
    static OdGeMatrix3d mirroring(const OdGePlane& plane);
    OdGeMatrix3d& setToMirroring(const OdGePlane& plane);
    /// Reflection through a point (scaling by -1 about it; determinant -1).
    static OdGeMatrix3d mirroring(const OdGePoint3d& point);
    OdGeMatrix3d& setToMirroring(const OdGePoint3d& point);

    /// The matrix mapping the world coordinate system onto the one given: columns xAxis, yAxis,
    /// zAxis and origin (axes kept as given, so they may carry scale).
    OdGeMatrix3d& setCoordSystem(const OdGePoint3d& origin, const OdGeVector3d& xAxis,
                                 const OdGeVector3d& yAxis, const OdGeVector3d& zAxis);
    void getCoordSystem(OdGePoint3d& origin, OdGeVector3d& xAxis, OdGeVector3d& yAxis,
                        OdGeVector3d& zAxis) const;

    /// The matrix taking the "from" coordinate system onto the "to" one: to-origin + to-axes for every
    /// point given by from-origin + from-axes. For a block reference: from = the block's base point and
    /// world axes, to = the insertion point and the scaled, rotated axes.
    static OdGeMatrix3d alignCoordSys(const OdGePoint3d& fromOrigin, const OdGeVector3d& fromXAxis,
                                      const OdGeVector3d& fromYAxis, const OdGeVector3d& fromZAxis,
                                      const OdGePoint3d& toOrigin, const OdGeVector3d& toXAxis,
                                      const OdGeVector3d& toYAxis, const OdGeVector3d& toZAxis);
    OdGeMatrix3d& setToAlignCoordSys(const OdGePoint3d& fromOrigin, const OdGeVector3d& fromXAxis,
                                     const OdGeVector3d& fromYAxis, const OdGeVector3d& fromZAxis,
                                     const OdGePoint3d& toOrigin, const OdGeVector3d& toXAxis,
                                     const OdGeVector3d& toYAxis, const OdGeVector3d& toZAxis);

    /// From the object coordinate system of the normal (arbitrary-axis rule, origin at the world
    /// origin) to world coordinates; worldToPlane is its inverse.
    static OdGeMatrix3d planeToWorld(const OdGeVector3d& normal);
    static OdGeMatrix3d worldToPlane(const OdGeVector3d& normal);

    OdGePoint3d getCsOrigin() const { return {entry[0][3], entry[1][3], entry[2][3]}; }
    OdGeVector3d getCsXAxis() const { return {entry[0][0], entry[1][0], entry[2][0]}; }
    OdGeVector3d getCsYAxis() const { return {entry[0][1], entry[1][1], entry[2][1]}; }
    OdGeVector3d getCsZAxis() const { return {entry[0][2], entry[1][2], entry[2][2]}; }

    /// True when the bottom row is (0, 0, 0, 1) within tol.equalVector().
    bool isAffine(const OdGeTol& tol = OdGeContext::gTol) const;
    /// Affine, with mutually perpendicular non-zero axes (relative tolerance tol.equalVector()).
    bool isScaledOrtho(const OdGeTol& tol = OdGeContext::gTol) const;
    /// Scaled-orthogonal with axes of one length: a similarity (rotation, mirror, uniform scale, move).
    bool isUniScaledOrtho(const OdGeTol& tol = OdGeContext::gTol) const;
    /// The largest length of the three axes: the scale factor of a uniformly scaled matrix.
    double scale() const;

    double entry[4][4];
};

inline constexpr OdGeMatrix3d OdGeMatrix3d::kIdentity{};
