// Drawing contexts handed to drawables: world drawing (view independent) and viewport drawing.
#pragma once

#include "gi/OdGiGeometry.h"
#include "gi/OdGiSubEntityTraits.h"

class OdDbDatabase;
class OdGePoint2d;
class OdGePoint3d;
class OdGeVector3d;
class OdGeMatrix3d;

/// What every drawing context offers.
class OdGiCommonDraw
{
public:
    virtual ~OdGiCommonDraw() = default;
    virtual OdGiGeometry& rawGeometry() const = 0;
    virtual OdGiSubEntityTraits& subEntityTraits() const = 0;
    /// Whether drawing should stop early (the drawing was cancelled).
    virtual bool regenAbort() const { return false; }
    /// How many segments a curve of that radius is drawn with (renderers may ask for more).
    virtual OdUInt32 numberOfIsolines() const { return 4; }
};

/// View-independent drawing.
class OdGiWorldDraw : public OdGiCommonDraw
{
public:
    virtual OdGiWorldGeometry& geometry() const = 0;
    OdGiGeometry& rawGeometry() const override { return geometry(); }
};

/// The view a viewport drawing happens in.
class OdGiViewport
{
public:
    virtual ~OdGiViewport() = default;
    /// Pixels per drawing unit at point, in x and y.
    virtual void getNumPixelsInUnitSquare(const OdGePoint3d& point, OdGePoint2d& pixelDensity,
                                          bool usePerspective = true) const = 0;
    /// Direction from the target to the camera.
    virtual OdGeVector3d viewDir() const = 0;
    virtual OdGeVector3d getCameraUpVector() const = 0;
    virtual OdGeMatrix3d getWorldToEyeTransform() const = 0;
};

/// Drawing in one view.
class OdGiViewportDraw : public OdGiCommonDraw
{
public:
    virtual OdGiViewport& viewport() const = 0;
    virtual OdGiViewportGeometry& geometry() const = 0;
    OdGiGeometry& rawGeometry() const override { return geometry(); }
};
