// The drawing file's DXF filer: round trips of every value kind through text, the bounds of one
// record's items, pushback, subclass markers, binary chunks, ids, codes a file cannot hold, and
// errors for values of the wrong kind.
#include "DxfRecord.h"

#include "db/OdDbDatabase.h"
#include "db/OdDbDictionary.h"
#include "db/OdDbXrecord.h"
#include "io/OdDxfError.h"
#include "ge/OdGe.h"
#include "ge/OdGePoint2d.h"
#include "ge/OdGePoint3d.h"
#include "ge/OdGeScale3d.h"
#include "ge/OdGeVector3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <ostream>

namespace
{
using Limits = std::numeric_limits<double>;
using mctest::DxfRecord;
using mctest::DxfRecordReader;

// Compares doubles by their bit pattern, so 0.0 and -0.0 count as different and a round trip must
// keep every bit, including the sign of zero; operator== would call them equal.
OdUInt64 bitsOf(double value)
{
    OdUInt64 bits;
    // memcpy copies the eight bytes without a pointer cast, which would break the aliasing rules.
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Runs the action and returns the code of any OdError it throws, or eOk if it returns normally.
// Other exception types are not caught here and reach the test framework.
OdResult errorOf(const std::function<void()>& action)
{
    try
    {
        action();
    }
    catch (const OdError& error)
    {
        return error.code();
    }
    return eOk;
}

// One value written under a group code and read back after nextItem() has answered that code.
struct DxfValueCase
{
    // Used as the test name by PrintTo and by the instantiation's name generator, so each name
    // must be unique and a valid test name.
    std::string name;
    // The group code the value is written under. The test expects nextItem() to answer this same
    // code before readAndCheck runs.
    int code;
    std::function<void(OdDbDxfFiler&, int)> write;
    // Called while the filer sits on the value's item. It must read exactly the items the write
    // produced, or the guard item that follows is read out of step.
    std::function<void(OdDbDxfFiler&)> readAndCheck;
};

// gtest calls this to print a parameter in its messages; without it the struct would be printed as
// raw bytes.
void PrintTo(const DxfValueCase& c, std::ostream* os)
{
    *os << c.name;
}

// Builds a case for a double under code 40. Every value except NaN must come back bit for bit,
// including -0.0, the infinities and the smallest denormal.
DxfValueCase realCase(const std::string& name, double value)
{
    return {name, 40, [value](OdDbDxfFiler& f, int code) { f.wrDouble(code, value); },
            [value](OdDbDxfFiler& f)
            {
                const double back = f.rdDouble();
                // NaN is unequal even to itself, and its payload bits need not survive text, so it
                // only has to stay NaN.
                if (std::isnan(value))
                    EXPECT_TRUE(std::isnan(back));
                else
                    EXPECT_EQ(bitsOf(back), bitsOf(value));
            }};
}

// Text goes under code 1 and is compared as a wide string. Non-ASCII letters, a character outside
// the basic plane, control characters, carets and surrounding spaces must all come back unchanged.
DxfValueCase textCase(const std::string& name, const std::wstring& value)
{
    return {name, 1, [value](OdDbDxfFiler& f, int code) { f.wrString(code, value); },
            [value](OdDbDxfFiler& f) { EXPECT_EQ(f.rdString().str(), value); }};
}

std::vector<DxfValueCase> dxfValueCases()
{
    // The integer cases use the limits of each width. int8 and uint8 share code 280, and int32 and
    // uint32 share code 90, so the read method that is called decides the signedness, not the
    // code.
    return {
        {"boolTrue", 290, [](OdDbDxfFiler& f, int c) { f.wrBool(c, true); },
         [](OdDbDxfFiler& f) { EXPECT_TRUE(f.rdBool()); }},
        {"boolFalse", 290, [](OdDbDxfFiler& f, int c) { f.wrBool(c, false); },
         [](OdDbDxfFiler& f) { EXPECT_FALSE(f.rdBool()); }},
        {"int8", 280, [](OdDbDxfFiler& f, int c) { f.wrInt8(c, -128); },
         [](OdDbDxfFiler& f) { EXPECT_EQ(f.rdInt8(), -128); }},
        {"uint8", 280, [](OdDbDxfFiler& f, int c) { f.wrUInt8(c, 255); },
         [](OdDbDxfFiler& f) { EXPECT_EQ(f.rdUInt8(), 255); }},
        {"int16", 70, [](OdDbDxfFiler& f, int c) { f.wrInt16(c, INT16_MIN); },
         [](OdDbDxfFiler& f) { EXPECT_EQ(f.rdInt16(), INT16_MIN); }},
        {"uint16", 70, [](OdDbDxfFiler& f, int c) { f.wrUInt16(c, 65535); },
         [](OdDbDxfFiler& f) { EXPECT_EQ(f.rdUInt16(), 65535); }},
        {"int32", 90, [](OdDbDxfFiler& f, int c) { f.wrInt32(c, INT32_MIN); },
         [](OdDbDxfFiler& f) { EXPECT_EQ(f.rdInt32(), INT32_MIN); }},
        {"uint32", 90, [](OdDbDxfFiler& f, int c) { f.wrUInt32(c, UINT32_MAX); },
         [](OdDbDxfFiler& f) { EXPECT_EQ(f.rdUInt32(), UINT32_MAX); }},
        {"int64", 160, [](OdDbDxfFiler& f, int c) { f.wrInt64(c, INT64_MIN); },
         [](OdDbDxfFiler& f) { EXPECT_EQ(f.rdInt64(), INT64_MIN); }},
        {"handle", 5, [](OdDbDxfFiler& f, int c) { f.wrHandle(c, OdDbHandle(0xFEDCBA9876543210u)); },
         [](OdDbDxfFiler& f) { EXPECT_EQ(f.rdHandle().value(), 0xFEDCBA9876543210u); }},
        realCase("zero", 0.0),
        realCase("negativeZero", -0.0),
        realCase("tenth", 0.1),
        realCase("third", 1.0 / 3),
        realCase("max", Limits::max()),
        realCase("lowest", Limits::lowest()),
        realCase("smallestNormal", Limits::min()),
        realCase("smallestDenormal", Limits::denorm_min()),
        realCase("infinity", Limits::infinity()),
        realCase("negativeInfinity", -Limits::infinity()),
        realCase("nan", Limits::quiet_NaN()),
        textCase("emptyText", L""),
        textCase("asciiText", L"CFxCustBlockProxyElement"),
        textCase("nonAsciiText", L"Gr\u00f6\u00dfe \u4e2d\u6587 \U0001F600"),
        textCase("controlCharacters", L"line 1\nline 2\r\ttab ^caret^ ^J"),
        textCase("surroundingSpaces", L"  padded  "),
        {"point2d", 10, [](OdDbDxfFiler& f, int c) { f.wrPoint2d(c, OdGePoint2d(1.5, -2.5)); },
         [](OdDbDxfFiler& f)
         {
             // The guard check after this case passes only if rdPoint2d reads the 10 item and also
             // takes the y item that follows it.
             const OdGePoint2d p = f.rdPoint2d();
             EXPECT_EQ(p.x, 1.5);
             EXPECT_EQ(p.y, -2.5);
         }},
        {"point3d", 10, [](OdDbDxfFiler& f, int c) { f.wrPoint3d(c, OdGePoint3d(1, 0.1, -1e300)); },
         [](OdDbDxfFiler& f)
         {
             // The 0.1 in y checks that the real is written without loss. The -1e300 in z checks
             // that the third item survives.
             const OdGePoint3d p = f.rdPoint3d();
             EXPECT_EQ(p.x, 1);
             EXPECT_EQ(p.y, 0.1);
             EXPECT_EQ(p.z, -1e300);
         }},
        {"vector3d", 210, [](OdDbDxfFiler& f, int c) { f.wrVector3d(c, OdGeVector3d(0, 0, 1)); },
         [](OdDbDxfFiler& f)
         {
             const OdGeVector3d v = f.rdVector3d();
             EXPECT_EQ(v.x, 0);
             EXPECT_EQ(v.y, 0);
             EXPECT_EQ(v.z, 1);
         }},
        {"scale3d", 41, [](OdDbDxfFiler& f, int c) { f.wrScale3d(c, OdGeScale3d(2, -1, 0.5)); },
         [](OdDbDxfFiler& f)
         {
             // The scale is written from code 41 and checked one factor at a time, so all three
             // values must be placed and collected starting from that code.
             const OdGeScale3d s = f.rdScale3d();
             EXPECT_EQ(s.sx, 2);
             EXPECT_EQ(s.sy, -1);
             EXPECT_EQ(s.sz, 0.5);
         }},
        {"angle", 50, [](OdDbDxfFiler& f, int c) { f.wrAngle(c, OdaPI / 2); },
         [](OdDbDxfFiler& f) { EXPECT_NEAR(f.rdAngle(), OdaPI / 2, 1e-15); }},
        {"binaryChunk", 310,
         [](OdDbDxfFiler& f, int c) {
             // The bytes 0x00 and 0xFF are the two extremes of a byte, which the hex text must
             // keep.
             f.wrBinaryChunk(c, OdBinaryData{0x00, 0xAB, 0xFF});
         },
         [](OdDbDxfFiler& f) {
             EXPECT_EQ(f.rdBinaryChunk(), (OdBinaryData{0x00, 0xAB, 0xFF}));
         }},
        {"softPointer", 330,
         [](OdDbDxfFiler& f, int c) { f.wrObjectId(c, f.database()->getNamedObjectsDictionaryId()); },
         [](OdDbDxfFiler& f) { EXPECT_EQ(f.rdObjectId(), f.database()->getNamedObjectsDictionaryId()); }},
        {"nullId", 340, [](OdDbDxfFiler& f, int c) { f.wrObjectId(c, OdDbObjectId::kNull); },
         [](OdDbDxfFiler& f) { EXPECT_TRUE(f.rdObjectId().isNull()); }},
    };
}

// The parameterized fixture over dxfValueCases(); it holds no state of its own.
class DxfFilerValue : public ::testing::TestWithParam<DxfValueCase>
{
};

TEST_P(DxfFilerValue, ReadsBackWhatWasWritten)
{
    const DxfValueCase& c = GetParam();
    // Each case gets a fresh database because ids are written and resolved through it; the
    // softPointer case writes the named objects dictionary's id.
    OdDbDatabasePtr db = OdDbDatabase::createObject();
    const DxfRecord record = DxfRecord::written(db, [&](OdDbDxfFiler* out) {
        c.write(*out, c.code);
        // The guard item also catches a read that takes too many or too few items, for example a
        // point that reads only x.
        out->wrInt32(90, 12345); // a guard: the read must end exactly where the write ended
    });
    record.read(db, [&](OdDbDxfFiler* in) {
        // Streaming the record text means a failure shows the whole record.
        EXPECT_EQ(in->nextItem(), c.code) << record.text();
        c.readAndCheck(*in);
        EXPECT_EQ(in->nextItem(), 90) << record.text();
        EXPECT_EQ(in->rdInt32(), 12345);
        // atEOF() is already true once the last item is read, before nextItem() returns -1.
        EXPECT_TRUE(in->atEOF());
        EXPECT_EQ(in->nextItem(), -1);
        return eOk;
    });
}

INSTANTIATE_TEST_SUITE_P(AllKinds, DxfFilerValue, ::testing::ValuesIn(dxfValueCases()),
                         [](const auto& info) { return info.param.name; });

// Checks the exact text. Codes are right-aligned in three columns (" 10"), and reals keep a
// decimal place ("1.0"). A point becomes items 10, 20 and 30, and the angle OdaPI is written in
// degrees as 180.0.
TEST(OdDbDxfRecordFiler, WritesTheUsualText)
{
    OdDbDatabasePtr db = OdDbDatabase::createObject();
    const OdDbObjectId owner = db->getNamedObjectsDictionaryId();
    const DxfRecord record = DxfRecord::written(db, [&](OdDbDxfFiler* filer) {
        filer->wrSubclassMarker(L"AcDbEntity");
        filer->wrObjectId(360, owner);
        filer->wrPoint3d(10, OdGePoint3d(1, 2, 0));
        filer->wrAngle(50, OdaPI);
    });
    // The handle text is taken from the id itself rather than written as a fixed value. Codes 100
    // and 360 already have three digits, so they get no padding.
    EXPECT_EQ(record.text(), "100\nAcDbEntity\n"
                             "360\n" + owner.getHandle().ascii().toUtf8() + "\n"
                             " 10\n1.0\n 20\n2.0\n 30\n0.0\n"
                             " 50\n180.0\n");
}

// DxfRecordReader splits the text at its 0 items. The value of each 0 item is the record's name,
// and the filer sees only the items up to the next 0.
TEST(OdDbDxfRecordFiler, ReadsOneRecordAtATimeAsTheFileReaderSplitsThem)
{
    const std::string text = "  0\nFIRST\n 90\n1\n  1\nA\n  0\nSECOND\n 90\n2\n";
    OdDbDatabasePtr db = OdDbDatabase::createObject();
    DxfRecordReader records(text, db);
    ASSERT_TRUE(records.next());
    EXPECT_EQ(records.name(), "FIRST");
    // The reader keeps the same filer for every record, so this reference is still valid after the
    // next call to next().
    OdDbDxfRecordFiler& filer = records.filer();
    EXPECT_FALSE(filer.atEOF());
    EXPECT_EQ(filer.nextItem(), 90);
    // Calling nextItem() without reading a value skips that value: the 90's value is never read,
    // yet the next call answers 1.
    EXPECT_EQ(filer.nextItem(), 1);
    EXPECT_TRUE(filer.atEOF());
    EXPECT_EQ(filer.nextItem(), -1);
    EXPECT_EQ(filer.nextItem(), -1) << "the end stays the end";
    // A value read when no item is left throws eEndOfFile rather than returning an empty string.
    EXPECT_EQ(errorOf([&] { filer.rdString(); }), eEndOfFile);

    ASSERT_TRUE(records.next());
    EXPECT_EQ(records.name(), "SECOND");
    EXPECT_EQ(records.line(), 7u);
    EXPECT_EQ(filer.nextItem(), 90);
    EXPECT_EQ(filer.rdInt32(), 2);
    EXPECT_TRUE(filer.atEOF());
    EXPECT_FALSE(records.next());
}

TEST(OdDbDxfRecordFiler, PushBackAndSubclassMarkers)
{
    // The database is null because markers, integers and strings are read without one.
    DxfRecord("100\nCFxCustBlockElement\n 90\n7\n100\nName\n").read(nullptr, [](OdDbDxfFiler* filer) {
        // A marker that does not match answers false and leaves the item unread, so the matching
        // call below still finds it.
        EXPECT_FALSE(filer->atSubclassData(L"OtherClass"));
        // A match makes the marker the current item; rdString then returns its name, and the next
        // nextItem() moves past it.
        EXPECT_TRUE(filer->atSubclassData(L"CFxCustBlockElement"));
        EXPECT_EQ(filer->rdString(), OdString(L"CFxCustBlockElement"));

        EXPECT_EQ(filer->nextItem(), 90);
        filer->pushBackItem();
        filer->pushBackItem(); // one level: the 90 item again, not the marker before it
        EXPECT_EQ(filer->nextItem(), 90);
        EXPECT_EQ(filer->rdInt32(), 7);
        // The next item is not a 100, so this answers false and leaves that item in place for
        // nextItem().
        EXPECT_FALSE(filer->atSubclassData(L"Other"));
        // A 100 item that is not asked for as a marker is plain text.
        EXPECT_EQ(filer->nextItem(), 100);
        EXPECT_EQ(filer->rdString(), OdString(L"Name"));
        // Stepping back onto a 100 item that was already read as text lets it be matched as a
        // marker.
        filer->pushBackItem();
        EXPECT_TRUE(filer->atSubclassData(L"Name"));
        EXPECT_EQ(filer->nextItem(), -1);
        // Pushing back at the end leaves the filer at the end, so nextItem() still answers -1.
        filer->pushBackItem();
        EXPECT_EQ(filer->nextItem(), -1);
        EXPECT_FALSE(filer->atSubclassData(L"Name"));
        return eOk;
    });
}

TEST(OdDbDxfRecordFiler, BinaryChunksReassembleLargeData)
{
    OdBinaryData data;
    // i * 31 is cut to a byte; for example i = 9 gives 279, stored as 23. The bytes vary, so
    // chunks put together in the wrong order would not compare equal.
    for (int i = 0; i < 1000; ++i)
        data.append(static_cast<OdUInt8>(i * 31));
    const DxfRecord record = DxfRecord::written(nullptr, [&](OdDbDxfFiler* out) {
        // The size item tells the reader how many bytes to collect.
        out->wrInt32(90, static_cast<OdInt32>(data.size()));
        // A single call here is enough even though the data spans several 310 items.
        out->wrBinaryChunk(310, data);
    });
    record.read(nullptr, [&](OdDbDxfFiler* in) {
        EXPECT_EQ(in->nextItem(), 90);
        const OdInt32 announced = in->rdInt32();
        OdBinaryData back;
        int chunks = 0;
        // The size is tested first, so nextItem() is not called once the data is complete; the
        // loop also stops at the first item that is not 310.
        while (static_cast<OdInt32>(back.size()) < announced && in->nextItem() == 310)
        {
            back.append(in->rdBinaryChunk());
            ++chunks;
        }
        EXPECT_EQ(back, data);
        // The arithmetic: 7 × 127 = 889 bytes, and the 111 left over fill an eighth chunk.
        EXPECT_EQ(chunks, 8); // 1000 bytes in chunks of 127
        EXPECT_TRUE(in->atEOF());
        return eOk;
    });
}

TEST(OdDbDxfRecordFiler, IdsResolveThroughTheDatabaseEvenBeforeTheirObject)
{
    OdDbDatabasePtr db = OdDbDatabase::createObject();
    std::vector<OdDbObjectId> ids;
    // 2A and 2a differ only in the case of their digits, 0 is the null handle, and the new
    // database has no object with handle FFFF.
    DxfRecord("330\n2A\n340\n2a\n350\n0\n360\nFFFF\n").read(db, [&](OdDbDxfFiler* filer) {
        // Each nextItem() answers the next code, and rdObjectId() turns that item's value into an
        // id.
        while (filer->nextItem() != -1)
            ids.push_back(filer->rdObjectId());
        return eOk;
    });
    ASSERT_EQ(ids.size(), 4u);
    EXPECT_EQ(ids[0].getHandle().value(), 0x2Au);
    EXPECT_EQ(ids[0], ids[1]) << "one handle, one id, whatever the case of its digits";
    EXPECT_TRUE(ids[2].isNull());
    EXPECT_EQ(ids[3].getHandle().value(), 0xFFFFu);
    // Reading the handle registered it in the database, so asking the database for the same handle
    // returns that same id instead of a new one.
    EXPECT_EQ(db->getOdDbObjectId(OdDbHandle(0xFFFF)), ids[3]) << "the object that comes later takes this id";
}

TEST(OdDbDxfRecordFiler, IdsOfObjectsAFileDoesNotHoldAreWrittenAsTheNullHandle)
{
    OdDbDatabasePtr db = OdDbDatabase::createObject();
    OdDbDatabasePtr other = OdDbDatabase::createObject();
    // The id is kept after its object is erased, so the write below sees an erased object.
    const OdDbObjectId erased = db->addOdDbObject(OdDbXrecord::createObject());
    erased.openObject(OdDb::kForWrite)->erase();
    const OdDbObjectId live = db->getNamedObjectsDictionaryId();
    const DxfRecord record = DxfRecord::written(db, [&](OdDbDxfFiler* filer) {
        filer->wrObjectId(330, live);
        filer->wrObjectId(340, erased);
        filer->wrObjectId(350, other->getNamedObjectsDictionaryId());
        // Passing true makes the database create an id for a handle that has no object.
        filer->wrObjectId(360, db->getOdDbObjectId(OdDbHandle(0xBEEF), true));
    });
    // items() gives one "code value" string per item. Only the live id keeps its handle.
    EXPECT_EQ(record.items(), (std::vector<std::string>{"330 " + live.getHandle().ascii().toUtf8(), "340 0",
                                                        "350 0", "360 0"}))
        << "erased, of another database, without object";
}

TEST(OdDbDxfRecordFiler, CodesAFileCannotHoldTravelUnderLegalCodesAndComeBack)
{
    struct Case
    {
        const char* name;
        int code;
        std::function<void(OdDbDxfFiler*, int)> write;
        int written;
    };
    // Each case pairs a code that no file item may carry with the legal code of the same value
    // kind that appears in the text. For example, the real under 5001 is written as 40, and the
    // read below gives 5001 back.
    const Case cases[] = {
        {"text", 5005, [](OdDbDxfFiler* f, int c) { f->wrString(c, L"t"); }, 1},
        {"real", 5001, [](OdDbDxfFiler* f, int c) { f->wrDouble(c, 0.5); }, 40},
        {"16-bit", 5003, [](OdDbDxfFiler* f, int c) { f->wrInt16(c, 3); }, 70},
        {"32-bit", 5010, [](OdDbDxfFiler* f, int c) { f->wrInt32(c, 4); }, 90},
        {"64-bit", -5, [](OdDbDxfFiler* f, int c) { f->wrInt64(c, 5); }, 160},
        {"8-bit", 2000, [](OdDbDxfFiler* f, int c) { f->wrInt8(c, 6); }, 280},
        {"boolean", 5004, [](OdDbDxfFiler* f, int c) { f->wrBool(c, true); }, 290},
        {"binary", 5009, [](OdDbDxfFiler* f, int c) { f->wrBinaryChunk(c, OdBinaryData{1, 2}); }, 310},
        {"handle", 5006, [](OdDbDxfFiler* f, int c) { f->wrHandle(c, OdDbHandle(0x1F)); }, 320},
        {"id", 5007, [](OdDbDxfFiler* f, int c) { f->wrObjectId(c, OdDbObjectId()); }, 330},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const DxfRecord record = DxfRecord::written(nullptr, [&](OdDbDxfFiler* filer) {
            filer->wrInt32(90, 1); // a legal item before it: positions count from the record's start
            c.write(filer, c.code);
        });
        // The text is parsed on its own, outside the filer, to check which code the file really
        // holds.
        OdDxfTextReader text(record.text());
        OdDxfItem item;
        // The second call leaves item on the written value, after the 90 guard.
        ASSERT_TRUE(text.next(item) && text.next(item));
        EXPECT_EQ(item.code, c.written);
        // Reading the same record through a filer must answer the original code, not the one the
        // file holds.
        record.read(nullptr, [&](OdDbDxfFiler* filer) {
            EXPECT_EQ(filer->nextItem(), 90);
            EXPECT_EQ(filer->nextItem(), c.code);
            return eOk;
        });
    }
}

struct BadValueCase
{
    const char* name;
    std::string text;
    std::function<void(OdDbDxfFiler&)> read;
    OdResult code;
    // The line the error must name; 0 means the error is a plain OdError that carries no line.
    OdUInt32 line;
};

void PrintTo(const BadValueCase& c, std::ostream* os)
{
    *os << c.name;
}

class DxfFilerBadValue : public ::testing::TestWithParam<BadValueCase>
{
};

TEST_P(DxfFilerBadValue, AnswersAnErrorNamingTheLine)
{
    const BadValueCase& c = GetParam();
    OdDbDatabasePtr db = OdDbDatabase::createObject();
    try
    {
        // The first nextItem() answers the record's first code; c.read then makes the error
        // happen.
        DxfRecord(c.text).read(db, [&](OdDbDxfFiler* filer) {
            filer->nextItem();
            c.read(*filer);
            return eOk;
        });
        // Reached only when nothing was thrown.
        ADD_FAILURE() << "no error";
    }
    catch (const OdDxfError& error)
    {
        EXPECT_EQ(error.code(), c.code) << error.what();
        EXPECT_EQ(error.line(), c.line) << error.what();
    }
    catch (const OdError& error)
    {
        // A plain OdError is accepted only for cases that expect no line.
        EXPECT_EQ(error.code(), c.code);
        EXPECT_EQ(c.line, 0u) << "expected a line number";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DxfFilerBadValue,
    ::testing::Values(
        BadValueCase{"notAnInteger", " 90\nseven\n", [](OdDbDxfFiler& f) { f.rdInt32(); }, eInvalidData, 2},
        BadValueCase{"realForInteger", " 90\n7.0\n", [](OdDbDxfFiler& f) { f.rdInt32(); }, eInvalidData, 2},
        BadValueCase{"int16OutOfRange", " 70\n32768\n", [](OdDbDxfFiler& f) { f.rdInt16(); }, eInvalidData,
                     2},
        BadValueCase{"negativeUnsigned", " 90\n-1\n", [](OdDbDxfFiler& f) { f.rdUInt32(); }, eInvalidData, 2},
        BadValueCase{"commaDecimal", " 40\n1,5\n", [](OdDbDxfFiler& f) { f.rdDouble(); }, eInvalidData, 2},
        BadValueCase{"emptyReal", " 40\n\n", [](OdDbDxfFiler& f) { f.rdDouble(); }, eInvalidData, 2},
        BadValueCase{"boolText", "290\ntrue\n", [](OdDbDxfFiler& f) { f.rdBool(); }, eInvalidData, 2},
        BadValueCase{"badHandle", "330\nXYZ\n", [](OdDbDxfFiler& f) { f.rdObjectId(); }, eInvalidData, 2},
        BadValueCase{"oddHex", "310\nABC\n", [](OdDbDxfFiler& f) { f.rdBinaryChunk(); }, eInvalidData, 2},
        BadValueCase{"nonHexChunk", "310\nABZZ\n", [](OdDbDxfFiler& f) { f.rdBinaryChunk(); }, eInvalidData,
                     2},
        BadValueCase{"readAtEnd", " 90\n1\n  0\nNEXT\n",
                     [](OdDbDxfFiler& f) {
                         f.nextItem();
                         f.rdInt32();
                     },
                     eEndOfFile, 3},
        BadValueCase{"missingValueLine", " 90\n1\n 90\n", [](OdDbDxfFiler& f) { f.nextItem(); }, eEndOfFile,
                     3},
        BadValueCase{"badCodeLine", " 90\n1\nnine\n1\n", [](OdDbDxfFiler& f) { f.nextItem(); }, eInvalidData,
                     3},
        BadValueCase{"pointWithoutY", " 10\n1.0\n 30\n2.0\n", [](OdDbDxfFiler& f) { f.rdPoint3d(); },
                     eBadDxfSequence, 0},
        BadValueCase{"badYOfPoint", " 10\n1.0\n 20\ny\n", [](OdDbDxfFiler& f) { f.rdPoint3d(); },
                     eInvalidData, 4}));

TEST(OdDbDxfRecordFiler, AMissingZReadsAsZero)
{
    DxfRecord(" 10\n1.0\n 20\n2.0\n 90\n5\n").read(nullptr, [](OdDbDxfFiler* filer) {
        EXPECT_EQ(filer->nextItem(), 10);
        // rdPoint3d reads the 10 and 20 items, finds a 90 where a 30 would be, and leaves z at 0.
        const OdGePoint3d p = filer->rdPoint3d();
        EXPECT_EQ(p.z, 0.0);
        EXPECT_EQ(filer->nextItem(), 90) << "the item after the point is left for the caller";
        return eOk;
    });
}

TEST(OdDbDxfRecordFiler, AWritingFilerHasNothingToReadAndAReadingOneRefusesWrites)
{
    OdDxfTextWriter writer;
    // This filer writes into a text writer and has no database.
    OdStaticRxObject<OdDbDxfRecordFiler> out(writer, nullptr);
    EXPECT_EQ(out.nextItem(), -1);
    EXPECT_EQ(errorOf([&] { out.rdInt32(); }), eEndOfFile);

    // Built without a writer, this filer only reads, and a write throws eInvalidContext.
    OdStaticRxObject<OdDbDxfRecordFiler> in(nullptr);
    EXPECT_EQ(errorOf([&] { in.wrInt32(90, 1); }), eInvalidContext);
    // Neither filer has mapped any code yet.
    EXPECT_TRUE(out.mappedCodes().empty() && in.mappedCodes().empty());
    EXPECT_EQ(in.filerType(), OdDb::kFileFiler);
}
} // namespace
