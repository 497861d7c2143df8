// Text values of DXF items: UTF-8 with control characters and carets written as caret pairs, so
// that every value stays on its one line. Both directions live here.
#pragma once

#include "base/OdString.h"

#include <string>
#include <string_view>

/// The caret form of DXF texts. A control character (below 0x20) is written as '^' and the
/// character 64 above it ("^J" for a line feed, "^@" for a zero byte), a caret as "^ ". Reading
/// turns those pairs back; a caret before anything else stays as it is. Other characters travel as
/// UTF-8; bytes that are not UTF-8 read as replacement characters.
class OdDxfTextValue
{
public:
    /// The text of a value line.
    static OdString toString(std::string_view value);
    /// The UTF-8 bytes of a value line, caret pairs decoded.
    static std::string decode(std::string_view value);
    /// Whether a value line holds text (the same characters; no case folding).
    static bool equals(std::string_view value, const OdString& text);

    /// Appends text (UTF-8) in its caret form.
    static void appendEncoded(std::string& out, std::string_view utf8);
    static void appendEncoded(std::string& out, const OdString& text);
};
