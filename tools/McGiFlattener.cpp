// Flattening of entity drawing onto the XY plane for mcell's renderer.
#include "McGiFlattener.h"

#include "McGiSink.h"
#include "McLayerColors.h"
#include "McTextCodes.h"

#include "db/OdDbEntity.h"
#include "ge/OdGeEllipArc3d.h"
#include "ge/OdGeInterval.h"

#include <cmath>

namespace
{
// A full turn in radians; arcPoints treats any sweep at least this large as a closed curve, and
// segmentsFor caps an arc's share of a turn at one.
constexpr double kTwoPi = 6.28318530717958647692;
// Palette index that currentColor sends to m_foreground instead of looking it up in the palette.
constexpr OdUInt16 kForegroundIndex = 7;
} // namespace

McGiFlattener::McGiFlattener(McGiSink& sink) : m_sink(sink)
{
    // The identity at the bottom of the stack means model() always has a matrix to return, even
    // before any block reference pushes one.
    m_models.push_back(OdGeMatrix3d::kIdentity);
}

void McGiFlattener::drawEntity(const OdDbEntity* entity)
{
    // Invisible entities return before any trait is reset, so nothing of theirs reaches the sink.
    if (entity->visibility() == OdDb::kInvisible)
        return;
    // Each entity starts from its own colour and layer and with no fill; without this reset,
    // traits set by the previous entity's drawing would carry over, since worldDraw calls back
    // into this same object.
    m_color = entity->color().entityColor();
    m_layer = entity->layer();
    m_fillType = kOdGiFillNever;
    // worldDraw reaches the drawing calls through geometry() and subEntityTraits(), and both
    // return this flattener.
    entity->worldDraw(this);
}

QColor McGiFlattener::currentColor() const
{
    // A "by layer" colour is replaced only when layer colours are set; otherwise it reaches the
    // default case and gets the foreground. E.g. colour by layer on a layer the table gives index
    // 1 returns the palette RGB of index 1.
    const OdCmEntityColor color =
        m_color.isByLayer() && m_layerColors ? m_layerColors->colorOf(m_layer) : m_color;
    switch (color.colorMethod())
    {
    case OdCmEntityColor::kByColor: return QColor(color.red(), color.green(), color.blue());
    case OdCmEntityColor::kByACI:
        // Index 7 skips the palette and uses the foreground, so it follows whatever foreground the
        // caller set.
        if (color.colorIndex() != kForegroundIndex)
            return QColor(static_cast<QRgb>(OdCmEntityColor::lookUpRGB(color.colorIndex())));
        break;
    default: break;
    }
    // Reached for index 7, unresolved "by layer", "by block" and any other colour method.
    return m_foreground;
}

OdGiWorldGeometry& McGiFlattener::geometry() const
{
    // The flattener is its own geometry and traits interface; const_cast is needed because these
    // accessors are const but hand out mutable references.
    return const_cast<McGiFlattener&>(*this);
}

OdGiSubEntityTraits& McGiFlattener::subEntityTraits() const
{
    return const_cast<McGiFlattener&>(*this);
}

void McGiFlattener::circle(const OdGePoint3d& center, double radius, const OdGeVector3d& normal)
{
    // planeToWorld gives a frame in the circle's plane; its X and Y axes scaled by the radius feed
    // the same parametric sampler used for arcs and ellipses.
    const OdGeMatrix3d plane = OdGeMatrix3d::planeToWorld(normal);
    m_sink.polyline(arcPoints(center, plane.getCsXAxis() * radius, plane.getCsYAxis() * radius, 0.0, kTwoPi), true,
                    currentColor());
}

void McGiFlattener::circularArc(const OdGePoint3d& center, double radius, const OdGeVector3d& normal,
                                const OdGeVector3d& startVector, double sweepAngle)
{
    const OdGeVector3d axis = startVector.normal() * radius;
    // The quarter-turn vector is normal × start, so positive sweeps run counterclockwise seen from
    // the normal; both vectors are normalised first so input vectors of any length give the
    // requested radius.
    const OdGeVector3d ortho = normal.normal().crossProduct(startVector.normal()) * radius;
    // Angles start at 0 because axis already points at the arc's start.
    m_sink.polyline(arcPoints(center, axis, ortho, 0.0, sweepAngle), false, currentColor());
}

void McGiFlattener::ellipArc(const OdGeEllipArc3d& arc)
{
    const double sweep = arc.endAng() - arc.startAng();
    m_sink.polyline(arcPoints(arc.center(), arc.majorAxis().normal() * arc.majorRadius(),
                              arc.minorAxis().normal() * arc.minorRadius(), arc.startAng(), sweep),
                    arc.isFullEllipse(), currentColor());
}

// Each vertex goes through the current model transform and loses its Z; the result is always sent
// open.
void McGiFlattener::polyline(OdUInt32 numVertices, const OdGePoint3d* vertices)
{
    QPolygonF points;
    points.reserve(static_cast<int>(numVertices));
    for (OdUInt32 i = 0; i < numVertices; ++i)
        points.append(project(vertices[i]));
    m_sink.polyline(points, false, currentColor());
}

void McGiFlattener::polygon(OdUInt32 numVertices, const OdGePoint3d* vertices)
{
    QPolygonF points;
    points.reserve(static_cast<int>(numVertices));
    for (OdUInt32 i = 0; i < numVertices; ++i)
        points.append(project(vertices[i]));
    // Only kOdGiFillAlways fills; every other fill type draws the outline as a closed polyline.
    if (m_fillType == kOdGiFillAlways)
        m_sink.filledPolygon(points, currentColor());
    else
        m_sink.polyline(points, true, currentColor());
}

void McGiFlattener::text(const OdGePoint3d& position, const OdGeVector3d& normal, const OdGeVector3d& direction,
                         double height, double widthFactor, double oblique, const OdString& message)
{
    const OdGeVector3d along = direction.normal();
    OdGeVector3d xAxis = along * (height * widthFactor);
    // One text unit in y is the height and in x is height × width factor; obliquing shears y along
    // the baseline by tan(oblique). E.g. height 2.5, width factor 0.8, oblique 0, direction +X,
    // normal +Z give xAxis (2,0,0) and yAxis (0,2.5,0).
    OdGeVector3d yAxis = (normal.normal().crossProduct(along) + along * std::tan(oblique)) * height;
    OdGePoint3d origin = position;
    // Origin and both axes pass through the model transform, so text inside a block reference
    // moves and turns with it; only their X and Y are used below.
    origin.transformBy(model());
    xAxis.transformBy(model());
    yAxis.transformBy(model());
    // Maps text (1,0) to xAxis, (0,1) to yAxis and (0,0) to origin, all in world XY.
    const QTransform glyphToWorld(xAxis.x, xAxis.y, yAxis.x, yAxis.y, origin.x, origin.y);
    bool cut = false;
    // shown reports through cut whether it shortened the text; each shortened text adds one to the
    // count cutTextCount returns.
    m_sink.text(glyphToWorld, McTextCodes::shown(message, cut), currentColor());
    m_cutTexts += cut ? 1 : 0;
}

void McGiFlattener::pushModelTransform(const OdGeMatrix3d& transform)
{
    // The new transform is composed on the right of the current one, so a nested reference's
    // transform applies first and its parent's after it.
    m_models.push_back(model() * transform);
}

void McGiFlattener::popModelTransform()
{
    // The identity at the bottom stays: an unbalanced pop from an entity must not break the rest.
    if (m_models.size() > 1)
        m_models.pop_back();
}

void McGiFlattener::setColor(OdUInt16 colorIndex)
{
    // A palette index is routed through setTrueColor so it gets the same "by block" handling.
    OdCmEntityColor color;
    color.setColorIndex(colorIndex);
    setTrueColor(color);
}

void McGiFlattener::setTrueColor(const OdCmEntityColor& color)
{
    // A reference inside a block passes on its own colour; "by block" there means the colour of
    // the reference drawing it, which is the current one.
    if (color.isByBlock())
        return;
    m_color = color;
}

OdCmEntityColor McGiFlattener::trueColor() const
{
    return m_color;
}

void McGiFlattener::setLayer(const OdString& layerName)
{
    m_layer = layerName;
}

// Line weights are dropped: McGiSink calls take no line width.
void McGiFlattener::setLineWeight(int)
{
}

void McGiFlattener::setFillType(OdGiFillType fillType)
{
    m_fillType = fillType;
}

OdGiFillType McGiFlattener::fillType() const
{
    return m_fillType;
}

// Transparency is dropped; geometry goes out only in the colour currentColor gives.
void McGiFlattener::setTransparency(const OdCmTransparency&)
{
}

const OdGeMatrix3d& McGiFlattener::model() const
{
    return m_models.back();
}

QPointF McGiFlattener::project(const OdGePoint3d& point) const
{
    OdGePoint3d world = point;
    // Applying the model transform and then keeping only X and Y is the flattening itself: Z is
    // discarded.
    world.transformBy(model());
    return QPointF(world.x, world.y);
}

QPolygonF McGiFlattener::arcPoints(const OdGePoint3d& center, const OdGeVector3d& axis, const OdGeVector3d& ortho,
                                   double startAngle, double sweepAngle) const
{
    const int segments = segmentsFor(sweepAngle);
    QPolygonF points;
    points.reserve(segments + 1);
    // A closed curve repeats no point: the sink closes it.
    const bool fullTurn = std::abs(sweepAngle) >= kTwoPi;
    // A full turn stops one sample short because its last point would repeat the first. E.g. a
    // full circle at 96 segments yields 96 points; a quarter arc yields 24 segments and 25 points,
    // both ends included.
    const int last = fullTurn ? segments - 1 : segments;
    for (int i = 0; i <= last; ++i)
    {
        // Each sample sits at the fraction i/segments of the sweep, so negative sweeps run the
        // other way.
        const double angle = startAngle + sweepAngle * i / segments;
        points.append(project(center + axis * std::cos(angle) + ortho * std::sin(angle)));
    }
    return points;
}

int McGiFlattener::segmentsFor(double sweepAngle) const
{
    const double turns = std::min(std::abs(sweepAngle) / kTwoPi, 1.0);
    // A sweep's share of a turn, capped at one, times the per-turn count, rounded up and at least
    // 1. E.g. 1 radian at 96 per turn gives ceil(15.28) = 16; any sweep beyond a turn still gets
    // 96.
    return std::max(1, static_cast<int>(std::ceil(turns * m_segmentsPerTurn)));
}
