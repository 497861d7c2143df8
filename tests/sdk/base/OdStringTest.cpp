// UTF-8 conversion of OdString and its locale-independent case-insensitive comparison.
#include "base/OdString.h"

#include "base/OdError.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

// Each case is checked both ways: UTF-8 to wide and back, and wide to UTF-8.
TEST(OdString, Utf8RoundTripKeepsEveryCodePoint)
{
    const struct
    {
        const char* what;
        std::string utf8;
        std::wstring wide;
    } cases[] = {
        {"empty", "", L""},
        {"ASCII", "Door 1", L"Door 1"},
        {"embedded NUL", std::string("a\0b", 3), std::wstring(L"a\0b", 3)},
        {"two-byte", "\xC3\xA9t\xC3\xA9", L"\u00E9t\u00E9"},
        {"three-byte", "\xE2\x82\xAC\xE5\xAE\xB6", L"\u20AC\u5BB6"},
        {"last of the basic plane", "\xEF\xBF\xBF", L"\uFFFF"},
        {"astral: musical symbol", "\xF0\x9D\x84\x9E", L"\U0001D11E"},
        {"astral: emoji between text", "a\xF0\x9F\x98\x80z", L"a\U0001F600z"},
        {"highest code point", "\xF4\x8F\xBF\xBF", L"\U0010FFFF"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const OdString text = OdString::fromUtf8(c.utf8);
        EXPECT_EQ(text.str(), c.wide);
        EXPECT_EQ(text.toUtf8(), c.utf8);
        EXPECT_EQ(OdString(c.wide).toUtf8(), c.utf8);
    }
}

// A five-byte form yields one replacement for each of its bytes; a cut-off sequence yields one for
// the whole, and the character that interrupts it is kept.
TEST(OdString, InvalidUtf8BecomesReplacementCharacters)
{
    const struct
    {
        const char* what;
        std::string utf8;
        std::wstring wide;
    } cases[] = {
        {"lone continuation byte", "a\x80z", L"a\uFFFDz"},
        {"invalid lead byte", "\xFF", L"\uFFFD"},
        {"five-byte form", "\xF8\x88\x80\x80\x80", L"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"truncated at the end", "x\xE2\x82", L"x\uFFFD"},
        {"interrupted sequence keeps the next character", "\xE2\x82" "A", L"\uFFFD" L"A"},
        {"overlong slash", "\xC0\xAF", L"\uFFFD"},
        {"overlong three-byte NUL", "\xE0\x80\x80", L"\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", L"\uFFFD"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", L"\uFFFD"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(OdString::fromUtf8(c.utf8).str(), c.wide);
    }
}

TEST(OdString, WideValuesWithoutUtf8FormBecomeReplacementCharacters)
{
    // An unpaired surrogate and a value above the code point maximum have no UTF-8 form, so each
    // becomes the replacement character's UTF-8 bytes.
    const wchar_t unpaired[] = {L'a', static_cast<wchar_t>(0xD800), L'b', 0};
    EXPECT_EQ(OdString(unpaired).toUtf8(), "a\xEF\xBF\xBD" "b");
    const wchar_t tooHigh[] = {static_cast<wchar_t>(0x110000), 0};
    EXPECT_EQ(OdString(tooHigh).toUtf8(), "\xEF\xBF\xBD");
    EXPECT_EQ(OdString("\xE2\x82\xAC").str(), L"\u20AC"); // char* texts are UTF-8
}

TEST(OdString, ICompareIgnoresCaseTheSameWayInEveryLocale)
{
    const struct
    {
        const wchar_t* a;
        const wchar_t* b;
        int sign;
    } cases[] = {
        {L"Linear1", L"LINEAR1", 0},
        {L"\u00C9clair", L"\u00E9CLAIR", 0},                     // Latin-1
        {L"\u0141\u00D3D\u0179", L"\u0142\u00F3d\u017A", 0},     // Latin Extended-A
        {L"\u0178", L"\u00FF", 0},                               // Y with diaeresis crosses blocks
        {L"\u03A3\u039F\u03A6\u0399\u0391", L"\u03C3\u03BF\u03C6\u03B9\u03B1", 0}, // Greek
        {L"\u039F\u0394\u039F\u03A3", L"\u03BF\u03B4\u03BF\u03C2", 0},            // final sigma
        {L"\u041C\u041E\u0421\u041A\u0412\u0410", L"\u043C\u043E\u0441\u043A\u0432\u0430", 0}, // Cyrillic
        {L"\u0401\u0436", L"\u0451\u0416", 0},
        {L"\U0001D11Ea", L"\U0001D11EA", 0},
        {L"I", L"\u0131", -1}, // dotless i is no case form of I without Turkish rules
        {L"\u0130", L"i", 1},  // neither is dotted capital I of i
        {L"Stra\u00DFe", L"STRASSE", 1}, // no multi-character folding
        {L"a", L"B", -1},
        {L"b", L"A", 1},
        {L"ab", L"ABC", -1},
        {L"", L"", 0},
    };
    // Copied into a string because a later setlocale call may overwrite the text the returned
    // pointer refers to.
    std::string previous = std::setlocale(LC_ALL, nullptr);
    for (const char* locale : {"C", "tr_TR.UTF-8", "de_DE.UTF-8", "C.UTF-8"})
    {
        // Locales the system lacks are skipped, so the test passes with whichever of them are
        // installed.
        if (!std::setlocale(LC_ALL, locale))
            continue;
        SCOPED_TRACE(locale);
        for (const auto& c : cases)
        {
            SCOPED_TRACE(OdString(c.a).toUtf8() + " vs " + OdString(c.b).toUtf8());
            const int answer = OdString(c.a).iCompare(c.b);
            // Only the sign of iCompare counts; the reverse comparison must give the opposite
            // sign.
            EXPECT_EQ((answer > 0) - (answer < 0), c.sign);
            const int reverse = OdString(c.b).iCompare(c.a);
            EXPECT_EQ((reverse > 0) - (reverse < 0), -c.sign);
            // Look-ups by name hash the comparison key: equal keys exactly when iCompare is 0.
            EXPECT_EQ(OdString(c.a).comparisonKey() == OdString(c.b).comparisonKey(), c.sign == 0);
        }
    }
    // Restored so that tests run later see the locale they started with.
    std::setlocale(LC_ALL, previous.c_str());
}

TEST(OdString, CaseChangesAndExactComparison)
{
    OdString text = L"\u00C9t\u00E9 \u0178";
    // Each call works on a fresh copy of text, so text is the same for the next line.
    EXPECT_EQ(OdString(text).makeUpper(), L"\u00C9T\u00C9 \u0178");
    EXPECT_EQ(OdString(text).makeLower(), L"\u00E9t\u00E9 \u00FF");
    EXPECT_NE(OdString(L"Name"), OdString(L"name"));
    EXPECT_TRUE(L"Name" == OdString(L"Name"));
    // getLength() is one past the last index.
    EXPECT_THROW(text.getAt(text.getLength()), OdError_InvalidIndex);
}
