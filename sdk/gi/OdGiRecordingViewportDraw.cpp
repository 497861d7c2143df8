// A viewport drawing context that records primitives with their traits in world coordinates.
#include "gi/OdGiRecordingViewportDraw.h"

#include <algorithm>

OdGiRecordingViewportDraw::OdGiRecordingViewportDraw() = default;

// Linear scan over every recorded primitive.
std::size_t OdGiRecordingViewportDraw::count(Primitive::Kind kind) const
{
    return static_cast<std::size_t>(std::count_if(m_primitives.begin(), m_primitives.end(),
                                                   [kind](const Primitive& p) { return p.kind == kind; }));
}

// The recorder privately implements OdGiViewport, so it answers itself; the const_cast is needed
// because the interface method is const but hands out a non-const reference. geometry() and
// subEntityTraits() work the same way.
OdGiViewport& OdGiRecordingViewportDraw::viewport() const
{
    return const_cast<OdGiRecordingViewportDraw&>(*this);
}

OdGiViewportGeometry& OdGiRecordingViewportDraw::geometry() const
{
    return const_cast<OdGiRecordingViewportDraw&>(*this);
}

OdGiSubEntityTraits& OdGiRecordingViewportDraw::subEntityTraits() const
{
    return const_cast<OdGiRecordingViewportDraw&>(*this);
}

void OdGiRecordingViewportDraw::getNumPixelsInUnitSquare(const OdGePoint3d&, OdGePoint2d& pixelDensity, bool) const
{
    // The point and the perspective flag are ignored: the same density is answered everywhere.
    pixelDensity = m_pixelsPerUnit;
}

OdGiRecordingViewportDraw::Primitive& OdGiRecordingViewportDraw::add(Primitive::Kind kind)
{
    // The traits are copied now, so changing traits later does not alter primitives already
    // recorded. The returned reference points into m_primitives and lasts only until the next add,
    // because emplace_back may reallocate.
    Primitive& primitive = m_primitives.emplace_back();
    primitive.kind = kind;
    primitive.traits = m_traits;
    return primitive;
}

std::vector<OdGePoint3d> OdGiRecordingViewportDraw::transformed(OdUInt32 count, const OdGePoint3d* points) const
{
    std::vector<OdGePoint3d> result(points, points + count);
    if (!m_transforms.empty())
        for (OdGePoint3d& point : result)
            point.transformBy(m_transforms.back());
    return result;
}

OdGeVector3d OdGiRecordingViewportDraw::transformedDirection(const OdGeVector3d& vector) const
{
    OdGeVector3d result = vector;
    if (!m_transforms.empty())
        result.transformBy(m_transforms.back());
    return result;
}

void OdGiRecordingViewportDraw::circle(const OdGePoint3d& center, double radius, const OdGeVector3d& normal)
{
    Primitive& primitive = add(Primitive::Kind::kCircle);
    primitive.center = transformed(1, &center).front();
    // The radius is multiplied by scale() of the combined transform.
    primitive.radius = m_transforms.empty() ? radius : radius * m_transforms.back().scale();
    primitive.normal = transformedDirection(normal);
}

void OdGiRecordingViewportDraw::circularArc(const OdGePoint3d& center, double radius, const OdGeVector3d& normal,
                                            const OdGeVector3d& startVector, double sweepAngle)
{
    Primitive& primitive = add(Primitive::Kind::kCircularArc);
    primitive.center = transformed(1, &center).front();
    primitive.radius = m_transforms.empty() ? radius : radius * m_transforms.back().scale();
    primitive.normal = transformedDirection(normal);
    primitive.startVector = transformedDirection(startVector);
    primitive.sweepAngle = sweepAngle;
}

void OdGiRecordingViewportDraw::ellipArc(const OdGeEllipArc3d& arc)
{
    Primitive& primitive = add(Primitive::Kind::kEllipArc);
    // The arc is copied into the optional, then transformed in place.
    primitive.ellipArc = arc;
    if (!m_transforms.empty())
        primitive.ellipArc->transformBy(m_transforms.back());
}

void OdGiRecordingViewportDraw::polyline(OdUInt32 numVertices, const OdGePoint3d* vertices)
{
    add(Primitive::Kind::kPolyline).points = transformed(numVertices, vertices);
}

void OdGiRecordingViewportDraw::polygon(OdUInt32 numVertices, const OdGePoint3d* vertices)
{
    add(Primitive::Kind::kPolygon).points = transformed(numVertices, vertices);
}

void OdGiRecordingViewportDraw::text(const OdGePoint3d& position, const OdGeVector3d& normal,
                                     const OdGeVector3d& direction, double height, double, double,
                                     const OdString& message)
{
    Primitive& primitive = add(Primitive::Kind::kText);
    primitive.points = transformed(1, &position);
    primitive.normal = transformedDirection(normal);
    primitive.startVector = transformedDirection(direction);
    // Width factor and oblique are not recorded; the height goes into the radius field and is
    // scaled like a radius.
    primitive.radius = m_transforms.empty() ? height : height * m_transforms.back().scale();
    primitive.text = message;
}

void OdGiRecordingViewportDraw::pushModelTransform(const OdGeMatrix3d& transform)
{
    // Pushing A then B leaves entries A and A * B; popping returns to A.
    m_transforms.push_back(m_transforms.empty() ? transform : m_transforms.back() * transform);
}

void OdGiRecordingViewportDraw::popModelTransform()
{
    // A pop with nothing pushed is ignored.
    if (!m_transforms.empty())
        m_transforms.pop_back();
}
