// Hexadecimal text form of handles.
#include "db/OdDbHandle.h"

#include "base/OdNumberText.h"

OdString OdDbHandle::ascii() const
{
    char buffer[OdNumberText::kMaxChars];
    const char* end = OdNumberText::formatHex(buffer, m_value);
    return OdString::fromUtf8(std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
}

bool OdDbHandle::fromAscii(const OdString& text, OdDbHandle& handle)
{
    const std::string utf8 = text.toUtf8();
    OdUInt64 value = 0;
    // The whole text is the handle: no spaces around it.
    if (OdNumberText::trim(utf8).size() != utf8.size() || !OdNumberText::parseHex(utf8, value))
        return false;
    handle = OdDbHandle(value);
    return true;
}
