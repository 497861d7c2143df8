// Formatting drawing file messages.
#include "dxf/OdDbDrawingMessage.h"

#include <string>

OdString OdDbDrawingMessage::format(const OdString& fileName) const
{
    OdString out = fileName;
    if (line != 0)
        out += (fileName.isEmpty() ? L"line " : L":") + OdString(std::to_wstring(line));
    if (!out.isEmpty())
        out += L": ";
    return out + text;
}
