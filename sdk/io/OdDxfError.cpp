// The error thrown for DXF text that cannot be read.
#include "io/OdDxfError.h"

#include "base/OdNumberText.h"

OdDxfError::OdDxfError(OdResult code, OdUInt32 line, const std::string& message)
    : OdError(code), m_line(line), m_text("line " + OdNumberText::intToText(line) + ": " + message)
{
}
