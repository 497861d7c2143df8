// Colours and transparency of entities and drawn geometry.
#pragma once

#include "base/OdString.h"
#include "base/OdTypes.h"

/// How a colour is given and its value: by layer, by block, an index into the standard palette
/// (1-255), or red, green and blue.
class OdCmEntityColor
{
public:
    enum ColorMethod : OdUInt8
    {
        kByLayer = 0xC0,
        kByBlock = 0xC1,
        kByColor = 0xC2,
        kByACI = 0xC3,
        kNone = 0xC8
    };
    enum : OdUInt16
    {
        kACIbyBlock = 0,
        kACIbyLayer = 256,
    };

    OdCmEntityColor() = default;
    OdCmEntityColor(OdUInt8 red, OdUInt8 green, OdUInt8 blue) { setRGB(red, green, blue); }

    ColorMethod colorMethod() const { return m_method; }
    void setColorMethod(ColorMethod method) { m_method = method; }
    bool isByLayer() const { return m_method == kByLayer; }
    bool isByBlock() const { return m_method == kByBlock; }
    bool isByColor() const { return m_method == kByColor; }
    bool isByACI() const { return m_method == kByACI; }

    /// The palette index: 1-255 for kByACI, 0 by block, 256 by layer; for RGB colours the closest
    /// palette index is not computed and 0 is answered.
    OdUInt16 colorIndex() const;
    /// Sets a palette index; 0 means by block, 256 by layer.
    void setColorIndex(OdUInt16 index);
    void setRGB(OdUInt8 red, OdUInt8 green, OdUInt8 blue);
    OdUInt8 red() const { return static_cast<OdUInt8>(m_rgb >> 16); }
    OdUInt8 green() const { return static_cast<OdUInt8>(m_rgb >> 8); }
    OdUInt8 blue() const { return static_cast<OdUInt8>(m_rgb); }
    /// 0x00RRGGBB of an RGB colour.
    OdUInt32 rgb() const { return m_rgb; }

    /// Red, green and blue of a palette index (the standard 256-colour palette).
    static OdUInt32 lookUpRGB(OdUInt16 colorIndex);

    friend bool operator==(const OdCmEntityColor& a, const OdCmEntityColor& b)
    {
        return a.m_method == b.m_method && a.m_index == b.m_index && a.m_rgb == b.m_rgb;
    }
    friend bool operator!=(const OdCmEntityColor& a, const OdCmEntityColor& b) { return !(a == b); }

private:
    ColorMethod m_method = kByLayer;
    OdUInt16 m_index = kACIbyLayer;
    OdUInt32 m_rgb = 0;
};

/// An entity colour with an optional name (colour-book colours keep their names).
class OdCmColor : public OdCmEntityColor
{
public:
    OdCmColor() = default;
    OdCmColor(const OdCmEntityColor& color) : OdCmEntityColor(color) {}
    /// A palette colour.
    static OdCmColor fromIndex(OdUInt16 index);
    static OdCmColor fromRGB(OdUInt8 red, OdUInt8 green, OdUInt8 blue);

    const OdString& colorName() const { return m_name; }
    void setNames(const OdString& name) { m_name = name; }
    OdCmEntityColor entityColor() const { return *this; }

private:
    OdString m_name;
};

/// Transparency: by layer, by block, or an alpha value (255 opaque, 0 fully transparent).
class OdCmTransparency
{
public:
    enum transparencyMethod : OdUInt8
    {
        kByLayer = 0,
        kByBlock = 1,
        kByAlpha = 2
    };

    OdCmTransparency() = default;
    explicit OdCmTransparency(OdUInt8 alpha) : m_method(kByAlpha), m_alpha(alpha) {}

    transparencyMethod method() const { return m_method; }
    void setMethod(transparencyMethod method) { m_method = method; }
    OdUInt8 alpha() const { return m_alpha; }
    void setAlpha(OdUInt8 alpha)
    {
        m_method = kByAlpha;
        m_alpha = alpha;
    }
    bool isByAlpha() const { return m_method == kByAlpha; }
    bool isClear() const { return m_method == kByAlpha && m_alpha == 0; }
    bool isSolid() const { return m_method == kByAlpha && m_alpha == 255; }

    friend bool operator==(const OdCmTransparency& a, const OdCmTransparency& b)
    {
        return a.m_method == b.m_method && a.m_alpha == b.m_alpha;
    }
    friend bool operator!=(const OdCmTransparency& a, const OdCmTransparency& b) { return !(a == b); }

private:
    transparencyMethod m_method = kByLayer;
    OdUInt8 m_alpha = 255;
};
