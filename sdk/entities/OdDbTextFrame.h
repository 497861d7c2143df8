// How a line of text sits in space (plane, reading direction, glyph size, slant, mirroring), and
// how that placement follows a transformation, mirrors included.
#pragma once

#include "ge/OdGeVector3d.h"

class OdGeMatrix3d;

/// The frame of a line of text. Glyph coordinates (g, h), with g along the baseline in units of
/// character cells and h up in units of the height, map to world vectors g * xAxis() + h * yAxis().
struct OdDbTextFrame
{
    /// Estimated advance of one character, in heights at width factor 1; used for extents and
    /// justification, since the database has no font metrics.
    static constexpr double kCharWidth = 0.6;

    OdGeVector3d normal = OdGeVector3d::kZAxis;
    /// Reading direction: angle in the object coordinate system of normal.
    double rotation = 0.0;
    double height = 1.0;
    double widthFactor = 1.0;
    /// Slant of the glyphs from the up direction, radians (positive leans forward).
    double oblique = 0.0;
    /// Written backward (mirrored along the baseline) and upside down (mirrored across it).
    bool mirroredInX = false;
    bool mirroredInY = false;

    /// The unit reading direction in world space (before mirroring).
    OdGeVector3d direction() const;
    /// One glyph unit along the baseline: height * widthFactor long, reversed when mirrored in X.
    OdGeVector3d xAxis() const;
    /// One glyph unit up: height high, slanted by oblique, reversed when mirrored in Y.
    OdGeVector3d yAxis() const;
    /// Makes this the frame whose axes are transform's images of the current axes: normal,
    /// rotation, height, width factor and oblique follow, and a mirroring transform toggles
    /// mirroredInX. False (frame unchanged) when the transform flattens the frame.
    bool transformBy(const OdGeMatrix3d& transform);
    /// The normal, direction and oblique to hand to OdGiGeometry::text so that it draws this frame
    /// (mirrored frames are drawn from the other side of the plane).
    void drawingAxes(OdGeVector3d& drawNormal, OdGeVector3d& drawDirection, double& drawOblique) const;
};
