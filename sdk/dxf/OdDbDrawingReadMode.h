// How drawing file readers treat a file that ends before its end: refused, or read as far as it
// goes.
#pragma once

/// How a drawing file reader treats a file cut short (no EOF record, a section without ENDSEC, a
/// last group code without its value).
enum class OdDbDrawingReadMode
{
    kStrict, ///< the file is refused with a fatal message naming the line where it ends
    kRecover ///< what is there is read; the end is reported as repaired
};
