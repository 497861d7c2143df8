// Code pages of old DXF files: their names as iconv knows them, conversion to UTF-8 with bytes of
// no character counted, and \U+XXXX escapes.
#include "io/OdDxfCodePage.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace
{
TEST(OdDxfCodePage, NamesTheCodePagesTheHeaderNames)
{
    // Header names match regardless of letter case and surrounding spaces. A missing or
    // non-numeric code page number, an unknown name or an empty name all map to an empty string.
    const std::pair<const char*, const char*> cases[] = {
        {"ANSI_1252", "CP1252"}, {"ansi_1251", "CP1251"},   {" ANSI_932 ", "CP932"},     {"DOS850", "CP850"},
        {"ISO8859-2", "ISO-8859-2"}, {"UTF8", "UTF-8"},     {"BIG5", "BIG5"},            {"KSC5601", "EUC-KR"},
        {"ANSI_", ""},           {"ANSI_12x", ""},          {"MACINTOSH", ""},           {"", ""},
    };
    for (const auto& [header, iconv] : cases)
    {
        SCOPED_TRACE(header);
        EXPECT_EQ(OdDxfCodePage::iconvName(header), iconv);
    }
}

TEST(OdDxfCodePage, ConvertsToUtf8AndCountsBytesOfNoCharacter)
{
    struct Case
    {
        const char* codePage;
        std::string bytes;
        std::string utf8;
        std::size_t invalid;
    };
    // Each byte sequence that forms no character in the code page counts once in invalid and is
    // replaced in the output. The 5000-byte case checks a long input in which each byte becomes
    // two bytes of output.
    const Case cases[] = {
        {"CP1251", "\xC6\n\xE6", "\xD0\x96\n\xD0\xB6", 0},
        {"CP932", "\x93\xFA\x96\x7B", "\xE6\x97\xA5\xE6\x9C\xAC", 0},
        {"CP932", "a\x81\nb", "a\xEF\xBF\xBD\nb", 1},
        {"UTF-8", "\xC3\xBC\xFF", "\xC3\xBC\xEF\xBF\xBD", 1},
        {"CP1252", std::string(5000, '\xE9'), [] {
             std::string text;
             for (int i = 0; i < 5000; ++i)
                 text += "\xC3\xA9";
             return text;
         }(), 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.codePage);
        std::string out;
        // invalid starts at 99, so the test can see that every conversion overwrites it, even with
        // 0.
        std::size_t invalid = 99;
        ASSERT_TRUE(OdDxfCodePage::toUtf8(c.bytes, c.codePage, out, invalid));
        EXPECT_EQ(out, c.utf8);
        EXPECT_EQ(invalid, c.invalid);
    }
    std::string out = "kept";
    std::size_t invalid = 0;
    // An unknown code page makes toUtf8 return false and leaves out as it was.
    EXPECT_FALSE(OdDxfCodePage::toUtf8("x", "NO-SUCH-CODE-PAGE", out, invalid));
    EXPECT_EQ(out, "kept");
    EXPECT_TRUE(OdDxfCodePage::isUtf8("plain \xC3\xBC"));
    EXPECT_FALSE(OdDxfCodePage::isUtf8("\xFC"));
}

TEST(OdDxfCodePage, ReplacesEscapesOfPrintableCharacters)
{
    struct Case
    {
        std::string text;
        std::string decoded;
        std::size_t replaced;
    };
    // decodeUnicodeEscapes replaces only escapes with exactly four hex digits, of either case,
    // naming a printable character, and returns how many it replaced. Control characters, a lone
    // surrogate, fewer than four digits, a non-hex digit or a bare "\U+" stay as written.
    const Case cases[] = {
        {"plain", "plain", 0},
        {"\\U+0416", "\xD0\x96", 1},
        {"a\\U+00e4b\\U+20AC", "a\xC3\xA4" "b\xE2\x82\xAC", 2},
        {"line\\U+000A end", "line\\U+000A end", 0},
        {"\\U+D800 lone", "\\U+D800 lone", 0},
        {"\\U+12 short", "\\U+12 short", 0},
        {"\\U+12G4", "\\U+12G4", 0},
        {"end \\U+", "end \\U+", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        std::string text = c.text;
        EXPECT_EQ(OdDxfCodePage::decodeUnicodeEscapes(text), c.replaced);
        EXPECT_EQ(text, c.decoded);
        // needsDecoding only looks for "\U+", so it is true even for escapes that are then left
        // unchanged.
        EXPECT_EQ(OdDxfCodePage::needsDecoding(c.text), c.text.find("\\U+") != std::string::npos);
    }
}
} // namespace
