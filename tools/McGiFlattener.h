// A world-drawing context that flattens what entities draw onto the XY plane: curves become
// polylines, model transforms are applied, colours are resolved, and the result goes to a sink.
#pragma once

#include "ge/OdGeMatrix3d.h"
#include "gi/OdGiWorldDraw.h"

#include <QColor>
#include <QPolygonF>

#include <vector>

class McGiSink;
class McLayerColors;
class OdDbEntity;

/// Implements the drawing interfaces entities draw through (worldDraw) and sends their geometry,
/// projected onto world XY, to a McGiSink. Block references draw their block's entities under
/// the block transform through pushModelTransform; the flattener composes the transforms.
///
/// Texts show what their control codes stand for and are cut to a bounded length (McTextCodes).
///
/// Colours: palette colours through the standard palette, RGB colours as they are; "by layer"
/// takes the colour of the current layer (the entity's, or the reference's for entities on layer
/// "0" inside a block) when layer colours are set; palette colour 7 (white on dark, black on
/// light), "by layer" without layer colours and "by block" outside any block reference take the
/// foreground colour. Inside a reference, a colour set "by block" keeps the current colour: that
/// of the reference being drawn, so that nested references take their parent's.
class McGiFlattener : public OdGiWorldDraw, public OdGiWorldGeometry, public OdGiSubEntityTraits
{
public:
    explicit McGiFlattener(McGiSink& sink);

    /// The colour of "by layer", "by block" and palette colour 7 (black unless set).
    void setForeground(const QColor& color) { m_foreground = color; }
    /// The drawing's layer colours for "by layer" (kept by reference; null for none).
    void setLayerColors(const McLayerColors* colors) { m_layerColors = colors; }
    /// Draws a visible entity with its own colour; invisible entities draw nothing.
    void drawEntity(const OdDbEntity* entity);
    /// Segments of a full circle (arcs get their share, at least one).
    void setSegmentsPerTurn(int segments) { m_segmentsPerTurn = segments; }

    /// How many texts were drawn cut (see McTextCodes).
    int cutTextCount() const { return m_cutTexts; }

    /// The colour geometry is drawn in now.
    QColor currentColor() const;

    // ---- OdGiWorldDraw ----------------------------------------------------------------------------
    OdGiWorldGeometry& geometry() const override;
    OdGiSubEntityTraits& subEntityTraits() const override;

    // ---- OdGiWorldGeometry ------------------------------------------------------------------------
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

    // ---- OdGiSubEntityTraits ----------------------------------------------------------------------
    void setColor(OdUInt16 colorIndex) override;
    void setTrueColor(const OdCmEntityColor& color) override;
    OdCmEntityColor trueColor() const override;
    void setLayer(const OdString& layerName) override;
    void setLineWeight(int lineWeight) override;
    void setFillType(OdGiFillType fillType) override;
    OdGiFillType fillType() const override;
    void setTransparency(const OdCmTransparency& transparency) override;

private:
    const OdGeMatrix3d& model() const;
    QPointF project(const OdGePoint3d& point) const;
    /// Points of an arc about center from axis sweeping angle towards axis rotated by a quarter
    /// turn (ortho), in the plane the two span.
    QPolygonF arcPoints(const OdGePoint3d& center, const OdGeVector3d& axis, const OdGeVector3d& ortho,
                        double startAngle, double sweepAngle) const;
    int segmentsFor(double sweepAngle) const;

    McGiSink& m_sink;
    std::vector<OdGeMatrix3d> m_models;
    OdCmEntityColor m_color;
    OdString m_layer = L"0";
    const McLayerColors* m_layerColors = nullptr;
    OdGiFillType m_fillType = kOdGiFillNever;
    QColor m_foreground = Qt::black;
    int m_segmentsPerTurn = 96;
    int m_cutTexts = 0;
};
