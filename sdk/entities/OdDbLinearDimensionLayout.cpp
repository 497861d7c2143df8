// Layout of linear dimensions.
#include "entities/OdDbLinearDimensionLayout.h"

#include <cmath>

namespace OdDbLinearDimensionLayout
{
namespace
{
OdGeVector3d inPlane(const OdGeVector3d& vector, const OdGeVector3d& normal)
{
    // Removes the part of vector that lies along normal; normal must be unit length for the result
    // to lie in the plane.
    return vector - normal * vector.dotProduct(normal);
}

// The foot of point on the dimension line (through the dimension line point along direction).
OdGePoint3d foot(const OdDbAlignedDimensionImpl& data, const OdGeVector3d& direction, const OdGePoint3d& point)
{
    // Projects the offset from the dimension line point onto direction, which must be unit length.
    const OdGeVector3d along = direction * (point - data.m_dimLinePoint).dotProduct(direction);
    return data.m_dimLinePoint + along;
}

std::array<OdGePoint3d, 3> arrowHead(const OdGePoint3d& tip, const OdGeVector3d& back, const OdGeVector3d& side,
                                     double size)
{
    // Returns the tip plus two base corners placed size back from the tip and size/6 to each side.
    // For example, size 6 puts the corners 6 back and 1 off the axis.
    return {tip, tip + back * size + side * (size / 6.0), tip + back * size - side * (size / 6.0)};
}
} // namespace

OdGeVector3d alignedDirection(const OdDbAlignedDimensionImpl& data)
{
    OdGeVector3d direction = inPlane(data.m_xLine2Point - data.m_xLine1Point, data.m_normal);
    // When the two extension line origins coincide in the plane, any unit vector perpendicular to
    // the normal serves as the direction.
    if (direction.isZeroLength())
        return data.m_normal.perpVector().normal();
    return direction.normal();
}

double measure(const OdDbAlignedDimensionImpl& data, const OdGeVector3d& direction)
{
    // Takes the absolute value, so swapping the two origins gives the same measure.
    return std::fabs((data.m_xLine2Point - data.m_xLine1Point).dotProduct(direction));
}

OdGePoint3d secondLineEnd(const OdDbAlignedDimensionImpl& data, const OdGeVector3d& direction)
{
    return foot(data, direction, data.m_xLine2Point);
}

void setDimLineThrough(OdDbAlignedDimensionImpl& data, const OdGePoint3d& point)
{
    // Only the point is stored; foot and build derive the whole dimension line from it and the
    // direction.
    data.m_dimLinePoint = point;
}

void build(const OdDbAlignedDimensionImpl& data, const OdGeVector3d& direction, double arrowSize, double textHeight,
           OdDbDimensionGraphics& graphics)
{
    const OdGePoint3d end1 = foot(data, direction, data.m_xLine1Point);
    const OdGePoint3d end2 = foot(data, direction, data.m_xLine2Point);
    const OdGeVector3d side = data.m_normal.crossProduct(direction).normal();
    auto extensionLine = [&](const OdGePoint3d& origin, const OdGePoint3d& end) {
        OdGeVector3d out = end - origin;
        // Extension lines reach a little beyond the dimension line.
        const OdGeVector3d beyond = out.isZeroLength() ? OdGeVector3d() : out.normal() * arrowSize;
        graphics.lines.push_back({origin, end + beyond});
    };
    extensionLine(data.m_xLine1Point, end1);
    extensionLine(data.m_xLine2Point, end2);
    graphics.lines.push_back({end1, end2});
    const OdGeVector3d span = end2 - end1;
    // Arrows need a span to point along, so a zero-length dimension line gets no arrows.
    if (!span.isZeroLength())
    {
        const OdGeVector3d inward = span.normal();
        graphics.arrows.push_back(arrowHead(end1, inward, side, arrowSize));
        graphics.arrows.push_back(arrowHead(end2, -inward, side, arrowSize));
    }
    // The text sits midway between the line's ends, offset one text height from the line along
    // side.
    graphics.textPosition = end1 + span * 0.5 + side * textHeight;
    graphics.textDirection = direction;
}
} // namespace OdDbLinearDimensionLayout
