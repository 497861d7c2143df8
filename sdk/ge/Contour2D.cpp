// Closed polygonal contours in the plane.
#include "ge/Contour2D.h"

#include "base/OdError.h"

#include <algorithm>

namespace FacetModeler
{

namespace
{

// Twice the signed area of (a, b, p): positive when p lies left of a -> b.
double side(const OdGePoint2d& a, const OdGePoint2d& b, const OdGePoint2d& p)
{
    return (b - a).crossProduct(p - a);
}

double distanceToSegment(const OdGePoint2d& p, const OdGePoint2d& a, const OdGePoint2d& b)
{
    const OdGeVector2d ab = b - a;
    const double len2 = ab.lengthSqrd();
    const double t = len2 == 0.0 ? 0.0 : std::clamp((p - a).dotProduct(ab) / len2, 0.0, 1.0);
    return p.distanceTo(a + ab * t);
}

bool segmentsMeet(const OdGePoint2d& a, const OdGePoint2d& b, const OdGePoint2d& c, const OdGePoint2d& d,
                  double tol)
{
    const double s1 = side(a, b, c);
    const double s2 = side(a, b, d);
    const double s3 = side(c, d, a);
    const double s4 = side(c, d, b);
    if (((s1 > 0.0 && s2 < 0.0) || (s1 < 0.0 && s2 > 0.0)) &&
        ((s3 > 0.0 && s4 < 0.0) || (s3 < 0.0 && s4 > 0.0)))
        return true;
    // No proper crossing: they meet only if an end lies on (or near) the other segment.
    return distanceToSegment(c, a, b) <= tol || distanceToSegment(d, a, b) <= tol ||
           distanceToSegment(a, c, d) <= tol || distanceToSegment(b, c, d) <= tol;
}

} // namespace

Contour2D Contour2D::rectangle(const OdGeExtents2d& box)
{
    if (!box.isValidExtents())
        return Contour2D();
    const OdGePoint2d& lo = box.minPoint();
    const OdGePoint2d& hi = box.maxPoint();
    return Contour2D({lo, OdGePoint2d(hi.x, lo.y), hi, OdGePoint2d(lo.x, hi.y)});
}

Contour2D& Contour2D::appendVertex(const OdGePoint2d& point)
{
    m_vertices.push_back(point);
    return *this;
}

const OdGePoint2d& Contour2D::vertexAt(unsigned int index) const
{
    if (index >= m_vertices.size())
        throw OdError_InvalidIndex();
    return m_vertices[index];
}

Contour2D& Contour2D::translate(double dx, double dy)
{
    const OdGeVector2d offset(dx, dy);
    for (OdGePoint2d& v : m_vertices)
        v += offset;
    return *this;
}

OdGeExtents2d Contour2D::extents() const
{
    OdGeExtents2d ext;
    for (const OdGePoint2d& v : m_vertices)
        ext.addPoint(v);
    return ext;
}

double Contour2D::signedArea() const
{
    double twice = 0.0;
    for (std::size_t i = 0; i < m_vertices.size(); ++i)
        twice += m_vertices[i].asVector().crossProduct(next(i).asVector());
    return 0.5 * twice;
}

bool Contour2D::isOn(const OdGePoint2d& point, const OdGeTol& tol) const
{
    for (std::size_t i = 0; i < m_vertices.size(); ++i)
        if (distanceToSegment(point, m_vertices[i], next(i)) <= tol.equalPoint())
            return true;
    return false;
}

bool Contour2D::contains(const OdGePoint2d& point, const OdGeTol& tol) const
{
    return isOn(point, tol) || windingNumber(point) != 0;
}

bool Contour2D::overlaps(const Contour2D& other, const OdGeTol& tol) const
{
    if (isEmpty() || other.isEmpty())
        return false;
    if (extents().isDisjoint(other.extents(), tol))
        return false;
    for (std::size_t i = 0; i < m_vertices.size(); ++i)
        for (std::size_t j = 0; j < other.m_vertices.size(); ++j)
            if (segmentsMeet(m_vertices[i], next(i), other.m_vertices[j], other.next(j), tol.equalPoint()))
                return true;
    // Borders apart: they overlap only when one lies wholly inside the other.
    return contains(other.m_vertices.front(), tol) || other.contains(m_vertices.front(), tol);
}

bool Contour2D::isSelfIntersecting(const OdGeTol& tol) const
{
    const std::size_t count = m_vertices.size();
    if (count < 3)
        return false;
    const double eps = tol.equalPoint();
    for (std::size_t i = 0; i < count; ++i)
    {
        const OdGePoint2d& a = m_vertices[i];
        const OdGePoint2d& b = next(i);
        // Neighbours share b; they meet elsewhere only when one folds back along the other (a zero-length
        // edge, a repeated vertex, counts as such a fold).
        const OdGePoint2d& c = next((i + 1) % count);
        if (distanceToSegment(a, b, c) <= eps || distanceToSegment(c, a, b) <= eps)
            return true;
        for (std::size_t j = i + 2; j < count; ++j)
        {
            if (i == 0 && j == count - 1)
                continue; // the last edge is the first one's other neighbour
            if (segmentsMeet(a, b, m_vertices[j], next(j), eps))
                return true;
        }
    }
    return false;
}

int Contour2D::windingNumber(const OdGePoint2d& point) const
{
    // Signed crossings of the edges with the horizontal ray to the right of the point (upward edges
    // with the point on their left count +1, downward ones with it on their right -1). Each edge owns
    // its lower end only, so a vertex at the ray's height is counted once.
    int winding = 0;
    for (std::size_t i = 0; i < m_vertices.size(); ++i)
    {
        const OdGePoint2d& a = m_vertices[i];
        const OdGePoint2d& b = next(i);
        if (a.y <= point.y)
        {
            if (b.y > point.y && side(a, b, point) > 0.0)
                ++winding;
        }
        else if (b.y <= point.y && side(a, b, point) < 0.0)
            --winding;
    }
    return winding;
}

} // namespace FacetModeler
