// Palette indices and the standard 256-colour palette.
#include "gi/OdCmColor.h"

namespace
{
// The first ten palette entries are named colours; 10-249 vary hue in 24 steps with ten
// shade/saturation variants; 250-255 are greys.
OdUInt32 hueEntry(OdUInt16 index)
{
    // The table gives one colour per hue, indexed 0-23 by hueEntry's hue value.
    static const OdUInt8 kHueRGB[24][3] = {
        {255, 0, 0},   {255, 63, 0},  {255, 127, 0}, {255, 191, 0}, {255, 255, 0}, {191, 255, 0},
        {127, 255, 0}, {63, 255, 0},  {0, 255, 0},   {0, 255, 63},  {0, 255, 127}, {0, 255, 191},
        {0, 255, 255}, {0, 191, 255}, {0, 127, 255}, {0, 63, 255},  {0, 0, 255},   {63, 0, 255},
        {127, 0, 255}, {191, 0, 255}, {255, 0, 255}, {255, 0, 191}, {255, 0, 127}, {255, 0, 63}};
    // One shade factor per pair of variants; even and odd variants share a shade and differ only
    // by the white mix.
    static const double kShade[5] = {1.0, 0.65, 0.5, 0.3, 0.15};
    // Index 37 gives hue 2 and variant 7, so shade kShade[3] with the pale mix; valid only for
    // indices 10-249, which keep hue within 0-23.
    const int hue = (index - 10) / 10;
    const int variant = (index - 10) % 10;
    const double shade = kShade[variant / 2];
    const bool pale = variant % 2 == 1; // odd variants mix half white into the hue
    OdUInt32 rgb = 0;
    for (int c = 0; c < 3; ++c)
    {
        double value = kHueRGB[hue][c];
        if (pale)
            value = value + (255.0 - value) * 0.5;
        value *= shade;
        // Each pass shifts the earlier channels up 8 bits, so after three passes the first channel
        // sits in bits 16-23 (0x00RRGGBB); adding 0.5 rounds to the nearest integer.
        rgb = (rgb << 8) | static_cast<OdUInt32>(value + 0.5);
    }
    return rgb;
}
} // namespace

OdUInt16 OdCmEntityColor::colorIndex() const
{
    switch (m_method)
    {
    case kByLayer: return kACIbyLayer;
    case kByBlock: return kACIbyBlock;
    case kByACI: return m_index;
    // kByColor and kNone answer 0, the same number as kACIbyBlock.
    default: return 0;
    }
}

void OdCmEntityColor::setColorIndex(OdUInt16 index)
{
    // Any index other than 0 and 256, including values above 256, is stored as a palette index.
    if (index == kACIbyLayer)
        m_method = kByLayer;
    else if (index == kACIbyBlock)
        m_method = kByBlock;
    else
        m_method = kByACI;
    m_index = index;
    // Clearing the RGB keeps operator== from telling two equal palette colours apart by a leftover
    // value.
    m_rgb = 0;
}

void OdCmEntityColor::setRGB(OdUInt8 red, OdUInt8 green, OdUInt8 blue)
{
    m_method = kByColor;
    m_index = 0;
    // Red 1, green 2 and blue 3 pack to 0x010203; m_index was cleared for the same equality reason
    // as in setColorIndex.
    m_rgb = (static_cast<OdUInt32>(red) << 16) | (static_cast<OdUInt32>(green) << 8) | blue;
}

OdUInt32 OdCmEntityColor::lookUpRGB(OdUInt16 colorIndex)
{
    static const OdUInt32 kNamed[10] = {0x000000, 0xFF0000, 0xFFFF00, 0x00FF00, 0x00FFFF,
                                        0x0000FF, 0xFF00FF, 0xFFFFFF, 0x808080, 0xC0C0C0};
    if (colorIndex < 10)
        return kNamed[colorIndex];
    if (colorIndex < 250)
        return hueEntry(colorIndex);
    if (colorIndex <= 255)
    {
        static const OdUInt8 kGrey[6] = {51, 91, 132, 173, 214, 255};
        const OdUInt32 g = kGrey[colorIndex - 250];
        return (g << 16) | (g << 8) | g;
    }
    // Indices above 255, including kACIbyLayer (256), answer white.
    return 0xFFFFFF;
}

OdCmColor OdCmColor::fromIndex(OdUInt16 index)
{
    OdCmColor color;
    // Going through setColorIndex maps 0 and 256 to by block and by layer; the name stays empty.
    color.setColorIndex(index);
    return color;
}

OdCmColor OdCmColor::fromRGB(OdUInt8 red, OdUInt8 green, OdUInt8 blue)
{
    OdCmColor color;
    color.setRGB(red, green, blue);
    return color;
}
