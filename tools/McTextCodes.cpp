// Control codes of drawing texts.
#include "McTextCodes.h"

#include <cwctype>

namespace
{
// Only the ASCII digits 0 to 9.
bool isDigit(wchar_t ch)
{
    return ch >= L'0' && ch <= L'9';
}

// What the code at text[at] (after "%%") stands for; consumed is how many characters it takes.
// 0 for a toggle that shows nothing; -1 for no code.
int codeAt(const std::wstring& text, std::size_t at, std::size_t& consumed)
{
    // "%%" at the very end of a text has no code after it, so it stays as typed.
    if (at >= text.size())
        return -1;
    consumed = 1;
    switch (std::towlower(static_cast<wint_t>(text[at])))
    {
    case L'd': return 0x00B0;
    case L'p': return 0x00B1;
    case L'c': return 0x2300;
    case L'%': return L'%';
    case L'u':
    case L'o':
    case L'k': return 0;
    default: break;
    }
    // "%%065" gives 65 with three characters consumed. "%%000" gives -1, so the text stays
    // literal.
    if (at + 3 <= text.size() && isDigit(text[at]) && isDigit(text[at + 1]) && isDigit(text[at + 2]))
    {
        consumed = 3;
        const int code = (text[at] - L'0') * 100 + (text[at + 1] - L'0') * 10 + (text[at + 2] - L'0');
        return code > 0 ? code : -1;
    }
    return -1;
}
} // namespace

// The length is checked before each character, so cut is set only when characters remain.
QString McTextCodes::shown(const OdString& message, bool& cut)
{
    const std::wstring& text = message.str();
    QString result;
    cut = false;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (result.size() >= kMaxDrawnCharacters)
        {
            cut = true;
            break;
        }
        std::size_t consumed = 0;
        // A code is looked for only where two '%' signs start at i. The code itself begins at i +
        // 2.
        const int code = text[i] == L'%' && i + 1 < text.size() && text[i + 1] == L'%' ? codeAt(text, i + 2, consumed) : -1;
        if (code < 0)
        {
            // Each wide character is passed on as one UCS-4 code point.
            result += QString::fromUcs4(reinterpret_cast<const char32_t*>(&text[i]), 1);
            continue;
        }
        if (code > 0)
            result += QChar(code);
        // The loop's ++i steps over the first '%'; this steps over the second and the code. For
        // "%%d" at 0, i becomes 2, then 3.
        i += 1 + consumed;
    }
    return result;
}
