// Bounding box of flattened geometry.
#include "McExtentsSink.h"

#include "McTextFont.h"

#include <algorithm>
#include <cmath>

// The closed flag is ignored: the closing segment adds no point the box has not already seen.
void McExtentsSink::polyline(const QPolygonF& points, bool, const QColor&)
{
    ++m_primitives;
    addPoints(points);
}

void McExtentsSink::filledPolygon(const QPolygonF& points, const QColor&)
{
    ++m_primitives;
    addPoints(points);
}

// An empty text still counts as a primitive but adds nothing to the box.
void McExtentsSink::text(const QTransform& glyphToWorld, const QString& text, const QColor&)
{
    ++m_primitives;
    if (!text.isEmpty())
        addPoints(glyphToWorld.map(QPolygonF(m_font.glyphBox(text))));
}

void McExtentsSink::addPoints(const QPolygonF& points)
{
    for (const QPointF& point : points)
    {
        // Degenerate input (a singular transform, a NaN from a broken entity) must not poison the box.
        if (!std::isfinite(point.x()) || !std::isfinite(point.y()))
            continue;
        // The first finite point seeds the box. If every point is NaN or infinite, isEmpty stays
        // true.
        if (!m_valid)
        {
            m_minX = m_maxX = point.x();
            m_minY = m_maxY = point.y();
            m_valid = true;
            continue;
        }
        m_minX = std::min(m_minX, point.x());
        m_maxX = std::max(m_maxX, point.x());
        m_minY = std::min(m_minY, point.y());
        m_maxY = std::max(m_maxY, point.y());
    }
}
