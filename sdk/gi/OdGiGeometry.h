// Geometry primitives that drawables send to whatever draws them (renderers, recorders, tests).
#pragma once

#include "base/OdString.h"
#include "base/OdTypes.h"

class OdGePoint3d;
class OdGeVector3d;
class OdGeMatrix3d;
class OdGeEllipArc3d;

/// Receives the geometry of a drawable in world coordinates (after the model transforms pushed).
class OdGiGeometry
{
public:
    virtual ~OdGiGeometry() = default;

    virtual void circle(const OdGePoint3d& center, double radius, const OdGeVector3d& normal) = 0;
    /// An arc from startVector (from the centre) sweeping sweepAngle counter-clockwise about normal.
    virtual void circularArc(const OdGePoint3d& center, double radius, const OdGeVector3d& normal,
                             const OdGeVector3d& startVector, double sweepAngle) = 0;
    virtual void ellipArc(const OdGeEllipArc3d& arc) = 0;
    virtual void polyline(OdUInt32 numVertices, const OdGePoint3d* vertices) = 0;
    /// A closed polygon, filled when the traits' fill type asks for it.
    virtual void polygon(OdUInt32 numVertices, const OdGePoint3d* vertices) = 0;
    /// Text at position along direction in the plane of normal; height is the cap height.
    virtual void text(const OdGePoint3d& position, const OdGeVector3d& normal, const OdGeVector3d& direction,
                      double height, double widthFactor, double oblique, const OdString& message) = 0;
    /// Later geometry is transformed by transform (combined with the transforms pushed before).
    virtual void pushModelTransform(const OdGeMatrix3d& transform) = 0;
    virtual void popModelTransform() = 0;
};

/// Geometry of a drawing independent of any view.
class OdGiWorldGeometry : public OdGiGeometry
{
};

/// Geometry of a drawing in one view.
class OdGiViewportGeometry : public OdGiGeometry
{
};
