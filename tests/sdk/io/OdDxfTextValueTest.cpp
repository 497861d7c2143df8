// The caret form of DXF texts: decoding, comparing and encoding, and that every text survives the
// way there and back.
#include "io/OdDxfTextValue.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace
{
// A caret followed by one of the escaped characters stands for that character's code minus 0x40.
// So "^J" is 0x4A - 0x40 = 0x0A, a line feed. "^ " stands for a lone caret. A caret before a
// lowercase letter, or at the end, stays as written.
TEST(OdDxfTextValue, DecodesCaretPairs)
{
    const std::pair<const char*, std::string> cases[] = {
        {"plain", "plain"},
        {"a^Jb", "a\nb"},
        {"^M^I^@", std::string("\r\t\0", 3)},
        {"x^ 2", "x^2"},
        {"^a stays", "^a stays"},
        {"end^", "end^"},
        {"^^J", "\x1E"
                "J"}, // a caret is itself in the range of escaped letters
    };
    for (const auto& [escaped, decoded] : cases)
    {
        SCOPED_TRACE(escaped);
        // decode answers UTF-8 bytes and toString answers a wide OdString, and both must agree for
        // every case.
        EXPECT_EQ(OdDxfTextValue::decode(escaped), decoded);
        EXPECT_EQ(OdDxfTextValue::toString(escaped), OdString::fromUtf8(decoded));
    }
}

TEST(OdDxfTextValue, EveryTextComesBackAndStaysOnItsLine)
{
    // The texts cover the empty text, plain ASCII, accented letters, CJK characters and a
    // character outside the Basic Multilingual Plane. They also cover control characters mixed
    // with carets, leading and trailing spaces, and a raw 0x01 right after a caret.
    const OdString texts[] = {L"",
                              L"CFxCustBlockElement",
                              L"Gr\u00f6\u00dfe \u4e2d\u6587 \U0001F600",
                              L"line 1\nline 2\r\ttab ^caret^ ^J",
                              L"  padded  ",
                              OdString(L"\u00e9^\x01")};
    for (const OdString& text : texts)
    {
        SCOPED_TRACE(text.toUtf8());
        std::string fromWide;
        // The wide and the UTF-8 form of the same text are each encoded, so their bytes can be
        // compared.
        OdDxfTextValue::appendEncoded(fromWide, text);
        std::string fromUtf8;
        OdDxfTextValue::appendEncoded(fromUtf8, text.toUtf8());
        EXPECT_EQ(fromWide, fromUtf8) << "one encoding, whatever the form of the text";
        // The encoded value must hold no carriage return or line feed, because each DXF value
        // takes exactly one line.
        EXPECT_EQ(fromWide.find_first_of("\r\n"), std::string::npos);
        // Decoding what was encoded must give back the exact text, and equals must accept the pair
        // too.
        EXPECT_EQ(OdDxfTextValue::toString(fromWide), text);
        EXPECT_TRUE(OdDxfTextValue::equals(fromWide, text));
    }
}

TEST(OdDxfTextValue, ComparesValuesWithTextsExactly)
{
    EXPECT_TRUE(OdDxfTextValue::equals("AcDbEntity", L"AcDbEntity"));
    EXPECT_FALSE(OdDxfTextValue::equals("AcDbEntity", L"acdbentity")) << "subclass markers keep their case";
    EXPECT_FALSE(OdDxfTextValue::equals("AcDbEntit", L"AcDbEntity"));
    EXPECT_FALSE(OdDxfTextValue::equals("AcDbEntity2", L"AcDbEntity"));
    EXPECT_TRUE(OdDxfTextValue::equals("x^ 2", L"x^2"));
    EXPECT_TRUE(OdDxfTextValue::equals("Gr\xc3\xb6\xc3\x9f"
                                       "e",
                                       L"Gr\u00f6\u00dfe"));
}
} // namespace
