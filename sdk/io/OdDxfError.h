// The error thrown for DXF text that cannot be read: the line where it went wrong and what was
// found there, kept apart.
#pragma once

#include "base/OdError.h"
#include "base/OdTypes.h"

#include <string>
#include <string_view>

/// An OdError (eInvalidData, eEndOfFile or eBadDxfSequence) with the line of the DXF text it
/// concerns and a message saying what was found there.
class OdDxfError : public OdError
{
public:
    OdDxfError(OdResult code, OdUInt32 line, std::string message);

    /// The 1-based line of the text; 0 when no line applies.
    OdUInt32 line() const { return m_line; }
    /// What was found, without the line: "group code 'x1' is not an integer".
    const std::string& message() const { return m_message; }
    /// The line and the message, for logs: "line 12: group code 'x1' is not an integer".
    const char* what() const noexcept override { return m_text.c_str(); }

    /// A piece of the text as messages quote it: at most 40 characters ("..." after a longer one),
    /// control characters as '?'.
    static std::string shown(std::string_view text);

private:
    OdUInt32 m_line;
    std::string m_message;
    std::string m_text;
};
