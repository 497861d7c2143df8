// The flat binary filer: exact round trips of every value kind, the byte form, subclassing as the
// module's element filer does it, and errors for damaged data.
#include "db/OdFlatFiler.h"
#include "io/OdFlatMemStream.h"
#include "io/OdMemoryStream.h"
#include "ge/OdGePoint2d.h"
#include "ge/OdGePoint3d.h"
#include "ge/OdGeScale3d.h"
#include "ge/OdGeVector2d.h"
#include "ge/OdGeVector3d.h"

#include "OdErrorMatchers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace
{
using Limits = std::numeric_limits<double>;

// Doubles are compared by their bits. That way -0.0 differs from 0.0, and a NaN, which never
// equals itself, can still be checked with its payload.
OdUInt64 bitsOf(double value)
{
    OdUInt64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Builds a double from exact bits, which the NaN-with-payload case needs.
double doubleFromBits(OdUInt64 bits)
{
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::string hexOf(const OdMemoryStream& stream)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    // Each byte gives two lowercase hex digits, high nibble first, so the byte 0xfe becomes "fe".
    for (std::size_t i = 0; i < stream.size(); ++i)
    {
        hex += kDigits[stream.data()[i] >> 4];
        hex += kDigits[stream.data()[i] & 15];
    }
    return hex;
}

// One value written and read back; the read side checks what it gets.
struct ValueCase
{
    std::string name;
    std::function<void(OdDbDwgFiler&)> write;
    std::function<void(OdDbDwgFiler&)> readAndCheck;
};

// Doubles are checked bitwise through bitsOf, so signed zero, denormals and NaN payloads must come
// back unchanged.
ValueCase doubleCase(const std::string& name, double value)
{
    return {name, [value](OdDbDwgFiler& f) { f.wrDouble(value); },
            [value](OdDbDwgFiler& f) { EXPECT_EQ(bitsOf(f.rdDouble()), bitsOf(value)); }};
}

ValueCase stringCase(const std::string& name, const std::wstring& value)
{
    return {name, [value](OdDbDwgFiler& f) { f.wrString(value); },
            [value](OdDbDwgFiler& f) { EXPECT_EQ(f.rdString().str(), value); }};
}

OdBinaryData patternBytes(OdUInt32 size)
{
    OdBinaryData data;
    data.resize(size);
    for (OdUInt32 i = 0; i < size; ++i)
        data[i] = static_cast<OdUInt8>(i * 7 + (i >> 8));
    return data;
}

std::vector<ValueCase> valueCases()
{
    // This order is also the write order in the determinism and truncation tests below.
    std::vector<ValueCase> cases = {
        {"bool",
         [](OdDbDwgFiler& f)
         {
             f.wrBool(true);
             f.wrBool(false);
         },
         [](OdDbDwgFiler& f)
         {
             EXPECT_TRUE(f.rdBool());
             EXPECT_FALSE(f.rdBool());
         }},
        {"int8",
         [](OdDbDwgFiler& f)
         {
             f.wrInt8(-128);
             f.wrInt8(127);
         },
         [](OdDbDwgFiler& f)
         {
             EXPECT_EQ(f.rdInt8(), -128);
             EXPECT_EQ(f.rdInt8(), 127);
         }},
        {"uint8", [](OdDbDwgFiler& f) { f.wrUInt8(255); },
         [](OdDbDwgFiler& f) { EXPECT_EQ(f.rdUInt8(), 255); }},
        {"int16",
         [](OdDbDwgFiler& f)
         {
             f.wrInt16(INT16_MIN);
             f.wrInt16(-2);
         },
         [](OdDbDwgFiler& f)
         {
             EXPECT_EQ(f.rdInt16(), INT16_MIN);
             EXPECT_EQ(f.rdInt16(), -2);
         }},
        {"int32",
         [](OdDbDwgFiler& f)
         {
             f.wrInt32(INT32_MIN);
             f.wrInt32(INT32_MAX);
         },
         [](OdDbDwgFiler& f)
         {
             EXPECT_EQ(f.rdInt32(), INT32_MIN);
             EXPECT_EQ(f.rdInt32(), INT32_MAX);
         }},
        {"uint32", [](OdDbDwgFiler& f) { f.wrUInt32(UINT32_MAX); },
         [](OdDbDwgFiler& f) { EXPECT_EQ(f.rdUInt32(), UINT32_MAX); }},
        {"int64",
         [](OdDbDwgFiler& f)
         {
             f.wrInt64(INT64_MIN);
             f.wrInt64(0x0102030405060708);
         },
         [](OdDbDwgFiler& f)
         {
             EXPECT_EQ(f.rdInt64(), INT64_MIN);
             EXPECT_EQ(f.rdInt64(), 0x0102030405060708);
         }},
        {"handle", [](OdDbDwgFiler& f) { f.wrDbHandle(OdDbHandle(0xFEDCBA9876543210u)); },
         [](OdDbDwgFiler& f) { EXPECT_EQ(f.rdDbHandle().value(), 0xFEDCBA9876543210u); }},
        doubleCase("zero", 0.0),
        doubleCase("negativeZero", -0.0),
        doubleCase("tenth", 0.1),
        doubleCase("max", Limits::max()),
        doubleCase("lowest", Limits::lowest()),
        doubleCase("smallestNormal", Limits::min()),
        doubleCase("smallestDenormal", Limits::denorm_min()),
        doubleCase("infinity", Limits::infinity()),
        doubleCase("negativeInfinity", -Limits::infinity()),
        doubleCase("quietNaN", Limits::quiet_NaN()),
        doubleCase("nanWithPayload", doubleFromBits(0xFFF8DEADBEEF0001u)),
        stringCase("emptyString", L""),
        stringCase("ascii", L"Visibility State 1"),
        stringCase("nonAscii", L"Gr\u00f6\u00dfe \u4e2d\u6587 \U0001F600"),
        stringCase("embeddedNul", std::wstring(L"a\0b", 3)),
        stringCase("loneSurrogates", std::wstring{L'x', wchar_t(0xD800), wchar_t(0xDFFF)}),
        stringCase("beyondUnicode", std::wstring{wchar_t(0x110000), wchar_t(0x7FFFFFFF), wchar_t(-1)}),
        {"point2d", [](OdDbDwgFiler& f) { f.wrPoint2d(OdGePoint2d(1.5, -2.25)); },
         [](OdDbDwgFiler& f)
         {
             const OdGePoint2d p = f.rdPoint2d();
             EXPECT_EQ(p.x, 1.5);
             EXPECT_EQ(p.y, -2.25);
         }},
        {"point3d", [](OdDbDwgFiler& f) { f.wrPoint3d(OdGePoint3d(1, 2, 3)); },
         [](OdDbDwgFiler& f)
         {
             const OdGePoint3d p = f.rdPoint3d();
             EXPECT_EQ(p.x, 1);
             EXPECT_EQ(p.y, 2);
             EXPECT_EQ(p.z, 3);
         }},
        {"vector2d", [](OdDbDwgFiler& f) { f.wrVector2d(OdGeVector2d(0.25, 4)); },
         [](OdDbDwgFiler& f)
         {
             const OdGeVector2d v = f.rdVector2d();
             EXPECT_EQ(v.x, 0.25);
             EXPECT_EQ(v.y, 4);
         }},
        {"vector3d", [](OdDbDwgFiler& f) { f.wrVector3d(OdGeVector3d(-1, 0, 1e-300)); },
         [](OdDbDwgFiler& f)
         {
             const OdGeVector3d v = f.rdVector3d();
             EXPECT_EQ(v.x, -1);
             EXPECT_EQ(v.y, 0);
             EXPECT_EQ(v.z, 1e-300);
         }},
        {"scale3d", [](OdDbDwgFiler& f) { f.wrScale3d(OdGeScale3d(2, -1, 0.5)); },
         [](OdDbDwgFiler& f)
         {
             const OdGeScale3d s = f.rdScale3d();
             EXPECT_EQ(s.sx, 2);
             EXPECT_EQ(s.sy, -1);
             EXPECT_EQ(s.sz, 0.5);
         }},
        {"emptyBinaryData", [](OdDbDwgFiler& f) { f.wrBinaryData(OdBinaryData()); },
         [](OdDbDwgFiler& f) { EXPECT_TRUE(f.rdBinaryData().isEmpty()); }},
        {"largeBinaryData", [](OdDbDwgFiler& f) { f.wrBinaryData(patternBytes(3 << 20)); },
         [](OdDbDwgFiler& f) { EXPECT_TRUE(f.rdBinaryData() == patternBytes(3 << 20)); }},
        {"rawBytes", [](OdDbDwgFiler& f) { f.wrBytes("\x00\xff\x7f", 3); },
         [](OdDbDwgFiler& f)
         {
             // The buffer holds exactly the three bytes written, the first of which is a NUL.
             char bytes[3];
             f.rdBytes(bytes, 3);
             EXPECT_EQ(std::string(bytes, 3), std::string("\x00\xff\x7f", 3));
         }},
    };
    return cases;
}

// gtest calls this to print a parameter, so failures show the case name rather than the raw
// object.
void PrintTo(const ValueCase& c, std::ostream* os)
{
    *os << c.name;
}

class FlatFilerValue : public ::testing::TestWithParam<ValueCase>
{
};

TEST_P(FlatFilerValue, ReadsBackWhatWasWritten)
{
    OdMemoryStreamPtr stream = OdMemoryStream::createNew();
    OdStaticRxObject<OdFlatFiler> writer;
    writer.setStreamBuf(stream);
    GetParam().write(writer);
    writer.wrInt32(0x5A5A5A5A); // a guard: the read must stop exactly where the write stopped

    OdStaticRxObject<OdFlatFiler> reader;
    // The reader gets its own stream over the written bytes, so it starts at the beginning
    // whatever the writer's position is.
    reader.setStreamBuf(OdFlatMemStream::createNew(stream->data(), stream->size()));
    GetParam().readAndCheck(reader);
    EXPECT_EQ(reader.rdInt32(), 0x5A5A5A5A);
    // Nothing may remain after the guard. A read that takes too few bytes breaks the guard value,
    // and one that takes too many fails on the guard or here.
    EXPECT_TRUE(reader.streamBuf()->isEof());
}

// The name generator turns each case name into the test name. The names are plain identifiers, as
// gtest requires.
INSTANTIATE_TEST_SUITE_P(AllKinds, FlatFilerValue, ::testing::ValuesIn(valueCases()),
                         [](const auto& info) { return info.param.name; });

TEST(OdFlatFiler, WritesTheDocumentedBytes)
{
    // The byte form is what proxies and drawing files keep: it must not drift.
    OdStaticRxObject<OdMemoryStream> stream;
    OdStaticRxObject<OdFlatFiler> filer;
    filer.setStreamBuf(&stream);
    // A bool gives the single byte 01.
    filer.wrBool(true);
    // Integers are little-endian, so -2 as 16 bits, 0xfffe, is written "feff", and 0x01020304
    // becomes "04030201".
    filer.wrInt16(-2);
    filer.wrInt32(0x01020304);
    // A double is written as its eight IEEE bytes, low byte first.
    filer.wrDouble(1.0);
    // A string carries a 32-bit byte count and then UTF-8. "A" takes one byte and the accented
    // letter takes two, hence the count 3.
    filer.wrString(L"A\u00e9");
    // A handle takes eight bytes, low byte first.
    filer.wrDbHandle(OdDbHandle(0x1F));
    // A lone surrogate is not refused. It is written as a three-byte sequence with the count 3.
    filer.wrString(std::wstring{wchar_t(0xD800)});
    EXPECT_EQ(hexOf(stream), "01"
                             "feff"
                             "04030201"
                             "000000000000f03f"
                             "03000000"
                             "41c3a9"
                             "1f00000000000000"
                             "03000000"
                             "eda080");
}

TEST(OdFlatFiler, SameValuesGiveSameBytes)
{
    // Each call writes every case to a new stream, so equal results show that the output depends
    // only on the values.
    auto bytesOf = []
    {
        OdStaticRxObject<OdMemoryStream> stream;
        OdStaticRxObject<OdFlatFiler> filer;
        filer.setStreamBuf(&stream);
        for (const ValueCase& c : valueCases())
            c.write(filer);
        return hexOf(stream);
    };
    EXPECT_EQ(bytesOf(), bytesOf());
}

TEST(OdFlatFiler, KindAndDatabaseAreSettable)
{
    OdStaticRxObject<OdFlatFiler> filer;
    // A new filer is a copy filer with no database.
    EXPECT_EQ(filer.filerType(), OdDb::kCopyFiler);
    EXPECT_EQ(filer.database(), nullptr);
    filer.setFilerType(OdDb::kFileFiler);
    auto* database = reinterpret_cast<OdDbDatabase*>(&filer); // only compared, never used
    filer.setDatabase(database);
    EXPECT_EQ(filer.filerType(), OdDb::kFileFiler);
    EXPECT_EQ(filer.database(), database);
}

TEST(OdFlatFiler, WithoutAStreamThrows)
{
    OdStaticRxObject<OdFlatFiler> filer;
    // No stream was set, so even a four-byte write has nowhere to go.
    EXPECT_OD_ERROR(filer.wrInt32(1), eNullObjectPointer);
}

TEST(OdFlatFiler, WritesIdsAsHandles)
{
    OdDbStub stub;
    // Only the stub's handle is set, and the filer writes an id as that handle.
    stub.handle = OdDbHandle(0xABC);
    OdStaticRxObject<OdMemoryStream> stream;
    OdStaticRxObject<OdFlatFiler> filer;
    filer.setStreamBuf(&stream);
    // A soft ownership id is written as its eight-byte handle, and the null id as eight zero
    // bytes.
    filer.wrSoftOwnershipId(OdDbObjectId(&stub));
    filer.wrHardPointerId(OdDbObjectId::kNull);
    EXPECT_EQ(hexOf(stream), "bc0a000000000000"
                             "0000000000000000");
    // Rewinding the shared stream lets the same filer read back what it wrote.
    stream.rewind();
    EXPECT_EQ(filer.rdDbHandle().value(), 0xABCu);
    // Eight zero bytes read as a hard pointer give the null id.
    EXPECT_TRUE(filer.rdHardPointerId().isNull());
}

// The module's element filer keeps ids in side arrays and passes text through its own string type.
class SideArrayFiler : public OdFlatFiler
{
public:
    // Ids go into these arrays in write order instead of into the stream. The two counters are the
    // read cursors, one per array.
    std::vector<OdDbObjectId> softPointers;
    std::vector<OdDbObjectId> hardOwners;
    std::size_t nextSoftPointer = 0;
    std::size_t nextHardOwner = 0;

    void wrSoftPointerId(const OdDbObjectId& id) override { softPointers.push_back(id); }
    void wrHardOwnershipId(const OdDbObjectId& id) override { hardOwners.push_back(id); }
    OdDbObjectId rdSoftPointerId() override { return take(softPointers, nextSoftPointer); }
    OdDbObjectId rdHardOwnershipId() override { return take(hardOwners, nextHardOwner); }
    // Each string is stored with a "<" prefix, and rdString drops that first character again with
    // mid(1).
    void wrString(const OdString& value) override { OdFlatFiler::wrString(OdString(L"<") + value); }
    OdString rdString() override { return OdFlatFiler::rdString().mid(1); }

private:
    // Hands out ids in the order they were written and advances the cursor. Reading past the last
    // one throws OdError_InvalidIndex.
    static OdDbObjectId take(const std::vector<OdDbObjectId>& ids, std::size_t& next)
    {
        if (next >= ids.size())
            throw OdError_InvalidIndex();
        return ids[next++];
    }
};

TEST(OdFlatFiler, SubclassesKeepIdsOutOfTheBytes)
{
    OdDbStub a, b, c;
    OdStaticRxObject<OdMemoryStream> stream;
    OdStaticRxObject<SideArrayFiler> filer;
    filer.setStreamBuf(&stream);
    filer.wrInt32(7);
    filer.wrSoftPointerId(&a);
    filer.wrHardOwnershipId(&b);
    filer.wrSoftPointerId(&c);
    filer.wrString(L"name");

    // Only the int32 and the string reach the stream. The count 5 covers the four letters plus the
    // "<" prefix, and no id bytes appear.
    EXPECT_EQ(hexOf(stream), "07000000"
                             "05000000"
                             "3c6e616d65");
    ASSERT_EQ(filer.softPointers.size(), 2u);
    ASSERT_EQ(filer.hardOwners.size(), 1u);

    stream.rewind();
    EXPECT_EQ(filer.rdInt32(), 7);
    EXPECT_EQ(filer.rdSoftPointerId(), OdDbObjectId(&a));
    EXPECT_EQ(filer.rdHardOwnershipId(), OdDbObjectId(&b));
    EXPECT_EQ(filer.rdSoftPointerId(), OdDbObjectId(&c));
    EXPECT_EQ(filer.rdString(), OdString(L"name"));
    // Both soft pointers were already read, so a third read runs past the array.
    EXPECT_OD_ERROR(filer.rdSoftPointerId(), eInvalidIndex);
}

// Damaged data: each case is the bytes and the read that meets them.
struct DamagedCase
{
    const char* name;
    std::string bytes;
    std::function<void(OdDbDwgFiler&)> read;
    OdResult expected;
};

// In the last six text cases, the 32-bit count equals the number of bytes that follow, so the
// error must come from decoding the text, not from running out of data. The three count cases
// claim more bytes than remain and expect eInvalidData rather than eEndOfFile. In shortHandle, the
// base filer reads an id as an eight-byte handle, so five bytes end early.
const DamagedCase kDamagedCases[] = {
    {"emptyInt32", "", [](OdDbDwgFiler& f) { f.rdInt32(); }, eEndOfFile},
    {"shortDouble", std::string(7, '\0'), [](OdDbDwgFiler& f) { f.rdDouble(); }, eEndOfFile},
    {"shortHandle", std::string(5, '\0'), [](OdDbDwgFiler& f) { f.rdSoftPointerId(); }, eEndOfFile},
    {"boolOutOfRange", "\x02", [](OdDbDwgFiler& f) { f.rdBool(); }, eInvalidData},
    {"stringCountTooLarge",
     std::string("\xff\xff\xff\xff"
                 "abc",
                 7),
     [](OdDbDwgFiler& f) { f.rdString(); }, eInvalidData},
    {"stringCountOneTooMany",
     std::string("\x04\x00\x00\x00"
                 "abc",
                 7),
     [](OdDbDwgFiler& f) { f.rdString(); }, eInvalidData},
    {"binaryCountTooLarge",
     std::string("\x00\x00\x00\x80"
                 "x",
                 5),
     [](OdDbDwgFiler& f) { f.rdBinaryData(); }, eInvalidData},
    {"rawBytesPastEnd", "ab",
     [](OdDbDwgFiler& f)
     {
         // Asks for three bytes where only two exist.
         char buffer[3];
         f.rdBytes(buffer, 3);
     },
     eEndOfFile},
    {"continuationAsLead", std::string("\x01\x00\x00\x00\x80", 5), [](OdDbDwgFiler& f) { f.rdString(); },
     eInvalidData},
    {"truncatedSequence", std::string("\x02\x00\x00\x00\xe4\xb8", 6), [](OdDbDwgFiler& f) { f.rdString(); },
     eInvalidData},
    {"overlongSlash", std::string("\x02\x00\x00\x00\xc0\xaf", 6), [](OdDbDwgFiler& f) { f.rdString(); },
     eInvalidData},
    {"badContinuation", std::string("\x03\x00\x00\x00\xe4\x41\x41", 7), [](OdDbDwgFiler& f) { f.rdString(); },
     eInvalidData},
    {"invalidLeadByte", std::string("\x01\x00\x00\x00\xff", 5), [](OdDbDwgFiler& f) { f.rdString(); },
     eInvalidData},
    {"sevenByteBeyond32Bits", std::string("\x07\x00\x00\x00\xfe\x84\x80\x80\x80\x80\x80", 11),
     [](OdDbDwgFiler& f) { f.rdString(); }, eInvalidData},
};

void PrintTo(const DamagedCase& c, std::ostream* os)
{
    *os << c.name;
}

class DamagedFlatData : public ::testing::TestWithParam<DamagedCase>
{
};

TEST_P(DamagedFlatData, AnswersAnError)
{
    const DamagedCase& c = GetParam();
    // An exactly sized heap copy lets the address sanitizer see any read past the data.
    std::vector<char> bytes(c.bytes.begin(), c.bytes.end());
    OdStaticRxObject<OdFlatFiler> filer;
    // The filer reads straight from the exactly sized copy.
    filer.setStreamBuf(OdFlatMemStream::createNew(bytes.data(), bytes.size()));
    EXPECT_OD_ERROR(c.read(filer), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedFlatData, ::testing::ValuesIn(kDamagedCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OdFlatFiler, EveryTruncationOfAWrittenRecordIsAnError)
{
    OdStaticRxObject<OdMemoryStream> stream;
    OdStaticRxObject<OdFlatFiler> writer;
    writer.setStreamBuf(&stream);
    // The same case list is written once here and read back for every cut.
    const std::vector<ValueCase> cases = valueCases();
    // largeBinaryData is left out. With its 3 MiB in the stream, the loop below would run over
    // three million prefixes, each reading everything.
    for (const ValueCase& c : cases)
        if (c.name != "largeBinaryData")
            c.write(writer);

    // Each cut, from 0 up to one byte short of the whole stream, must make some read fail. The
    // full length is not tried, since reading it would succeed.
    for (std::size_t cut = 0; cut < stream.size(); ++cut)
    {
        SCOPED_TRACE(cut);
        // Copying the prefix into its own vector sizes the buffer exactly to the cut.
        std::vector<OdUInt8> prefix(stream.data(), stream.data() + cut);
        OdStaticRxObject<OdFlatFiler> reader;
        reader.setStreamBuf(OdFlatMemStream::createNew(prefix.data(), prefix.size()));
        const auto readAll = [&]
        {
            for (const ValueCase& c : cases)
                if (c.name != "largeBinaryData")
                    c.readAndCheck(reader);
        };
        // A cut can land inside a fixed-size value or a count, which ends the data. It can also
        // land inside text whose count now exceeds the remaining bytes, which the damaged cases
        // show is invalid data. Either error is therefore accepted.
        EXPECT_OD_ERROR(readAll(), ::testing::AnyOf(eEndOfFile, eInvalidData));
    }
}
} // namespace
