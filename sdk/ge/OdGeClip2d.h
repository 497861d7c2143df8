// Clipping of 2D lines and segments against axis-aligned boxes, for screen-box tests.
#pragma once

#include "ge/OdGeExtents2d.h"

/// Liang-Barsky clipping against a closed box (points on the border are inside).
struct OdGeClip2d
{
    /// Clips the parameter range of origin + t * direction to the box. On entry [tMin, tMax] is the
    /// range to clip (use -/+infinity for a whole line); on success it is the part inside the box,
    /// tMin == tMax when the line only touches the box. Answers false when nothing is inside or the
    /// box is invalid. A zero direction is a point: its whole range is inside or nothing is.
    static bool clipParams(const OdGeExtents2d& box, const OdGePoint2d& origin, const OdGeVector2d& direction,
                           double& tMin, double& tMax);

    /// The part of the segment [start, end] inside the box, as clippedStart/clippedEnd (in the
    /// segment's direction). Answers false when the segment misses the box.
    static bool clipSegment(const OdGeExtents2d& box, const OdGePoint2d& start, const OdGePoint2d& end,
                            OdGePoint2d& clippedStart, OdGePoint2d& clippedEnd);

    /// The points where the unbounded line through origin along direction enters and leaves the box
    /// (equal when it touches a corner). Answers false when the line misses the box or the direction
    /// is zero.
    static bool clipLine(const OdGeExtents2d& box, const OdGePoint2d& origin, const OdGeVector2d& direction,
                         OdGePoint2d& entry, OdGePoint2d& exit);
};
