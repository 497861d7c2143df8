// Font and text measures for drawing texts.
#include "McTextFont.h"

#include <QFontMetricsF>

namespace
{
// Large enough that hinting and rounding of the metrics do not show when scaled down.
constexpr int kPixelSize = 100;
} // namespace

McTextFont::McTextFont() : m_font(QStringLiteral("DejaVu Sans"))
{
    m_font.setStyleHint(QFont::SansSerif);
    m_font.setPixelSize(kPixelSize);
    m_font.setHintingPreference(QFont::PreferNoHinting);
    const QFontMetricsF metrics(m_font);
    m_capHeight = metrics.capHeight() > 0 ? metrics.capHeight() : 0.7 * kPixelSize;
    m_ascent = metrics.ascent();
    m_descent = metrics.descent();
}

QTransform McTextFont::fontToGlyph() const
{
    return QTransform::fromScale(1.0 / m_capHeight, -1.0 / m_capHeight);
}

QRectF McTextFont::glyphBox(const QString& text) const
{
    const double advance = QFontMetricsF(m_font).horizontalAdvance(text);
    return QRectF(0.0, -m_descent / m_capHeight, advance / m_capHeight, (m_ascent + m_descent) / m_capHeight);
}
