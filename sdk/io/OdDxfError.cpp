// The error thrown for DXF text that cannot be read.
#include "io/OdDxfError.h"

#include "base/OdNumberText.h"

namespace
{
constexpr std::size_t kShownChars = 40;
} // namespace

// The full text is built once here, so what() can hand out a pointer that stays valid as long as
// the error lives.
OdDxfError::OdDxfError(OdResult code, OdUInt32 line, std::string message)
    : OdError(code), m_line(line), m_message(std::move(message)),
      m_text("line " + OdNumberText::intToText(line) + ": " + m_message)
{
}

std::string OdDxfError::shown(std::string_view text)
{
    std::string out(text.substr(0, kShownChars));
    for (char& ch : out)
        if (static_cast<unsigned char>(ch) < 0x20)
            ch = '?';
    // A text of 45 characters gives its first 40 characters followed by "...".
    return text.size() > kShownChars ? out + "..." : out;
}
