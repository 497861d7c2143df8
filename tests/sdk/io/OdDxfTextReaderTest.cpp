// Splitting DXF text into items: line endings, padding, pushback, positions and malformed text.
#include "io/OdDxfTextReader.h"
#include "io/OdDxfError.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
using Items = std::vector<std::pair<int, std::string>>;

// Reads every item of text; an exactly sized heap copy lets the sanitizer see reads past the end.
Items readAll(const std::string& text)
{
    std::vector<char> bytes(text.begin(), text.end());
    OdDxfTextReader reader(bytes.data(), bytes.size());
    Items items;
    OdDxfItem item;
    while (reader.next(item))
        items.emplace_back(item.code, std::string(item.value));
    return items;
}

struct TextCase
{
    const char* name;
    std::string text;
    Items items;
};

TEST(OdDxfTextReader, ReadsItemsWhateverTheLayout)
{
    // Padding around group codes is trimmed but spaces in values are kept. CRLF and LF both end
    // lines, a leading byte order mark is skipped, and trailing blank lines end the text. Items
    // with code 999 are dropped, including the last one.
    const TextCase cases[] = {
        {"plain", "  0\nSECTION\n  2\nHEADER\n", {{0, "SECTION"}, {2, "HEADER"}}},
        {"crlf", "  0\r\nSECTION\r\n 10\r\n1.5\r\n", {{0, "SECTION"}, {10, "1.5"}}},
        {"paddedCodes", "\t 330 \n1F\n-1\nx\n", {{330, "1F"}, {-1, "x"}}},
        {"valueSpacesKept", "  1\n  two words  \n", {{1, "  two words  "}}},
        {"emptyValue", "  1\n\n  2\nB\n", {{1, ""}, {2, "B"}}},
        {"noFinalNewline", "  0\nEOF", {{0, "EOF"}}},
        {"trailingBlankLines", "  0\nEOF\n\n  \r\n\t\n", {{0, "EOF"}}},
        {"byteOrderMark", "\xEF\xBB\xBF  0\nSECTION\n", {{0, "SECTION"}}},
        {"empty", "", {}},
        {"onlyBlank", "\n\n", {}},
        {"commentsSkipped",
         "999\nmade by hand\n  0\nSECTION\n999\n\n  2\nHEADER\n999\nlast",
         {{0, "SECTION"}, {2, "HEADER"}}},
    };
    for (const TextCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readAll(c.text), c.items);
    }
}

struct BadCase
{
    const char* name;
    std::string text;
    OdResult code;
    OdUInt32 line;
};

TEST(OdDxfTextReader, AnswersErrorsNamingTheLine)
{
    const BadCase cases[] = {
        {"codeNotANumber", "  0\nA\nxx\nB\n", eInvalidData, 3},
        {"codeWithFraction", "1.0\nA\n", eInvalidData, 1},
        {"codeOutOfRange", "99999999999\nA\n", eInvalidData, 1},
        {"blankLineThenMore", "  0\nA\n\n  0\nB\n", eInvalidData, 3},
        {"missingValueAtEnd", "  0\nA\n  0\n", eEndOfFile, 3},
        {"missingValueNoNewline", "  0\nA\n  5", eEndOfFile, 3},
    };
    for (const BadCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        try
        {
            readAll(c.text);
            // readAll must throw for every case; reaching this line means it returned normally.
            ADD_FAILURE() << "no error";
        }
        catch (const OdDxfError& error)
        {
            EXPECT_EQ(error.code(), c.code);
            EXPECT_EQ(error.line(), c.line);
            // what() puts "line N: " in front of message(), so the message itself never repeats
            // the line number.
            EXPECT_EQ(std::string(error.what()), "line " + std::to_string(c.line) + ": " + error.message())
                << "the line is data; the message says what was found without it";
        }
    }
}

TEST(OdDxfTextReader, PushBackAndPositionsRereadItems)
{
    const std::string text = "  0\nLINE\n 10\n1.0\n 20\n2.0\n";
    OdDxfTextReader reader(text);
    OdDxfItem item;
    ASSERT_TRUE(reader.next(item));
    EXPECT_EQ(item.line, 1u);
    const OdDxfTextReader::Position afterFirst = reader.position();
    ASSERT_TRUE(reader.next(item));
    EXPECT_EQ(item.code, 10);
    EXPECT_EQ(item.line, 3u);
    reader.pushBack();
    // Only the last item can be pushed back, so a second pushBack changes nothing.
    reader.pushBack(); // one level only: still the 10 item
    ASSERT_TRUE(reader.next(item));
    EXPECT_EQ(item.code, 10);
    ASSERT_TRUE(reader.next(item));
    EXPECT_EQ(item.code, 20);
    EXPECT_FALSE(reader.next(item));
    reader.pushBack(); // at the end: stays at the end
    EXPECT_FALSE(reader.next(item));

    reader.setPosition(afterFirst);
    EXPECT_EQ(reader.line(), 3u);
    ASSERT_TRUE(reader.next(item));
    EXPECT_EQ(item.value, "1.0");
}

TEST(OdDxfTextReader, ReadsTheItemsOfOneRecordUpToTheNextRecord)
{
    const std::string text = " 90\n1\n  0\nLINE\n  5\n1F\n330\n2\n  0\nEOF\n";
    OdDxfTextReader reader(text);
    std::vector<OdDxfItem> items;
    // readRecordItems collects items up to the next 0 item and leaves that item unread. Here the
    // first call picks up only the 90 item.
    reader.readRecordItems(items);
    ASSERT_EQ(items.size(), 1u) << "the items before the first record's 0 item";
    OdDxfItem item;
    ASSERT_TRUE(reader.next(item));
    EXPECT_EQ(item.value, "LINE");
    items.clear();
    reader.readRecordItems(items);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].code, 5);
    EXPECT_EQ(items[1].line, 7u);
    EXPECT_EQ(reader.line(), 9u) << "the next record's 0 item is left to be read";
    ASSERT_TRUE(reader.next(item));
    EXPECT_EQ(item.value, "EOF");
    items.clear();
    reader.readRecordItems(items);
    EXPECT_TRUE(items.empty()) << "the end of the text ends the record";
}
} // namespace
