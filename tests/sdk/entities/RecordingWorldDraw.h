// A world-drawing context that records the geometry it is sent (texts with their placement,
// model transforms in force, traits), for tests of worldDraw.
#pragma once

#include "ge/OdGeEllipArc3d.h"
#include "ge/OdGeMatrix3d.h"
#include "gi/OdGiWorldDraw.h"

#include <cmath>
#include <string>
#include <vector>

namespace entitytest
{
/// One text primitive, with the model transform in force when it came.
struct DrawnText
{
    // In the coordinates of the call; worldPosition applies the model transform.
    OdGePoint3d position;
    OdGeVector3d normal;
    OdGeVector3d direction;
    double height;
    double widthFactor;
    double oblique;
    OdString text;
    // Product of every model transform pushed and not yet popped when the text came.
    OdGeMatrix3d model;
    // The colour and layer are the traits last set before the text call.
    OdCmEntityColor color;
    OdString layer;

    /// The world glyph axes: one character cell along the baseline (in heights) and one height up.
    OdGeVector3d xAxis() const
    {
        // One character cell along the baseline: height times width factor, so height 2 with
        // factor 0.8 gives 1.6.
        OdGeVector3d x = direction.normal() * (height * widthFactor);
        return x.transformBy(model);
    }
    OdGeVector3d yAxis() const
    {
        const OdGeVector3d u = direction.normal();
        // Normal cross direction points up. The oblique angle leans it along the baseline by
        // tan(oblique) per unit up, and the whole is scaled by height. An oblique of 0.2 leans
        // about 0.203 per height.
        OdGeVector3d y = (normal.normal().crossProduct(u) + u * std::tan(oblique)) * height;
        return y.transformBy(model);
    }
    OdGePoint3d worldPosition() const
    {
        OdGePoint3d p = position;
        return p.transformBy(model);
    }
};

// One object serves as the draw context, its geometry and its traits; both accessors hand back
// this object through const_cast.
class RecordingWorldDraw : public OdGiWorldDraw, public OdGiWorldGeometry, public OdGiSubEntityTraits
{
public:
    std::vector<DrawnText> texts;
    // One entry per call in call order: a primitive name, "text " followed by the string, or push
    // and pop.
    std::vector<std::string> log;

    OdGiWorldGeometry& geometry() const override { return const_cast<RecordingWorldDraw&>(*this); }
    OdGiSubEntityTraits& subEntityTraits() const override { return const_cast<RecordingWorldDraw&>(*this); }

    void circle(const OdGePoint3d&, double, const OdGeVector3d&) override { log.push_back("circle"); }
    void circularArc(const OdGePoint3d&, double, const OdGeVector3d&, const OdGeVector3d&, double) override
    {
        log.push_back("arc");
    }
    void ellipArc(const OdGeEllipArc3d&) override { log.push_back("ellipse"); }
    void polyline(OdUInt32, const OdGePoint3d*) override { log.push_back("polyline"); }
    void polygon(OdUInt32, const OdGePoint3d*) override { log.push_back("polygon"); }
    void text(const OdGePoint3d& position, const OdGeVector3d& normal, const OdGeVector3d& direction,
              double height, double widthFactor, double oblique, const OdString& message) override
    {
        texts.push_back({position, normal, direction, height, widthFactor, oblique, message, currentModel(),
                         m_color, m_layer});
        log.push_back("text " + message.toUtf8());
    }
    void pushModelTransform(const OdGeMatrix3d& transform) override
    {
        // Each new transform is multiplied on the right of the current one, so nested pushes
        // compose with the outermost applied last.
        m_models.push_back(currentModel() * transform);
        log.push_back("push");
    }
    void popModelTransform() override
    {
        m_models.pop_back();
        log.push_back("pop");
    }

    // An index colour replaces whatever true colour was set before.
    void setColor(OdUInt16 colorIndex) override { m_color.setColorIndex(colorIndex); }
    void setTrueColor(const OdCmEntityColor& color) override { m_color = color; }
    OdCmEntityColor trueColor() const override { return m_color; }
    void setLayer(const OdString& layerName) override { m_layer = layerName; }
    // Line weight and transparency are accepted and not recorded.
    void setLineWeight(int) override {}
    void setFillType(OdGiFillType fillType) override { m_fill = fillType; }
    OdGiFillType fillType() const override { return m_fill; }
    void setTransparency(const OdCmTransparency&) override {}

    // Identity while nothing is pushed.
    OdGeMatrix3d currentModel() const { return m_models.empty() ? OdGeMatrix3d::kIdentity : m_models.back(); }

private:
    std::vector<OdGeMatrix3d> m_models;
    OdCmEntityColor m_color;
    OdString m_layer;
    OdGiFillType m_fill = kOdGiFillNever;
};
} // namespace entitytest
