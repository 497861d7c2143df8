// Conversion of the host's text type to and from Qt's UTF-16 strings.
#include "CFxString.h"

#include <QString>
#include <QVector>

static_assert(sizeof(wchar_t) == sizeof(uint), "code points are held as UTF-32");

CFxString::CFxString(const QString& text)
{
    const QVector<uint> codePoints = text.toUcs4();
    m_text.reserve(static_cast<std::size_t>(codePoints.size()));
    for (uint cp : codePoints)
        m_text.push_back(static_cast<wchar_t>(cp));
}

CFxString CFxString::FromQString(const QString& text)
{
    return CFxString(text);
}

QString CFxString::ToQString() const
{
    // Values that are no Unicode scalar value have no UTF-16 form; they become U+FFFD as in OdString.
    std::u32string codePoints;
    codePoints.reserve(m_text.size());
    for (wchar_t ch : m_text)
    {
        const char32_t cp = static_cast<char32_t>(ch);
        codePoints.push_back(cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) ? char32_t(0xFFFD) : cp);
    }
    return QString::fromUcs4(codePoints.data(), static_cast<int>(codePoints.size()));
}
