// The error thrown for DXF text that cannot be read, naming the line where it went wrong.
#pragma once

#include "base/OdError.h"
#include "base/OdTypes.h"

#include <string>

/// An OdError (eInvalidData, eEndOfFile or eBadDxfSequence) with the line number of the DXF text
/// it concerns and a message saying what was found there.
class OdDxfError : public OdError
{
public:
    OdDxfError(OdResult code, OdUInt32 line, const std::string& message);

    /// The 1-based line of the text; 0 when no line applies.
    OdUInt32 line() const { return m_line; }
    /// "line 12: group code 'x1' is not a number".
    const char* what() const noexcept override { return m_text.c_str(); }

private:
    OdUInt32 m_line;
    std::string m_text;
};
