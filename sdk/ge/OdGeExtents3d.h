// Axis-aligned boxes in 3D: the extents of entities and drawings.
#pragma once

#include "ge/OdGePoint3d.h"

#include <limits>

/// An axis-aligned box given by its minimum and maximum corners. A default-constructed box is
/// invalid (empty): it has no points until one is added.
class OdGeExtents3d
{
public:
    /// The empty box (minimum +infinity, maximum -infinity).
    constexpr OdGeExtents3d() : m_min(kInf, kInf, kInf), m_max(-kInf, -kInf, -kInf) {}
    constexpr OdGeExtents3d(const OdGePoint3d& minPoint, const OdGePoint3d& maxPoint)
        : m_min(minPoint), m_max(maxPoint)
    {
    }

    static const OdGeExtents3d kInvalid;

    const OdGePoint3d& minPoint() const { return m_min; }
    const OdGePoint3d& maxPoint() const { return m_max; }
    OdGePoint3d center() const;

    /// Sets the corners as given (no reordering).
    OdGeExtents3d& set(const OdGePoint3d& minPoint, const OdGePoint3d& maxPoint);
    /// The smallest box holding both points.
    OdGeExtents3d& comparingSet(const OdGePoint3d& p1, const OdGePoint3d& p2);

    /// Grows the box to hold the point.
    OdGeExtents3d& addPoint(const OdGePoint3d& point);
    /// Grows the box to hold another; an invalid box adds nothing.
    OdGeExtents3d& addExt(const OdGeExtents3d& ext);

    /// True when minimum <= maximum in every coordinate (the box holds at least one point).
    bool isValidExtents() const;
    /// Minimum and maximum coordinates within tol.equalPoint().
    bool isEqualTo(const OdGeExtents3d& ext, const OdGeTol& tol = OdGeContext::gTol) const;
    /// True when the point lies in the box or within tol.equalPoint() of it.
    bool contains(const OdGePoint3d& point, const OdGeTol& tol = OdGeContext::gTol) const;
    /// True when the boxes do not meet (with a margin of tol.equalPoint()).
    bool isDisjoint(const OdGeExtents3d& ext, const OdGeTol& tol = OdGeContext::gTol) const;

    /// Moves both corners by the vector.
    OdGeExtents3d& translate(const OdGeVector3d& v);
    /// Grows the box by |v| on each side along each axis.
    OdGeExtents3d& expandBy(const OdGeVector3d& v);
    /// Replaces the box by the box of its eight transformed corners; an invalid box stays invalid.
    OdGeExtents3d& transformBy(const OdGeMatrix3d& m);

private:
    static constexpr double kInf = std::numeric_limits<double>::infinity();

    OdGePoint3d m_min;
    OdGePoint3d m_max;
};

inline constexpr OdGeExtents3d OdGeExtents3d::kInvalid{};
