// UTF-8 conversion, locale-independent case handling and the small text operations of OdString.
#include "base/OdString.h"

#include "base/OdError.h"

#include <algorithm>

// The shared empty text; OdSharedName interns it for its default value.
const OdString OdString::kEmpty;

namespace
{
// U+FFFD, the Unicode replacement character, stands for each undecodable sequence and each value
// that UTF-8 cannot encode.
constexpr char32_t kReplacement = 0xFFFD;

// Latin Extended-A pairs letters as (upper, lower); the parity of the upper form changes between
// ranges. Answers the parity (0 even, 1 odd) of upper forms for ch's range, or -1 outside a paired range.
int latinExtendedUpperParity(wchar_t ch)
{
    // U+0130 and U+0131 (dotted and dotless I) fold only under Turkic rules, which are locale rules.
    if (ch == 0x130 || ch == 0x131)
        return -1;
    // Example: U+0100 lies in an even range and is even, so it is an upper form folding to U+0101;
    // U+0139 lies in an odd range and is odd, folding to U+013A.
    if ((ch >= 0x100 && ch <= 0x137) || (ch >= 0x14A && ch <= 0x177))
        return 0;
    if ((ch >= 0x139 && ch <= 0x148) || (ch >= 0x179 && ch <= 0x17E))
        return 1;
    return -1;
}

bool isSpace(wchar_t ch)
{
    // The six ASCII white-space characters only; other Unicode spaces are kept by the trims.
    return ch == L' ' || ch == L'\t' || ch == L'\n' || ch == L'\r' || ch == L'\f' || ch == L'\v';
}

// Folding for comparison: final sigma compares like sigma, though lower-casing keeps it.
wchar_t comparisonFold(wchar_t ch)
{
    return ch == 0x3C2 ? 0x3C3 : odFoldCase(ch);
}

wchar_t upperOf(wchar_t ch)
{
    // Only letters whose lower form folds one-to-one have an upper form here.
    if (ch >= L'a' && ch <= L'z')
        return ch - 32;
    // 0xF7 is skipped as 0xD7 is in odFoldCase, so the pairs stay one-to-one; 0xDF lies below the
    // range and stays as it is.
    if ((ch >= 0xE0 && ch <= 0xFE && ch != 0xF7))
        return ch - 32;
    if (ch >= 0x3B1 && ch <= 0x3C9 && ch != 0x3C2)
        return ch - 32;
    if (ch >= 0x430 && ch <= 0x44F)
        return ch - 32;
    if (ch >= 0x450 && ch <= 0x45F)
        return ch - 80;
    if (ch == 0xFF)
        return 0x178;
    // Lower forms sit at the opposite parity of their range: U+0101 in an even range is odd, so it
    // maps to U+0100.
    if (latinExtendedUpperParity(ch) == ((ch & 1) ^ 1))
        return ch - 1;
    return ch;
}
} // namespace

wchar_t odFoldCase(wchar_t ch)
{
    // Fixed ranges stand in for the process locale, so the result never depends on it; characters
    // outside the listed ranges come back unchanged.
    if (ch >= L'A' && ch <= L'Z')
        return ch + 32;
    if (ch >= 0xC0 && ch <= 0xDE && ch != 0xD7)
        return ch + 32;
    if (ch >= 0x391 && ch <= 0x3A9 && ch != 0x3A2)
        return ch + 32;
    if (ch >= 0x410 && ch <= 0x42F)
        return ch + 32;
    // Cyrillic U+0400 to U+040F fold 80 up, to U+0450 to U+045F, not 32 like the main block.
    if (ch >= 0x400 && ch <= 0x40F)
        return ch + 80;
    if (ch == 0x178)
        return 0xFF;
    if (latinExtendedUpperParity(ch) == static_cast<int>(ch & 1))
        return ch + 1;
    return ch;
}

OdString::OdString(const char* utf8) : OdString(fromUtf8(utf8 ? std::string_view(utf8) : std::string_view()))
{
}

OdString OdString::fromUtf8(std::string_view utf8)
{
    std::wstring out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    const std::size_t n = utf8.size();
    while (i < n)
    {
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        int extra = 0;
        char32_t cp = 0;
        char32_t minimum = 0;
        if (lead < 0x80)
        {
            out.push_back(static_cast<wchar_t>(lead));
            ++i;
            continue;
        }
        // The lead byte gives the number of continuation bytes, its payload bits and the smallest
        // code point that length may encode, which lets overlong forms be rejected.
        if ((lead & 0xE0) == 0xC0)
            extra = 1, cp = lead & 0x1F, minimum = 0x80;
        else if ((lead & 0xF0) == 0xE0)
            extra = 2, cp = lead & 0x0F, minimum = 0x800;
        else if ((lead & 0xF8) == 0xF0)
            extra = 3, cp = lead & 0x07, minimum = 0x10000;
        else
        {
            // A stray continuation byte or a lead byte of 0xF8 or above becomes one U+FFFD and
            // consumes one byte.
            out.push_back(static_cast<wchar_t>(kReplacement));
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        bool valid = true;
        for (int k = 0; k < extra; ++k, ++j)
        {
            if (j >= n || (static_cast<unsigned char>(utf8[j]) & 0xC0) != 0x80)
            {
                valid = false;
                break;
            }
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[j]) & 0x3F);
        }
        // Overlong forms, values above U+10FFFF and surrogates are rejected; for example C0 80
        // decodes to 0, below the minimum 0x80.
        if (!valid || cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        {
            out.push_back(static_cast<wchar_t>(kReplacement));
            // A well-formed but rejected sequence is consumed whole; a broken one stops before the
            // byte that broke it, so E2 82 41 yields U+FFFD and then 'A'.
            i = valid ? j : std::max(j, i + 1);
            continue;
        }
        out.push_back(static_cast<wchar_t>(cp));
        i = j;
    }
    return OdString(std::move(out));
}

std::string OdString::toUtf8() const
{
    std::string out;
    out.reserve(m_text.size());
    for (wchar_t wc : m_text)
    {
        char32_t cp = static_cast<char32_t>(wc);
        // Values UTF-8 cannot encode, surrogates included, are written as U+FFFD (EF BF BD).
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            cp = kReplacement;
        if (cp < 0x80)
            out.push_back(static_cast<char>(cp));
        else if (cp < 0x800)
        {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
        else if (cp < 0x10000)
        {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
        else
        {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

wchar_t OdString::getAt(int index) const
{
    if (index < 0 || index >= getLength())
        throw OdError_InvalidIndex();
    return m_text[static_cast<std::size_t>(index)];
}

void OdString::setAt(int index, wchar_t ch)
{
    if (index < 0 || index >= getLength())
        throw OdError_InvalidIndex();
    m_text[static_cast<std::size_t>(index)] = ch;
}

int OdString::iCompare(const OdString& other) const
{
    // Compares folded code units over the common length, then the shorter text sorts first: "ab"
    // equals "AB", and "a" sorts before "AB".
    const std::size_t n = std::min(m_text.size(), other.m_text.size());
    for (std::size_t i = 0; i < n; ++i)
    {
        const wchar_t a = comparisonFold(m_text[i]);
        const wchar_t b = comparisonFold(other.m_text[i]);
        if (a != b)
            return a < b ? -1 : 1;
    }
    if (m_text.size() == other.m_text.size())
        return 0;
    return m_text.size() < other.m_text.size() ? -1 : 1;
}

std::wstring OdString::comparisonKey() const
{
    // Folded the same way as in iCompare, so two texts compare equal exactly when their keys are
    // equal.
    std::wstring key(m_text);
    for (wchar_t& ch : key)
        ch = comparisonFold(ch);
    return key;
}

OdString OdString::left(int count) const
{
    // Counts are clamped: left(-1) is empty and left(100) on a 5-character text answers all 5.
    count = std::clamp(count, 0, getLength());
    return OdString(m_text.substr(0, static_cast<std::size_t>(count)));
}

OdString OdString::right(int count) const
{
    count = std::clamp(count, 0, getLength());
    return OdString(m_text.substr(m_text.size() - static_cast<std::size_t>(count)));
}

OdString OdString::mid(int start, int count) const
{
    start = std::clamp(start, 0, getLength());
    const int available = getLength() - start;
    // A negative or too large count takes the rest: mid(2, -1) on "abcde" answers "cde".
    if (count < 0 || count > available)
        count = available;
    return OdString(m_text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(count)));
}

int OdString::find(const OdString& what, int start) const
{
    // start may equal the length, where only an empty what is found.
    if (start < 0 || start > getLength())
        return -1;
    const std::size_t pos = m_text.find(what.m_text, static_cast<std::size_t>(start));
    return pos == std::wstring::npos ? -1 : static_cast<int>(pos);
}

int OdString::find(wchar_t ch, int start) const
{
    if (start < 0 || start > getLength())
        return -1;
    const std::size_t pos = m_text.find(ch, static_cast<std::size_t>(start));
    return pos == std::wstring::npos ? -1 : static_cast<int>(pos);
}

int OdString::reverseFind(wchar_t ch) const
{
    const std::size_t pos = m_text.rfind(ch);
    return pos == std::wstring::npos ? -1 : static_cast<int>(pos);
}

int OdString::replace(const OdString& what, const OdString& with)
{
    // An empty what would match at every position without advancing, so nothing is replaced.
    if (what.isEmpty())
        return 0;
    int count = 0;
    std::size_t pos = 0;
    while ((pos = m_text.find(what.m_text, pos)) != std::wstring::npos)
    {
        m_text.replace(pos, what.m_text.size(), with.m_text);
        // Skipping past the inserted text keeps it from being searched again: replacing "a" with
        // "aa" in "aa" answers 2 and leaves "aaaa".
        pos += with.m_text.size();
        ++count;
    }
    return count;
}

OdString& OdString::makeUpper()
{
    // Letters without a one-to-one upper form, such as final sigma and 0xDF, are kept.
    for (wchar_t& ch : m_text)
        ch = upperOf(ch);
    return *this;
}

OdString& OdString::makeLower()
{
    for (wchar_t& ch : m_text)
        ch = odFoldCase(ch);
    return *this;
}

OdString& OdString::trimLeft()
{
    std::size_t i = 0;
    while (i < m_text.size() && isSpace(m_text[i]))
        ++i;
    m_text.erase(0, i);
    return *this;
}

OdString& OdString::trimRight()
{
    std::size_t n = m_text.size();
    // Counts trailing white space from the end, then erases it in one call.
    while (n > 0 && isSpace(m_text[n - 1]))
        --n;
    m_text.erase(n);
    return *this;
}
