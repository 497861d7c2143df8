// Closed polygonal contours in the plane: selection frames and screen-box overlap tests.
#pragma once

#include "ge/OdGeExtents2d.h"

#include <utility>
#include <vector>

namespace FacetModeler
{

/// A closed contour through its vertices in order (the last joins the first). The interior follows
/// the non-zero winding rule, so concave and self-overlapping outlines work; a point on the border
/// (within the tolerance) counts as inside. Tolerances default to the global point tolerance,
/// OdGeContext::gTol.equalPoint() (1e-10 unless changed).
class Contour2D
{
public:
    Contour2D() = default;
    explicit Contour2D(std::vector<OdGePoint2d> vertices) : m_vertices(std::move(vertices)) {}

    /// The box's outline, counter-clockwise from its minimum corner; an invalid box gives an empty
    /// contour.
    static Contour2D rectangle(const OdGeExtents2d& box);

    Contour2D& appendVertex(const OdGePoint2d& point);
    void clear() { m_vertices.clear(); }

    unsigned int numVerts() const { return static_cast<unsigned int>(m_vertices.size()); }
    bool isEmpty() const { return m_vertices.empty(); }
    /// The vertex at index; throws OdError_InvalidIndex beyond the last one.
    const OdGePoint2d& vertexAt(unsigned int index) const;
    const std::vector<OdGePoint2d>& vertices() const { return m_vertices; }

    Contour2D& translate(double dx, double dy);
    Contour2D& translate(const OdGeVector2d& offset) { return translate(offset.x, offset.y); }

    OdGeExtents2d extents() const;
    /// Positive for a counter-clockwise contour.
    double signedArea() const;

    /// True when the point lies within tol.equalPoint() of the border.
    bool isOn(const OdGePoint2d& point, const OdGeTol& tol = OdGeContext::gTol) const;
    /// True when the point is inside or on the border (within tol.equalPoint()). An empty contour
    /// contains nothing; one or two vertices contain only their border.
    bool contains(const OdGePoint2d& point, const OdGeTol& tol = OdGeContext::gTol) const;
    /// True when the border meets itself anywhere but at the shared vertex of two neighbouring edges
    /// (within tol.equalPoint()): edges that cross or touch, an edge folding back along its
    /// neighbour, a vertex repeated. Contours of fewer than three vertices are not self-intersecting.
    bool isSelfIntersecting(const OdGeTol& tol = OdGeContext::gTol) const;
    /// True when the contours share a point: their borders meet (within tol.equalPoint()) or one lies
    /// inside the other. Empty contours overlap nothing.
    bool overlaps(const Contour2D& other, const OdGeTol& tol = OdGeContext::gTol) const;

private:
    const OdGePoint2d& next(std::size_t i) const { return m_vertices[(i + 1) % m_vertices.size()]; }
    int windingNumber(const OdGePoint2d& point) const;

    std::vector<OdGePoint2d> m_vertices;
};

} // namespace FacetModeler
