// DXF text output: aligned group codes, exact reals, escaped text and binary chunks.
#include "io/OdDxfTextWriter.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{
struct WriteCase
{
    const char* name;
    std::function<void(OdDxfTextWriter&)> write;
    const char* text;
};

TEST(OdDxfTextWriter, WritesEachItemAsTwoLines)
{
    // Group codes are right-aligned in three columns, so 0 is "  0" and 10 is " 10", while
    // four-digit codes take four. Integral reals keep ".0", handles are upper-case hex with 0 for
    // the null handle, and booleans are 1 or 0. Text is written as UTF-8 with controls escaped by
    // carets and a caret written as "^ ".
    const WriteCase cases[] = {
        {"objectStart", [](OdDxfTextWriter& w) { w.writeString(0, "SECTION"); }, "  0\nSECTION\n"},
        {"twoDigitCode", [](OdDxfTextWriter& w) { w.writeDouble(10, 1.5); }, " 10\n1.5\n"},
        {"integralReal", [](OdDxfTextWriter& w) { w.writeDouble(40, 2.0); }, " 40\n2.0\n"},
        {"threeDigitCode", [](OdDxfTextWriter& w) { w.writeHex(330, 0x1F); }, "330\n1F\n"},
        {"fourDigitCode", [](OdDxfTextWriter& w) { w.writeString(1001, "APP"); }, "1001\nAPP\n"},
        {"negativeCode", [](OdDxfTextWriter& w) { w.writeInt(-1, 5); }, " -1\n5\n"},
        {"negativeInt", [](OdDxfTextWriter& w) { w.writeInt(90, -2147483648LL); }, " 90\n-2147483648\n"},
        {"unsigned", [](OdDxfTextWriter& w) { w.writeUInt(90, 4294967295u); }, " 90\n4294967295\n"},
        {"bool",
         [](OdDxfTextWriter& w)
         {
             w.writeBool(290, true);
             w.writeBool(290, false);
         },
         "290\n1\n290\n0\n"},
        {"emptyText", [](OdDxfTextWriter& w) { w.writeString(1, ""); }, "  1\n\n"},
        {"wideText", [](OdDxfTextWriter& w) { w.writeString(1, OdString(L"Gr\u00f6\u00dfe")); },
         "  1\nGr\xc3\xb6\xc3\x9f"
         "e\n"},
        {"controlCharacters",
         [](OdDxfTextWriter& w) { w.writeString(1, std::string_view("a\nb\r\tc\0", 7)); },
         "  1\na^Jb^M^Ic^@\n"},
        {"caret", [](OdDxfTextWriter& w) { w.writeString(1, "x^2"); }, "  1\nx^ 2\n"},
        {"nullHandle", [](OdDxfTextWriter& w) { w.writeHex(5, 0); }, "  5\n0\n"},
    };
    for (const WriteCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A fresh writer for each case, so the text compared holds only that case's items.
        OdDxfTextWriter writer;
        c.write(writer);
        EXPECT_EQ(writer.text(), c.text);
    }
}

TEST(OdDxfTextWriter, SplitsBinaryDataIntoChunkLines)
{
    const std::size_t chunk = OdDxfTextWriter::kBinaryChunkBytes;
    for (std::size_t size : {std::size_t(0), std::size_t(1), chunk, chunk + 1, 3 * chunk})
    {
        SCOPED_TRACE(size);
        std::vector<OdUInt8> data(size, 0xAB);
        OdDxfTextWriter writer;
        writer.writeBinary(310, data.data(), data.size());
        std::string expected;
        // The expected text has one "310" line and one data line per chunk of at most
        // kBinaryChunkBytes, each byte as two hex digits. With chunk + 1 bytes that is one full
        // line and a line of a single "AB"; with 0 bytes it is nothing at all.
        for (std::size_t done = 0; done < size; done += chunk)
        {
            expected += "310\n";
            for (std::size_t i = 0; i < std::min(chunk, size - done); ++i)
                expected += "AB";
            expected += "\n";
        }
        EXPECT_EQ(writer.text(), expected);
    }
}

TEST(OdDxfTextWriter, HandsItsTextOver)
{
    OdDxfTextWriter writer(64);
    writer.writeInt(70, 1);
    // Six bytes: three for the aligned code, a line feed, one digit and a line feed.
    EXPECT_EQ(writer.size(), 6u);
    // takeText hands the text over and leaves the writer empty, as the size of zero after it
    // shows.
    EXPECT_EQ(writer.takeText(), " 70\n1\n");
    EXPECT_EQ(writer.size(), 0u);
}
} // namespace
