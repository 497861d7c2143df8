// Hexadecimal text form of handles.
#include "db/OdDbHandle.h"

#include <charconv>
#include <string>

OdString OdDbHandle::ascii() const
{
    char buffer[20];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, m_value, 16);
    std::string text(buffer, result.ptr);
    for (char& c : text)
        if (c >= 'a' && c <= 'f')
            c = static_cast<char>(c - 'a' + 'A');
    return OdString::fromUtf8(text);
}

bool OdDbHandle::fromAscii(const OdString& text, OdDbHandle& handle)
{
    const std::string utf8 = text.toUtf8();
    if (utf8.empty() || utf8.size() > 16)
        return false;
    OdUInt64 value = 0;
    auto result = std::from_chars(utf8.data(), utf8.data() + utf8.size(), value, 16);
    if (result.ec != std::errc() || result.ptr != utf8.data() + utf8.size())
        return false;
    handle = OdDbHandle(value);
    return true;
}
