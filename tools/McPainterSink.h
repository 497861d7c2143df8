// A sink that paints flattened geometry with a QPainter (an image or an SVG generator), mapping
// world XY to the device.
#pragma once

#include "McGiSink.h"

class QPainter;
class McTextFont;

/// Paints what it is sent: lines (closed ones too) as polylines with a round-capped pen of the
/// given width (device units), filled polygons as polygons in their colour, texts in the drawing
/// font.
class McPainterSink : public McGiSink
{
public:
    McPainterSink(QPainter& painter, const QTransform& worldToDevice, const McTextFont& font, double penWidth);

    void polyline(const QPolygonF& points, bool closed, const QColor& color) override;
    void filledPolygon(const QPolygonF& points, const QColor& color) override;
    void text(const QTransform& glyphToWorld, const QString& text, const QColor& color) override;

private:
    QPen pen(const QColor& color) const;

    QPainter& m_painter;
    QTransform m_worldToDevice;
    const McTextFont& m_font;
    double m_penWidth;
};
