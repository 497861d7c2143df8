// Caret pairs of DXF texts, decoded and encoded.
#include "io/OdDxfTextValue.h"

#include <algorithm>

namespace
{
// Control characters below 0x20 and the caret are the only bytes written as caret pairs; bytes
// above 0x7F pass through as UTF-8.
bool needsEscape(unsigned char ch)
{
    return ch < 0x20 || ch == '^';
}

// Plain ASCII without carets: such a value is its own text, character for character.
bool isPlain(std::string_view value)
{
    return std::none_of(value.begin(), value.end(),
                        [](char ch)
                        {
                            const unsigned char byte = static_cast<unsigned char>(ch);
                            return byte >= 0x80 || byte == '^';
                        });
}
} // namespace

std::string OdDxfTextValue::decode(std::string_view value)
{
    const std::size_t caret = value.find('^');
    // With no caret there is nothing to decode, so the value is copied whole.
    if (caret == std::string_view::npos)
        return std::string(value);
    std::string out(value.substr(0, caret));
    for (std::size_t i = caret; i < value.size(); ++i)
    {
        const char ch = value[i];
        // A caret in the last position sees '\0' as the following character and is kept as a
        // caret.
        const char following = i + 1 < value.size() ? value[i + 1] : '\0';
        if (ch == '^' && following == ' ')
        {
            out.push_back('^');
            ++i;
        }
        else if (ch == '^' && following >= '@' && following <= '_')
        {
            // '@' through '_' minus 64 gives 0x00 through 0x1F: "^J" becomes a line feed and "^@"
            // a zero byte.
            out.push_back(static_cast<char>(following - 64));
            ++i;
        }
        else
            out.push_back(ch);
    }
    return out;
}

OdString OdDxfTextValue::toString(std::string_view value)
{
    if (isPlain(value))
        return OdString(std::wstring(value.begin(), value.end()));
    return OdString::fromUtf8(decode(value));
}

bool OdDxfTextValue::equals(std::string_view value, const OdString& text)
{
    // Subclass markers and names are plain ASCII: compared without building a text.
    const std::wstring& wide = text.str();
    if (isPlain(value))
        return std::equal(value.begin(), value.end(), wide.begin(), wide.end(),
                          [](char a, wchar_t b) { return static_cast<wchar_t>(a) == b; });
    return toString(value) == text;
}

void OdDxfTextValue::appendEncoded(std::string& out, std::string_view utf8)
{
    const auto plainEnd = std::find_if(utf8.begin(), utf8.end(),
                                       [](char ch) { return needsEscape(static_cast<unsigned char>(ch)); });
    // The prefix before the first byte that needs escaping is appended in one call.
    out.append(utf8.data(), static_cast<std::size_t>(plainEnd - utf8.begin()));
    for (auto it = plainEnd; it != utf8.end(); ++it)
    {
        const unsigned char ch = static_cast<unsigned char>(*it);
        if (!needsEscape(ch))
            out.push_back(static_cast<char>(ch));
        else if (ch == '^')
            out.append("^ ", 2);
        else
        {
            out.push_back('^');
            out.push_back(static_cast<char>(ch + 64));
        }
    }
}

void OdDxfTextValue::appendEncoded(std::string& out, const OdString& text)
{
    // Most texts are plain ASCII: those characters are copied directly, the rest converted.
    const std::wstring& wide = text.str();
    std::size_t plain = 0;
    // The >= 0 test keeps negative wchar_t values out of the direct copy; they, and everything
    // from 0x80 up, go through the UTF-8 path instead.
    while (plain < wide.size() && wide[plain] >= 0 && wide[plain] < 0x80 &&
           !needsEscape(static_cast<unsigned char>(wide[plain])))
        ++plain;
    const std::size_t start = out.size();
    out.resize(start + plain);
    for (std::size_t i = 0; i < plain; ++i)
        out[start + i] = static_cast<char>(wide[i]);
    if (plain < wide.size())
        appendEncoded(out, OdString(std::wstring_view(wide).substr(plain)).toUtf8());
}
