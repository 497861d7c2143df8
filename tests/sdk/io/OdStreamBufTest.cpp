// Memory streams: positioned reads and writes, seeking, truncation, and reads past the end.
#include "io/OdFlatMemStream.h"
#include "io/OdMemoryStream.h"

#include "OdErrorMatchers.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace
{
// The ten bytes both stream kinds read; byte i is the digit i, so every read can be checked by its
// position.
const std::string kText = "0123456789";

// Both stream kinds over the same ten bytes, positioned at the start.
struct StreamKind
{
    const char* name;
    std::function<OdStreamBufPtr()> make;
};

// Lets gtest print a parameter by its name in failure messages.
void PrintTo(const StreamKind& kind, std::ostream* out)
{
    *out << kind.name;
}

// Each kind makes a new stream over kText, so no test sees another's position.
const StreamKind kStreamKinds[] = {
    {"memory",
     []
     {
         OdMemoryStreamPtr stream = OdMemoryStream::createNew();
         // Writing leaves the position at the end, hence the rewind before handing the stream out.
         stream->putBytes(kText.data(), static_cast<OdUInt32>(kText.size()));
         stream->rewind();
         return OdStreamBufPtr(stream);
     }},
    {"flat", [] { return OdStreamBufPtr(OdFlatMemStream::createNew(kText.data(), kText.size())); }},
};

class ReadableStream : public ::testing::TestWithParam<StreamKind>
{
};

TEST_P(ReadableStream, ReadsSeeksAndStopsAtTheEnd)
{
    OdStreamBufPtr stream = GetParam().make();
    EXPECT_EQ(stream->length(), 10u);
    EXPECT_EQ(stream->getByte(), '0');
    char four[4];
    stream->getBytes(four, 4);
    EXPECT_EQ(std::string(four, 4), "1234");
    EXPECT_EQ(stream->tell(), 5u);

    // Two before the end of ten bytes is position 8, leaving two bytes, so the read of three that
    // follows fails with eEndOfFile.
    EXPECT_EQ(stream->seek(-2, OdDb::kSeekFromEnd), 8u);
    EXPECT_EQ(stream->bytesLeft(), 2u);
    EXPECT_OD_ERROR(stream->getBytes(four, 3), eEndOfFile);
    EXPECT_EQ(stream->tell(), 8u) << "a failed read must not move";
    // The two remaining bytes read fine and leave the stream at its end, where a single byte read
    // fails.
    stream->getBytes(four, 2);
    EXPECT_TRUE(stream->isEof());
    EXPECT_OD_ERROR(stream->getByte(), eEndOfFile);

    // From the end at 10, three back is 7.
    EXPECT_EQ(stream->seek(-3, OdDb::kSeekFromCurrent), 7u);
    EXPECT_EQ(stream->getByte(), '7');
}

TEST_P(ReadableStream, RefusesSeeksOutsideTheData)
{
    OdStreamBufPtr stream = GetParam().make();
    stream->seek(4, OdDb::kSeekFromStart);
    // From 4, five back would be before the start (eInvalidInput) and one past the end is
    // eEndOfFile. The extreme offsets must give the same two errors.
    EXPECT_OD_ERROR(stream->seek(-5, OdDb::kSeekFromCurrent), eInvalidInput);
    EXPECT_OD_ERROR(stream->seek(1, OdDb::kSeekFromEnd), eEndOfFile);
    EXPECT_OD_ERROR(stream->seek(INT64_MIN, OdDb::kSeekFromEnd), eInvalidInput);
    EXPECT_OD_ERROR(stream->seek(INT64_MAX, OdDb::kSeekFromCurrent), eEndOfFile);
    // After all these refused seeks the position is still 4.
    EXPECT_EQ(stream->tell(), 4u);
    EXPECT_EQ(stream->seek(0, OdDb::kSeekFromEnd), 10u) << "the end itself is a valid position";
}

TEST_P(ReadableStream, CopiesARangeIntoAnotherStream)
{
    OdStreamBufPtr stream = GetParam().make();
    OdMemoryStreamPtr copy = OdMemoryStream::createNew();
    // The range runs from 2 up to but not including 7, giving "23456". An end of 11 past the
    // length of 10 is refused.
    stream->copyDataTo(copy, 2, 7);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(copy->data()), copy->size()), "23456");
    EXPECT_OD_ERROR(stream->copyDataTo(copy, 5, 11), eInvalidInput);
}

// Names each instance by its stream kind, such as memory or flat.
INSTANTIATE_TEST_SUITE_P(Streams, ReadableStream, ::testing::ValuesIn(kStreamKinds),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OdMemoryStream, OverwritesExtendsAndTruncatesAtThePosition)
{
    // OdStaticRxObject lets the stream live on the stack without reference counting.
    OdStaticRxObject<OdMemoryStream> stream;
    stream.putBytes("abcdef", 6);
    stream.seek(4, OdDb::kSeekFromStart);
    stream.putBytes("XYZ", 3); // overwrites two bytes, appends one
    stream.seek(1, OdDb::kSeekFromStart);
    // Position 1 overwrites the 'b', leaving the length at seven.
    stream.putByte('_');
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(stream.data()), stream.size()), "a_cdXYZ");

    stream.seek(3, OdDb::kSeekFromStart);
    // truncate cuts at the position 3, leaving "a_c" with the position at the new end.
    stream.truncate();
    EXPECT_EQ(stream.length(), 3u);
    EXPECT_TRUE(stream.isEof());
    const OdBinaryData bytes = stream.toBinaryData();
    EXPECT_EQ(bytes, (OdBinaryData{'a', '_', 'c'}));
}

TEST(OdFlatMemStream, IsReadOnly)
{
    OdFlatMemStreamPtr stream = OdFlatMemStream::createNew(kText.data(), kText.size());
    EXPECT_OD_ERROR(stream->putByte('x'), eInvalidContext);
    EXPECT_OD_ERROR(stream->putBytes("xy", 2), eInvalidContext);
    EXPECT_OD_ERROR(stream->truncate(), eInvalidContext);
    // The refused writes left the bytes under the stream unchanged.
    EXPECT_EQ(kText, "0123456789");
}

TEST(OdFlatMemStream, OverAnArrayKeepsItsBytesAlive)
{
    OdFlatMemStreamPtr stream;
    {
        OdBinaryData data{1, 2, 3};
        stream = OdFlatMemStream::createNew(data);
        data.setAt(0, 9); // copy-on-write: the stream keeps the original bytes
    }
    // The stream still reads 1, 2, 3 after the array went out of scope and was changed.
    EXPECT_EQ(stream->getByte(), 1);
    EXPECT_EQ(stream->getByte(), 2);
    EXPECT_EQ(stream->getByte(), 3);
    EXPECT_TRUE(stream->isEof());
}

TEST(OdFlatMemStream, OverNoBytesIsEmpty)
{
    // A null pointer with a nonzero size gives an empty stream rather than reading through the
    // pointer.
    OdFlatMemStreamPtr stream = OdFlatMemStream::createNew(nullptr, 5);
    EXPECT_EQ(stream->length(), 0u);
    EXPECT_OD_ERROR(stream->getByte(), eEndOfFile);
}
} // namespace
