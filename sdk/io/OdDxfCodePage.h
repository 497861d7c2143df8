// Text of DXF files before release 2007: bytes in the code page the header names ($DWGCODEPAGE)
// and \U+XXXX escapes for characters outside it, turned into the UTF-8 the rest of the reader
// reads.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

/// Decoding of the text of DXF files of releases before AC1021 (2007), which store text in a code
/// page instead of UTF-8. Conversion goes through the C library's iconv: the SDK uses the C++
/// standard library only (no Qt), and glibc's iconv knows every Windows and DOS code page the
/// format names. Line ends are the same bytes in all of them, so lines keep their numbers.
class OdDxfCodePage
{
public:
    /// The iconv name of a $DWGCODEPAGE value, case ignored: "ANSI_1252" -> "CP1252", "DOS850" ->
    /// "CP850", "ISO8859-1" -> "ISO-8859-1", "UTF8" -> "UTF-8", "BIG5" and "GB2312" as they are.
    /// Empty for names of no code page.
    static std::string iconvName(std::string_view dwgCodePage);

    /// Whether text is well-formed UTF-8.
    static bool isUtf8(std::string_view text);
    /// Whether text holds a byte above 0x7F or a \U+ escape: whether decoding can change it.
    static bool needsDecoding(std::string_view text);

    /// Converts text from the code page of iconv name to UTF-8 into out. A byte that is not text
    /// of that code page becomes U+FFFD and is counted in invalid. Answers false (out untouched)
    /// when the system does not know the code page.
    static bool toUtf8(std::string_view text, const std::string& iconvName, std::string& out, std::size_t& invalid);

    /// Replaces every \U+XXXX escape (four hex digits) of a printable character in utf8 by that
    /// character in UTF-8. Escapes of control characters and surrogates stay as they are, so that
    /// no line end or lone surrogate appears. Answers the number replaced.
    static std::size_t decodeUnicodeEscapes(std::string& utf8);
};
