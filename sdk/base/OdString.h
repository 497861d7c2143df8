// Wide-character text with UTF-8 conversion; the text type of every SDK interface.
#pragma once

#include <functional>
#include <string>
#include <string_view>

/// Wide text (UTF-32 on this platform). Comparison with == is exact and case-sensitive.
class OdString
{
public:
    static const OdString kEmpty;

    OdString() = default;
    OdString(const wchar_t* text) : m_text(text ? text : L"") {}
    OdString(const wchar_t* text, std::size_t length) : m_text(text, length) {}
    OdString(std::wstring text) : m_text(std::move(text)) {}
    OdString(std::wstring_view text) : m_text(text) {}
    /// From UTF-8 text; invalid sequences become U+FFFD.
    OdString(const char* utf8);
    OdString(std::size_t count, wchar_t ch) : m_text(count, ch) {}

    static OdString fromUtf8(std::string_view utf8);
    /// UTF-8 form of the text; unpaired surrogates and invalid code points become U+FFFD.
    std::string toUtf8() const;

    const wchar_t* c_str() const { return m_text.c_str(); }
    operator const wchar_t*() const { return m_text.c_str(); }
    const std::wstring& str() const { return m_text; }
    std::wstring_view view() const { return m_text; }

    int getLength() const { return static_cast<int>(m_text.size()); }
    int length() const { return getLength(); }
    bool isEmpty() const { return m_text.empty(); }
    void empty() { m_text.clear(); }
    wchar_t getAt(int index) const;
    wchar_t operator[](int index) const { return getAt(index); }
    void setAt(int index, wchar_t ch);

    /// Exact comparison: negative, zero or positive like wcscmp.
    int compare(const OdString& other) const { return m_text.compare(other.m_text); }
    /// Comparison with case ignored, independent of the process locale.
    int iCompare(const OdString& other) const;
    /// The text folded as iCompare folds it: two strings compare equal with case ignored exactly
    /// when their keys are equal (for hashed look-ups by name).
    std::wstring comparisonKey() const;

    OdString& operator+=(const OdString& other)
    {
        m_text += other.m_text;
        return *this;
    }
    OdString& operator+=(wchar_t ch)
    {
        m_text += ch;
        return *this;
    }

    OdString left(int count) const;
    OdString right(int count) const;
    OdString mid(int start, int count = -1) const;
    /// Index of the first occurrence at or after start, or -1.
    int find(const OdString& what, int start = 0) const;
    int find(wchar_t ch, int start = 0) const;
    int reverseFind(wchar_t ch) const;
    /// Replaces every occurrence and answers how many were replaced.
    int replace(const OdString& what, const OdString& with);
    OdString& makeUpper();
    OdString& makeLower();
    OdString& trimLeft();
    OdString& trimRight();

    friend bool operator==(const OdString& a, const OdString& b) { return a.m_text == b.m_text; }
    friend bool operator!=(const OdString& a, const OdString& b) { return a.m_text != b.m_text; }
    friend bool operator<(const OdString& a, const OdString& b) { return a.m_text < b.m_text; }
    friend bool operator==(const OdString& a, const wchar_t* b) { return a.m_text == (b ? b : L""); }
    friend bool operator!=(const OdString& a, const wchar_t* b) { return !(a == b); }
    friend bool operator==(const wchar_t* a, const OdString& b) { return b == a; }
    friend bool operator!=(const wchar_t* a, const OdString& b) { return !(b == a); }
    friend OdString operator+(OdString a, const OdString& b) { return a += b; }
    friend OdString operator+(OdString a, const wchar_t* b) { return a += OdString(b); }
    friend OdString operator+(const wchar_t* a, const OdString& b) { return OdString(a) += b; }

private:
    std::wstring m_text;
};

/// Case folding used by iCompare and makeLower: simple one-to-one folding for Latin (Basic, Latin-1,
/// Extended-A), Greek and Cyrillic letters, the same whatever the process locale (no Turkic rules).
wchar_t odFoldCase(wchar_t ch);

namespace std
{
template <> struct hash<OdString>
{
    std::size_t operator()(const OdString& s) const noexcept { return std::hash<std::wstring>()(s.str()); }
};
} // namespace std
