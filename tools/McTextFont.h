// The font mcell draws drawing texts with, and the measures that place them: font pixels to text
// space (one unit the cap height) and the box a string takes.
#pragma once

#include <QFont>
#include <QRectF>
#include <QString>
#include <QTransform>

/// A sans-serif font at a large pixel size (exact measures), scaled to each text's height. Needs a
/// QGuiApplication.
class McTextFont
{
public:
    McTextFont();

    const QFont& font() const { return m_font; }
    /// Font pixels (y down, baseline at y 0) to text space (y up, one unit the cap height).
    QTransform fontToGlyph() const;
    /// The box text takes in text space: from the start of the baseline to its advance, from the
    /// descent to the ascent.
    QRectF glyphBox(const QString& text) const;

private:
    QFont m_font;
    double m_capHeight = 1.0;
    double m_ascent = 1.0;
    double m_descent = 0.0;
};
