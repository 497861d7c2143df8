// A note about a drawing file being read or written: what was not kept, repaired or refused, and
// where in the file.
#pragma once

#include "base/OdString.h"
#include "base/OdTypes.h"

#include <vector>

/// One message of a drawing file reader or writer. Line numbers are 1-based lines of DXF text; 0
/// when no line applies (binary files, whole-file notes).
struct OdDbDrawingMessage
{
    OdUInt32 line = 0;
    OdString text;

    /// "FILE:LINE: TEXT" ("FILE: TEXT" without line; the text alone without file name).
    OdString format(const OdString& fileName) const;
};

using OdDbDrawingMessages = std::vector<OdDbDrawingMessage>;
