// Object coordinate systems and transformed normals of planar entities.
#include "entities/OdDbEntityGeometry.h"

#include "entities/OdDbLine.h"
#include "ge/OdGe.h"

#include <cmath>

namespace OdDbEntityGeometry
{
namespace
{
// Tests scale this tolerance by the lengths involved, so they do not depend on drawing units.
constexpr double kRelativeTolerance = 1e-9;
} // namespace

OdGeVector3d ocsXAxis(const OdGeVector3d& normal)
{
    return normal.perpVector().normal();
}

OdGeVector3d ocsYAxis(const OdGeVector3d& normal)
{
    // Unit normal × X axis completes a right-handed frame in the plane.
    return normal.normal().crossProduct(ocsXAxis(normal)).normal();
}

double ocsAngle(const OdGeVector3d& normal, const OdGeVector3d& direction)
{
    const double x = direction.dotProduct(ocsXAxis(normal));
    const double y = direction.dotProduct(ocsYAxis(normal));
    // atan2 gives (−pi, pi]. Negative angles are shifted up by 2*pi, so x = 0, y = −1 gives
    // 3*pi/2. A rounded result of exactly 2*pi becomes 0, keeping the range [0, 2*pi).
    double angle = std::atan2(y, x);
    if (angle < 0.0)
        angle += Oda2PI;
    return angle >= Oda2PI ? 0.0 : angle;
}

OdGeVector3d ocsDirection(const OdGeVector3d& normal, double angle)
{
    return ocsXAxis(normal) * std::cos(angle) + ocsYAxis(normal) * std::sin(angle);
}

OdGePoint3d ocsToWorld(const OdGeVector3d& normal, const OdGePoint3d& ocsPoint)
{
    OdGePoint3d world(ocsPoint);
    return world.transformBy(OdGeMatrix3d::planeToWorld(normal));
}

OdGePoint3d worldToOcs(const OdGeVector3d& normal, const OdGePoint3d& worldPoint)
{
    OdGePoint3d ocs(worldPoint);
    return ocs.transformBy(OdGeMatrix3d::worldToPlane(normal));
}

OdGeVector3d transformedNormal(const OdGeMatrix3d& m, const OdGeVector3d& normal)
{
    OdGeVector3d x = ocsXAxis(normal);
    OdGeVector3d y = ocsYAxis(normal);
    x.transformBy(m);
    y.transformBy(m);
    // The cross product of the mapped plane axes is normal to the image plane. Its length is the
    // area that the unit square maps to.
    OdGeVector3d image = x.crossProduct(y);
    const double area = image.length();
    // A near-zero area relative to the mapped axis lengths means the plane collapsed to a line or
    // point, so a zero vector is returned.
    if (area <= kRelativeTolerance * x.length() * y.length() || area == 0.0)
        return OdGeVector3d();
    image /= area;
    // For example, under a uniform scale of 2 the area is 4 and the result is unit. A mirroring
    // (det < 0) negates it.
    return m.det() < 0.0 ? -image : image;
}

bool isPlaneSimilarity(const OdGeMatrix3d& m, const OdGeVector3d& normal)
{
    OdGeVector3d x = ocsXAxis(normal);
    OdGeVector3d y = ocsYAxis(normal);
    x.transformBy(m);
    y.transformBy(m);
    const double lx = x.length();
    const double ly = y.length();
    // A plane axis mapped to zero cannot be a similarity, and returning early keeps the relative
    // tests from comparing zeros.
    if (lx == 0.0 || ly == 0.0)
        return false;
    return std::fabs(lx - ly) <= kRelativeTolerance * (lx + ly) &&
           std::fabs(x.dotProduct(y)) <= kRelativeTolerance * lx * ly;
}

double planeScale(const OdGeMatrix3d& m, const OdGeVector3d& normal)
{
    OdGeVector3d x = ocsXAxis(normal);
    OdGeVector3d y = ocsYAxis(normal);
    x.transformBy(m);
    y.transformBy(m);
    // Scaling plane axes by 2 and 8 gives area 16 and a factor of 4.
    return std::sqrt(x.crossProduct(y).length());
}

double normalScale(const OdGeMatrix3d& m, const OdGeVector3d& normal)
{
    OdGeVector3d n = normal.normal();
    // The unit normal is mapped, so its length is the scale along the normal.
    return n.transformBy(m).length();
}
void appendEdgeLines(const OdDbEntity* source, const OdGePoint3d (&corners)[4], const bool (&visible)[4],
                     OdRxObjectPtrArray& entitySet)
{
    for (int i = 0; i < 4; ++i)
    {
        const OdGePoint3d& start = corners[i];
        const OdGePoint3d& end = corners[(i + 1) % 4];
        // Hidden edges and zero-length edges are skipped. For example, a triangle with corners 2
        // and 3 equal yields no line for edge 2.
        if (!visible[i] || start == end)
            continue;
        // Each line is created attached to the smart pointer, takes the source's properties, and
        // is then appended.
        OdDbLinePtr line(new OdDbLine(start, end), kOdRxObjAttach);
        line->setPropertiesFrom(source);
        entitySet.append(OdRxObjectPtr(line.get()));
    }
}
} // namespace OdDbEntityGeometry
