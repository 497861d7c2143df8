// Painting of flattened geometry.
#include "McPainterSink.h"

#include "McTextFont.h"

#include <QPainter>

McPainterSink::McPainterSink(QPainter& painter, const QTransform& worldToDevice, const McTextFont& font,
                             double penWidth)
    : m_painter(painter), m_worldToDevice(worldToDevice), m_font(font), m_penWidth(penWidth)
{
}

void McPainterSink::polyline(const QPolygonF& points, bool closed, const QColor& color)
{
    if (points.isEmpty())
        return;
    m_painter.setPen(pen(color));
    m_painter.setBrush(Qt::NoBrush);
    // Mapping the points to device coordinates before drawing keeps the pen width in device units
    // whatever the drawing's scale.
    QPolygonF device = m_worldToDevice.map(points);
    // A closed outline stays a polyline (back to its first point): polygons are for filled areas.
    if (closed && device.size() > 1)
        device.append(device.first());
    m_painter.drawPolyline(device);
}

void McPainterSink::filledPolygon(const QPolygonF& points, const QColor& color)
{
    if (points.isEmpty())
        return;
    m_painter.setPen(pen(color));
    m_painter.setBrush(color);
    m_painter.drawPolygon(m_worldToDevice.map(points));
}

void McPainterSink::text(const QTransform& glyphToWorld, const QString& text, const QColor& color)
{
    if (text.isEmpty())
        return;
    // save and restore keep this text's transform and font from affecting later drawing.
    m_painter.save();
    // Applied in this order: font space to glyph space, glyph space to world XY, world XY to the
    // device.
    m_painter.setTransform(m_font.fontToGlyph() * glyphToWorld * m_worldToDevice);
    m_painter.setPen(color);
    m_painter.setFont(m_font.font());
    m_painter.drawText(QPointF(0.0, 0.0), text);
    m_painter.restore();
}

QPen McPainterSink::pen(const QColor& color) const
{
    QPen pen(color, m_penWidth);
    // Round caps and joins give the ends and corners of lines a rounded shape.
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}
