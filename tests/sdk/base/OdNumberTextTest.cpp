// Number text for file formats: exact shortest reals, strict whole-text parsing, integer ranges.
#include "base/OdNumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace
{
using Limits = std::numeric_limits<double>;

OdUInt64 bitsOf(double value)
{
    // memcpy yields the exact bit pattern, so -0.0 and 0.0 count as different values here, which
    // == does not do.
    OdUInt64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

struct FormatCase
{
    double value;
    const char* text;
};

// The text is the shortest that reads back to the same value, and it always has a point or an
// exponent: 1.0 gives "1.0", not "1".
TEST(OdNumberText, FormatsRealsShortestAndRecognisablyReal)
{
    const FormatCase cases[] = {
        {0.0, "0.0"},
        {-0.0, "-0.0"},
        {1.0, "1.0"},
        {-42.0, "-42.0"},
        {0.1, "0.1"},
        {1.5, "1.5"},
        {1e20, "1e+20"},
        {123456789012.0, "123456789012.0"},
        {1e-7, "1e-07"},
        {5e-324, "5e-324"},
        {1.0 / 3, "0.3333333333333333"},
        {Limits::max(), "1.7976931348623157e+308"},
        {Limits::infinity(), "inf"},
        {-Limits::infinity(), "-inf"},
        {Limits::quiet_NaN(), "nan"},
    };
    for (const FormatCase& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(OdNumberText::doubleToText(c.value), c.text);
    }
}

TEST(OdNumberText, RealsReadBackBitForBit)
{
    std::vector<double> values = {0.0,
                                  -0.0,
                                  0.1,
                                  1.0 / 3,
                                  Limits::max(),
                                  Limits::lowest(),
                                  Limits::min(),
                                  Limits::denorm_min(),
                                  -Limits::denorm_min(),
                                  Limits::epsilon(),
                                  1e22,
                                  9007199254740993.0,
                                  Limits::infinity(),
                                  -Limits::infinity()};
    // A fixed seed makes a failing random value reproducible.
    std::mt19937_64 random(20240531);
    for (int i = 0; i < 20000; ++i)
    {
        const OdUInt64 bits = random();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        // NaN is left out of the bit comparison and checked on its own below.
        if (!std::isnan(value))
            values.push_back(value);
    }
    for (double value : values)
    {
        const std::string text = OdNumberText::doubleToText(value);
        // Starting at 1.0, a parse that reports success without writing fails the check for every
        // value except 1.0.
        double back = 1.0;
        ASSERT_TRUE(OdNumberText::parseDouble(text, back)) << text;
        ASSERT_EQ(bitsOf(back), bitsOf(value)) << text;
    }
    double nan = 0.0;
    ASSERT_TRUE(OdNumberText::parseDouble(OdNumberText::doubleToText(Limits::quiet_NaN()), nan));
    EXPECT_TRUE(std::isnan(nan));
}

struct ParseCase
{
    const char* text;
    bool ok;
    double value;
};

// Surrounding whitespace is allowed and trailing text is not; underflow reads as zero ("1e-400"),
// while overflow ("1e400") fails.
TEST(OdNumberText, ParsesWholeRealTextsOnly)
{
    const ParseCase cases[] = {
        {" 1.5\t", true, 1.5}, {"+2", true, 2.0},     {"-0.25", true, -0.25}, {".5", true, 0.5},
        {"1E3", true, 1000.0}, {"1e-400", true, 0.0}, {"1,5", false, 0},      {"", false, 0},
        {"   ", false, 0},     {"1.5x", false, 0},    {"abc", false, 0},      {"--1", false, 0},
        {"+-1", false, 0},     {"1e400", false, 0},   {"0x10", false, 0},     {"1 2", false, 0},
    };
    for (const ParseCase& c : cases)
    {
        SCOPED_TRACE(c.text);
        // 99 marks whether a failed parse wrote to the value.
        double value = 99.0;
        EXPECT_EQ(OdNumberText::parseDouble(c.text, value), c.ok);
        EXPECT_EQ(value, c.ok ? c.value : 99.0) << "a failed parse leaves the value alone";
    }
    double negativeUnderflow = 1.0;
    ASSERT_TRUE(OdNumberText::parseDouble("-1e-400", negativeUnderflow));
    // The underflow keeps its sign and gives -0.0; signbit tells it from 0.0, which == cannot.
    EXPECT_TRUE(std::signbit(negativeUnderflow));
}

TEST(OdNumberText, ParsesIntegersWithinTheirType)
{
    OdInt16 i16 = 0;
    EXPECT_TRUE(OdNumberText::parseInt(" -32768 ", i16));
    EXPECT_EQ(i16, -32768);
    // 32768 is one beyond the int16 maximum, while -32768 is the minimum and is accepted.
    EXPECT_FALSE(OdNumberText::parseInt("32768", i16));
    EXPECT_TRUE(OdNumberText::parseInt("+7", i16));
    EXPECT_EQ(i16, 7);

    OdInt32 i32 = 0;
    // A point, a hex prefix, an exponent, trailing letters, a space after the sign and 2147483648
    // (one beyond the int32 maximum) each fail.
    for (const char* bad : {"7.0", "0x10", "", "1e3", "12a", "- 1", "2147483648"})
    {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(OdNumberText::parseInt(bad, i32));
    }
    OdUInt32 u32 = 0;
    // An unsigned target rejects a minus sign.
    EXPECT_FALSE(OdNumberText::parseInt("-1", u32));
    EXPECT_TRUE(OdNumberText::parseInt("4294967295", u32));
    EXPECT_EQ(u32, 4294967295u);
    OdInt64 i64 = 0;
    EXPECT_TRUE(OdNumberText::parseInt("-9223372036854775808", i64));
    EXPECT_EQ(i64, INT64_MIN);
}

TEST(OdNumberText, FormatsAndParsesHexadecimalHandles)
{
    char buffer[OdNumberText::kMaxChars];
    // Upper-case digits, no leading zeros, and "0" for zero.
    EXPECT_EQ(std::string(buffer, OdNumberText::formatHex(buffer, 0)), "0");
    EXPECT_EQ(std::string(buffer, OdNumberText::formatHex(buffer, 0x1F)), "1F");
    EXPECT_EQ(std::string(buffer, OdNumberText::formatHex(buffer, UINT64_MAX)), "FFFFFFFFFFFFFFFF");

    OdUInt64 value = 0;
    EXPECT_TRUE(OdNumberText::parseHex("1f", value));
    EXPECT_EQ(value, 0x1Fu);
    EXPECT_TRUE(OdNumberText::parseHex("FFFFFFFFFFFFFFFF", value));
    EXPECT_EQ(value, UINT64_MAX);
    // 17 digits exceed 64 bits; a prefix, a sign, an empty text or trailing text all fail.
    for (const char* bad : {"", "G", "10000000000000000", "-1", "0x1F", "1F h"})
    {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(OdNumberText::parseHex(bad, value));
    }
}

TEST(OdNumberText, FormatsAndParsesBytesAsHexadecimalPairs)
{
    const OdUInt8 bytes[] = {0x00, 0xAB, 0x7F, 0xFF};
    // The buffer holds exactly two characters per byte, the whole output for four bytes.
    char buffer[2 * sizeof bytes];
    EXPECT_EQ(std::string(buffer, OdNumberText::formatHexBytes(buffer, bytes, sizeof bytes)), "00AB7FFF");
    // The return value is one past the last character written, so with zero bytes it is the buffer
    // itself.
    EXPECT_EQ(OdNumberText::formatHexBytes(buffer, bytes, 0), buffer);

    struct Case
    {
        const char* text;
        bool ok;
        OdBinaryData bytes;
    };
    // Either letter case and surrounding whitespace are accepted, and an empty text gives no
    // bytes; an odd digit count, non-hex digits, a prefix or an inner space fail.
    const Case cases[] = {
        {"00AB7FFF", true, {0x00, 0xAB, 0x7F, 0xFF}},
        {"00ab7fff", true, {0x00, 0xAB, 0x7F, 0xFF}},
        {" 0102\t", true, {0x01, 0x02}},
        {"", true, {}},
        {"ABC", false, {}},
        {"ABZZ", false, {}},
        {"0x01", false, {}},
        {"01 02", false, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        OdBinaryData parsed{9};
        EXPECT_EQ(OdNumberText::parseHexBytes(c.text, parsed), c.ok);
        // On success the result replaces the earlier content, as the empty text leaves nothing; on
        // failure the content is kept.
        EXPECT_EQ(parsed, c.ok ? c.bytes : OdBinaryData{9}) << "a failed parse leaves the bytes as they were";
    }
}
} // namespace
