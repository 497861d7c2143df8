// Axis-aligned boxes in the plane: screen boxes and selection rectangles.
#pragma once

#include "ge/OdGePoint2d.h"

#include <limits>

/// An axis-aligned 2D box given by its minimum and maximum corners. A default-constructed box is
/// invalid (empty): it has no points until one is added.
class OdGeExtents2d
{
public:
    /// The empty box (minimum +infinity, maximum -infinity).
    constexpr OdGeExtents2d() : m_min(kInf, kInf), m_max(-kInf, -kInf) {}
    constexpr OdGeExtents2d(const OdGePoint2d& minPoint, const OdGePoint2d& maxPoint)
        : m_min(minPoint), m_max(maxPoint)
    {
    }

    static const OdGeExtents2d kInvalid;

    const OdGePoint2d& minPoint() const { return m_min; }
    const OdGePoint2d& maxPoint() const { return m_max; }
    OdGePoint2d center() const;

    /// Sets the corners as given (no reordering).
    OdGeExtents2d& set(const OdGePoint2d& minPoint, const OdGePoint2d& maxPoint);
    /// The smallest box holding both points.
    OdGeExtents2d& comparingSet(const OdGePoint2d& p1, const OdGePoint2d& p2);

    OdGeExtents2d& addPoint(const OdGePoint2d& point);
    /// Grows the box to hold another; an invalid box adds nothing.
    OdGeExtents2d& addExt(const OdGeExtents2d& ext);

    /// True when minimum <= maximum in both coordinates.
    bool isValidExtents() const;
    bool isEqualTo(const OdGeExtents2d& ext, const OdGeTol& tol = OdGeContext::gTol) const;
    /// True when the point lies in the box or within tol.equalPoint() of it.
    bool contains(const OdGePoint2d& point, const OdGeTol& tol = OdGeContext::gTol) const;
    /// True when the boxes do not meet (with a margin of tol.equalPoint()).
    bool isDisjoint(const OdGeExtents2d& ext, const OdGeTol& tol = OdGeContext::gTol) const;

    OdGeExtents2d& translate(const OdGeVector2d& v);
    /// Grows the box by |v| on each side along each axis.
    OdGeExtents2d& expandBy(const OdGeVector2d& v);

private:
    static constexpr double kInf = std::numeric_limits<double>::infinity();

    OdGePoint2d m_min;
    OdGePoint2d m_max;
};

inline constexpr OdGeExtents2d OdGeExtents2d::kInvalid{};
