// The host's text type: a plain value type at the host's interfaces, converting without loss to
// the SDK's OdString and to Qt's QString.
#pragma once

#include "base/OdString.h"

#include <functional>
#include <string>

class QString;

/// Unicode text held as code points (UTF-32), so conversions to OdString are exact and to and from
/// QString (UTF-16) keep every code point, astral ones included. Comparison is exact and case
/// sensitive; ordering is by code point, which makes CFxString usable as a std::map key.
class CFxString
{
public:
    CFxString() = default;
    CFxString(const OdString& text) : m_text(text.str()) {}
    CFxString(const wchar_t* text) : m_text(text ? text : L"") {}
    CFxString(std::wstring text) : m_text(std::move(text)) {}
    /// From UTF-8 text; invalid sequences become U+FFFD.
    CFxString(const char* utf8) : CFxString(OdString(utf8)) {}
    /// From UTF-16 text; surrogate pairs become one code point, unpaired surrogates U+FFFD.
    CFxString(const QString& text);

    /// The text as an OdString (exact).
    OdString ToOdString() const { return OdString(m_text); }
    operator OdString() const { return ToOdString(); }
    /// The text as a QString (astral code points become surrogate pairs).
    QString ToQString() const;
    static CFxString FromQString(const QString& text);
    std::string ToUtf8() const { return ToOdString().toUtf8(); }

    const wchar_t* c_str() const { return m_text.c_str(); }
    const std::wstring& str() const { return m_text; }
    /// Number of code points.
    int GetLength() const { return static_cast<int>(m_text.size()); }
    bool IsEmpty() const { return m_text.empty(); }
    void Empty() { m_text.clear(); }

    CFxString& operator+=(const CFxString& other)
    {
        m_text += other.m_text;
        return *this;
    }
    friend CFxString operator+(CFxString a, const CFxString& b) { return a += b; }
    // Mixed concatenation answers the type of the left operand.
    friend CFxString operator+(CFxString a, const OdString& b) { return a += CFxString(b); }
    friend OdString operator+(OdString a, const CFxString& b) { return a += b.ToOdString(); }

    friend bool operator==(const CFxString& a, const CFxString& b) { return a.m_text == b.m_text; }
    friend bool operator!=(const CFxString& a, const CFxString& b) { return a.m_text != b.m_text; }
    friend bool operator<(const CFxString& a, const CFxString& b) { return a.m_text < b.m_text; }
    friend bool operator>(const CFxString& a, const CFxString& b) { return b < a; }
    friend bool operator<=(const CFxString& a, const CFxString& b) { return !(b < a); }
    friend bool operator>=(const CFxString& a, const CFxString& b) { return !(a < b); }
    // Mixed comparisons: both types convert into each other, so these settle which one is meant.
    friend bool operator==(const CFxString& a, const OdString& b) { return a.m_text == b.str(); }
    friend bool operator==(const OdString& a, const CFxString& b) { return b == a; }
    friend bool operator!=(const CFxString& a, const OdString& b) { return !(a == b); }
    friend bool operator!=(const OdString& a, const CFxString& b) { return !(b == a); }
    friend bool operator==(const CFxString& a, const wchar_t* b) { return a == CFxString(b); }
    friend bool operator!=(const CFxString& a, const wchar_t* b) { return !(a == b); }
    friend bool operator==(const CFxString& a, const char* utf8) { return a == CFxString(utf8); }
    friend bool operator!=(const CFxString& a, const char* utf8) { return !(a == utf8); }

private:
    std::wstring m_text;
};

namespace std
{
template <> struct hash<CFxString>
{
    std::size_t operator()(const CFxString& s) const noexcept { return std::hash<std::wstring>()(s.str()); }
};
} // namespace std
