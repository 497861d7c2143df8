// A sink that measures flattened geometry: the world XY box everything drawn covers, texts by
// their font box.
#pragma once

#include "McGiSink.h"

class McTextFont;

/// Accumulates the bounding box of what it is sent.
class McExtentsSink : public McGiSink
{
public:
    explicit McExtentsSink(const McTextFont& font) : m_font(font) {}

    void polyline(const QPolygonF& points, bool closed, const QColor& color) override;
    void filledPolygon(const QPolygonF& points, const QColor& color) override;
    void text(const QTransform& glyphToWorld, const QString& text, const QColor& color) override;

    /// Whether anything was drawn.
    bool isEmpty() const { return !m_valid; }
    /// The box (minimum corner at top-left in Qt's terms, i.e. y grows with world y).
    QRectF bounds() const { return QRectF(QPointF(m_minX, m_minY), QPointF(m_maxX, m_maxY)); }
    /// How many primitives were sent (polylines, polygons and texts).
    int primitiveCount() const { return m_primitives; }

private:
    void addPoints(const QPolygonF& points);

    const McTextFont& m_font;
    bool m_valid = false;
    double m_minX = 0.0;
    double m_minY = 0.0;
    double m_maxX = 0.0;
    double m_maxY = 0.0;
    int m_primitives = 0;
};
