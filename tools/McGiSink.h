// What the flattened drawing is sent to: two-dimensional polylines, filled polygons and texts in
// world XY coordinates, each in one colour.
#pragma once

#include <QColor>
#include <QPolygonF>
#include <QString>
#include <QTransform>

/// Receives flattened geometry (see McGiFlattener).
class McGiSink
{
public:
    virtual ~McGiSink() = default;

    /// A line through points; closed adds the segment from the last point to the first.
    virtual void polyline(const QPolygonF& points, bool closed, const QColor& color) = 0;
    /// A filled area.
    virtual void filledPolygon(const QPolygonF& points, const QColor& color) = 0;
    /// A line of text. glyphToWorld maps text space to world XY: x along the baseline, y up, one
    /// unit the cap height (the width factor and obliquing already applied), origin at the start
    /// of the baseline.
    virtual void text(const QTransform& glyphToWorld, const QString& text, const QColor& color) = 0;
};
