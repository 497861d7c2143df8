// A viewport drawing context that records what is drawn (primitives with the traits they were
// drawn with), with a configurable view: for tests and tools that need to see what a drawable or a
// grip draws.
#pragma once

#include "ge/OdGeEllipArc3d.h"
#include "ge/OdGeMatrix3d.h"
#include "ge/OdGePoint2d.h"
#include "ge/OdGePoint3d.h"
#include "ge/OdGeVector3d.h"
#include "gi/OdGiWorldDraw.h"

#include <optional>
#include <vector>

/// Records every primitive sent to it in world coordinates (the pushed model transforms applied)
/// together with the sub-entity traits set before it. The view it answers is set up front:
/// pixels per drawing unit (1 by default), view direction (+Z), camera up vector (+Y) and
/// world-to-eye transform (identity).
class OdGiRecordingViewportDraw : public OdGiViewportDraw,
                                  private OdGiViewport,
                                  private OdGiViewportGeometry,
                                  private OdGiSubEntityTraits
{
public:
    /// The traits in force when a primitive was drawn.
    struct Traits
    {
        OdCmEntityColor color;
        OdGiFillType fillType = kOdGiFillNever;
        OdCmTransparency transparency;
        int lineWeight = 0;
        OdString layer;
        bool noMaterial = false;
    };

    struct Primitive
    {
        enum class Kind
        {
            kCircle,
            kCircularArc,
            kEllipArc,
            kPolyline,
            kPolygon,
            kText
        };
        Kind kind = Kind::kPolyline;
        std::vector<OdGePoint3d> points; ///< vertices of polylines and polygons, position of text
        OdGePoint3d center;              ///< circles and arcs
        double radius = 0.0;             ///< circles and arcs; text height for text
        OdGeVector3d normal;             ///< circles, arcs and text
        OdGeVector3d startVector;        ///< arcs: from the centre to the start; text: direction
        double sweepAngle = 0.0;         ///< arcs
        std::optional<OdGeEllipArc3d> ellipArc;
        OdString text;
        Traits traits;
    };

    OdGiRecordingViewportDraw();

    // ---- the view ---------------------------------------------------------------------------------

    void setPixelsPerUnit(double x, double y) { m_pixelsPerUnit = OdGePoint2d(x, y); }
    void setViewDir(const OdGeVector3d& viewDir) { m_viewDir = viewDir; }
    void setCameraUpVector(const OdGeVector3d& up) { m_upVector = up; }
    void setWorldToEyeTransform(const OdGeMatrix3d& worldToEye) { m_worldToEye = worldToEye; }

    // ---- what was drawn ---------------------------------------------------------------------------

    const std::vector<Primitive>& primitives() const { return m_primitives; }
    /// The number of primitives of one kind.
    std::size_t count(Primitive::Kind kind) const;
    /// Forgets the primitives; traits and view stay.
    void clear() { m_primitives.clear(); }
    /// The traits that the next primitive gets.
    const Traits& currentTraits() const { return m_traits; }

    // ---- OdGiViewportDraw ---------------------------------------------------------------------------

    OdGiViewport& viewport() const override;
    OdGiViewportGeometry& geometry() const override;
    OdGiSubEntityTraits& subEntityTraits() const override;

private:
    // OdGiViewport
    void getNumPixelsInUnitSquare(const OdGePoint3d& point, OdGePoint2d& pixelDensity,
                                  bool usePerspective = true) const override;
    OdGeVector3d viewDir() const override { return m_viewDir; }
    OdGeVector3d getCameraUpVector() const override { return m_upVector; }
    OdGeMatrix3d getWorldToEyeTransform() const override { return m_worldToEye; }

    // OdGiGeometry
    void circle(const OdGePoint3d& center, double radius, const OdGeVector3d& normal) override;
    void circularArc(const OdGePoint3d& center, double radius, const OdGeVector3d& normal,
                     const OdGeVector3d& startVector, double sweepAngle) override;
    void ellipArc(const OdGeEllipArc3d& arc) override;
    void polyline(OdUInt32 numVertices, const OdGePoint3d* vertices) override;
    void polygon(OdUInt32 numVertices, const OdGePoint3d* vertices) override;
    void text(const OdGePoint3d& position, const OdGeVector3d& normal, const OdGeVector3d& direction, double height,
              double widthFactor, double oblique, const OdString& message) override;
    void pushModelTransform(const OdGeMatrix3d& transform) override;
    void popModelTransform() override;

    // OdGiSubEntityTraits
    void setColor(OdUInt16 colorIndex) override { m_traits.color.setColorIndex(colorIndex); }
    void setTrueColor(const OdCmEntityColor& color) override { m_traits.color = color; }
    OdCmEntityColor trueColor() const override { return m_traits.color; }
    void setLayer(const OdString& layerName) override { m_traits.layer = layerName; }
    void setLineWeight(int lineWeight) override { m_traits.lineWeight = lineWeight; }
    void setFillType(OdGiFillType fillType) override { m_traits.fillType = fillType; }
    OdGiFillType fillType() const override { return m_traits.fillType; }
    void setTransparency(const OdCmTransparency& transparency) override { m_traits.transparency = transparency; }
    void setNoMaterial() override { m_traits.noMaterial = true; }

    Primitive& add(Primitive::Kind kind);
    std::vector<OdGePoint3d> transformed(OdUInt32 count, const OdGePoint3d* points) const;
    OdGeVector3d transformedDirection(const OdGeVector3d& vector) const;

    std::vector<Primitive> m_primitives;
    Traits m_traits;
    std::vector<OdGeMatrix3d> m_transforms; ///< the combined transform after each push
    OdGePoint2d m_pixelsPerUnit{1.0, 1.0};
    OdGeVector3d m_viewDir{0.0, 0.0, 1.0};
    OdGeVector3d m_upVector{0.0, 1.0, 0.0};
    OdGeMatrix3d m_worldToEye;
};
