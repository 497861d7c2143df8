// Locale-independent number formatting and parsing for file formats.
#include "base/OdNumberText.h"

#include <cmath>

namespace
{
// Upper-case digits indexed by nibble value, used by both hex formatters.
const char kHexDigits[] = "0123456789ABCDEF";

// Only space and tab count as blank, so trim keeps newlines and they make the parses fail.
bool isBlank(char ch)
{
    return ch == ' ' || ch == '\t';
}

int hexDigitValue(char ch)
{
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    return -1;
}
} // namespace

char* OdNumberText::formatDouble(char* first, double value)
{
    char* last = first + kMaxChars;
    char* end = std::to_chars(first, last, value).ptr;
    // Infinities and NaN keep their "inf"/"nan" form; a finite value with no '.' or 'e', such as 3
    // written "3", gets ".0" and reads "3.0", while "1e+300" stays as it is.
    if (std::isfinite(value))
    {
        bool looksIntegral = true;
        for (const char* p = first; p != end; ++p)
            if (*p == '.' || *p == 'e')
                looksIntegral = false;
        if (looksIntegral)
        {
            *end++ = '.';
            *end++ = '0';
        }
    }
    return end;
}

char* OdNumberText::formatInt(char* first, OdInt64 value)
{
    return std::to_chars(first, first + kMaxChars, value).ptr;
}

char* OdNumberText::formatUInt(char* first, OdUInt64 value)
{
    return std::to_chars(first, first + kMaxChars, value).ptr;
}

char* OdNumberText::formatHex(char* first, OdUInt64 value)
{
    char reversed[16];
    int count = 0;
    // Digits come out least significant first and are then copied back in reverse: 0x1F yields
    // "F1", then "1F". The do-while writes "0" for zero, and 16 slots hold any 64-bit value.
    do
    {
        reversed[count++] = kHexDigits[value & 0xF];
        value >>= 4;
    } while (value != 0);
    while (count > 0)
        *first++ = reversed[--count];
    return first;
}

char* OdNumberText::formatHexBytes(char* first, const OdUInt8* data, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i)
    {
        *first++ = kHexDigits[data[i] >> 4];
        *first++ = kHexDigits[data[i] & 0xF];
    }
    return first;
}

void OdNumberText::appendDouble(std::string& out, double value)
{
    char buffer[kMaxChars];
    out.append(buffer, static_cast<std::size_t>(formatDouble(buffer, value) - buffer));
}

std::string OdNumberText::doubleToText(double value)
{
    std::string text;
    appendDouble(text, value);
    return text;
}

std::string OdNumberText::intToText(OdInt64 value)
{
    char buffer[kMaxChars];
    return std::string(buffer, static_cast<std::size_t>(formatInt(buffer, value) - buffer));
}

bool OdNumberText::parseDouble(std::string_view text, double& value)
{
    text = trim(text);
    // std::from_chars takes no leading '+', so a single one is dropped here; "+-1" keeps its '+'
    // and fails.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-')
        text.remove_prefix(1);
    double parsed = 0.0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // The whole trimmed text must be consumed: "1.5mm" stops at 'm' and fails.
    if (text.empty() || result.ptr != text.data() + text.size())
        return false;
    if (result.ec == std::errc::result_out_of_range)
    {
        // Too small to hold reads as zero of its sign (as a C library would); too large fails.
        const bool negativeExponent =
            text.find("e-") != std::string_view::npos || text.find("E-") != std::string_view::npos;
        // "1e-400" answers 0.0 and "-1e-400" answers -0.0; "1e400" has no negative exponent and
        // fails.
        if (!negativeExponent)
            return false;
        parsed = text.front() == '-' ? -0.0 : 0.0;
    }
    else if (result.ec != std::errc())
        return false;
    // value is assigned only on success, as in the other parsers here.
    value = parsed;
    return true;
}

bool OdNumberText::parseHex(std::string_view text, OdUInt64& value)
{
    text = trim(text);
    // More than 16 digits cannot fit 64 bits; a "0x" prefix fails because parsing stops at the
    // 'x'.
    if (text.empty() || text.size() > 16)
        return false;
    OdUInt64 parsed = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), parsed, 16);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size())
        return false;
    value = parsed;
    return true;
}

bool OdNumberText::parseHexBytes(std::string_view text, OdBinaryData& bytes)
{
    text = trim(text);
    // An odd digit count fails; an empty text succeeds with no bytes.
    if (text.size() % 2 != 0)
        return false;
    // Bytes go to a separate array so that a bad digit leaves the caller's bytes unchanged.
    OdBinaryData parsed;
    parsed.resize(static_cast<OdBinaryData::size_type>(text.size() / 2));
    OdUInt8* out = parsed.asArrayPtr();
    for (std::size_t i = 0; i < text.size(); i += 2)
    {
        const int high = hexDigitValue(text[i]);
        const int low = hexDigitValue(text[i + 1]);
        if (high < 0 || low < 0)
            return false;
        *out++ = static_cast<OdUInt8>(high << 4 | low);
    }
    bytes = parsed;
    return true;
}

std::string_view OdNumberText::trim(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}
