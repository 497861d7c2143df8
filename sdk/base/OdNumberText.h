// Numbers as text for file formats: independent of the process locale, exact for reals.
#pragma once

#include "base/OdBinaryData.h"
#include "base/OdTypes.h"

#include <charconv>
#include <string>
#include <string_view>
#include <type_traits>

/// Number <-> text conversions for file formats and anything else that must not depend on the
/// process locale. Built on std::to_chars / std::from_chars only.
///
/// Reals are written in the shortest form that reads back to exactly the same double ("0.1",
/// "1e+300", "5e-324"); integral values get ".0" so that they still read as reals ("3.0", "-0.0").
/// Infinities and NaN are written "inf", "-inf", "nan" and read back; a NaN's payload is not kept.
/// Bytes are written as two upper-case hexadecimal digits each ("00AB"), and read from digits of
/// either case.
///
/// Parsing takes the whole text: spaces and tabs around the number are allowed, anything else
/// (a comma as decimal separator, a trailing unit, an empty text) makes the parse fail. Integers
/// must fit the asked type.
class OdNumberText
{
public:
    /// Room that any formatted number needs.
    static constexpr std::size_t kMaxChars = 32;

    /// Writes value at first (kMaxChars of room) and answers the end of the text.
    static char* formatDouble(char* first, double value);
    static char* formatInt(char* first, OdInt64 value);
    static char* formatUInt(char* first, OdUInt64 value);
    /// Upper-case hexadecimal without prefix ("1F"; "0" for zero).
    static char* formatHex(char* first, OdUInt64 value);
    /// Two upper-case hexadecimal digits per byte at first (2 * size characters of room).
    static char* formatHexBytes(char* first, const OdUInt8* data, std::size_t size);

    static void appendDouble(std::string& out, double value);
    static std::string doubleToText(double value);
    static std::string intToText(OdInt64 value);

    static bool parseDouble(std::string_view text, double& value);
    /// Decimal integer of type Int with an optional sign ('+' or, for signed types, '-').
    template <class Int> static bool parseInt(std::string_view text, Int& value);
    /// Hexadecimal without prefix, upper or lower case, at most 16 digits.
    static bool parseHex(std::string_view text, OdUInt64& value);
    /// Bytes as pairs of hexadecimal digits (an even number of digits, none for no bytes).
    static bool parseHexBytes(std::string_view text, OdBinaryData& bytes);

    /// text without leading and trailing spaces and tabs.
    static std::string_view trim(std::string_view text);
};

template <class Int> bool OdNumberText::parseInt(std::string_view text, Int& value)
{
    static_assert(std::is_integral_v<Int> && !std::is_same_v<Int, bool>);
    text = trim(text);
    if (text.size() > 1 && text.front() == '+' && text[1] != '-')
        text.remove_prefix(1);
    Int parsed{};
    const auto result = std::from_chars(text.data(), text.data() + text.size(), parsed, 10);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size())
        return false;
    value = parsed;
    return true;
}
