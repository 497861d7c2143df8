// Text frames: axes from the text properties, and the properties back from transformed axes.
#include "entities/OdDbTextFrame.h"

#include "entities/OdDbOcs.h"
#include "ge/OdGeMatrix3d.h"

#include <cmath>

OdGeVector3d OdDbTextFrame::direction() const
{
    return OdDbOcs::direction(normal, rotation);
}

OdGeVector3d OdDbTextFrame::xAxis() const
{
    return direction() * (height * widthFactor * (mirroredInX ? -1.0 : 1.0));
}

OdGeVector3d OdDbTextFrame::yAxis() const
{
    const OdGeVector3d u = direction();
    const OdGeVector3d v = normal.normal().crossProduct(u);
    return (v + u * std::tan(oblique)) * (height * (mirroredInY ? -1.0 : 1.0));
}

bool OdDbTextFrame::transformBy(const OdGeMatrix3d& transform)
{
    OdGeVector3d x = xAxis();
    OdGeVector3d y = yAxis();
    OdGeVector3d normalImage = normal;
    x.transformBy(transform);
    y.transformBy(transform);
    normalImage.transformBy(transform);
    const OdGeVector3d plane = x.crossProduct(y);
    if (x.isZeroLength() || plane.isZeroLength() || normalImage.isZeroLength())
        return false;
    // The plane's normal, on the side the old normal went to.
    OdGeVector3d newNormal = plane.normal();
    if (newNormal.dotProduct(normalImage) < 0.0)
        newNormal.negate();
    const OdGeVector3d xUnit = x.normal();
    const double across = y.dotProduct(newNormal.crossProduct(xUnit));
    // Glyphs must stand up from the baseline (upside-down text keeps its flag); when the images
    // of the axes are mirrored, the text now reads backward.
    const double side = (mirroredInY ? -1.0 : 1.0) * across;
    const OdGeVector3d reading = side >= 0.0 ? xUnit : -xUnit;
    const double newHeight = std::fabs(across);
    if (newHeight == 0.0)
        return false;
    const double slant = y.dotProduct(reading) / ((mirroredInY ? -1.0 : 1.0) * newHeight);
    normal = newNormal;
    rotation = OdDbOcs::angle(newNormal, reading);
    height = newHeight;
    widthFactor = x.length() / newHeight;
    oblique = std::atan(slant);
    mirroredInX = side < 0.0;
    return true;
}

void OdDbTextFrame::drawingAxes(OdGeVector3d& drawNormal, OdGeVector3d& drawDirection,
                                double& drawOblique) const
{
    const double x = mirroredInX ? -1.0 : 1.0;
    const double y = mirroredInY ? -1.0 : 1.0;
    drawNormal = normal.normal() * (x * y);
    drawDirection = direction() * x;
    drawOblique = oblique * x * y;
}
