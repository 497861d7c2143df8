// Extended data: groups per registered application, replacement and removal, silent removal for
// applications that are not registered, and survival through undo and the native file.
#include "DbTestObjects.h"
#include "db/OdResBuf.h"
#include "io/OdFlatMemStream.h"

#include "OdErrorMatchers.h"

#include <gtest/gtest.h>

using namespace dbtest;

namespace
{
// Links the items in the given order. setNext returns the item it just linked, so that item
// becomes the new tail. The first item becomes the head, and an empty list gives a null chain.
OdResBufPtr chainOf(std::initializer_list<OdResBufPtr> items)
{
    OdResBufPtr head, tail;
    for (const OdResBufPtr& item : items)
        tail = tail ? tail->setNext(item) : (head = item);
    return head;
}

OdResBufPtr appName(const wchar_t* name)
{
    // Each group in an extended-data chain starts with an item of this code, which names the
    // group's application.
    return OdResBuf::newRb(OdResBuf::kDxfRegAppName, name);
}

/// "APP:code=value" per item, for comparisons.
std::vector<std::wstring> describe(const OdResBuf* chain)
{
    std::vector<std::wstring> out;
    // Each item becomes "code=value". A point shows only its z, binary data only its byte count,
    // and a double the six decimals of to_wstring, so 2.5 reads "2.500000" and one appended byte
    // reads "1004=1". Kinds not handled below show "?".
    for (const OdResBuf* rb = chain; rb; rb = rb->next().get())
    {
        std::wstring value;
        switch (rb->kind())
        {
        case OdResBuf::Kind::kString: value = rb->getString().c_str(); break;
        case OdResBuf::Kind::kInt16: value = std::to_wstring(rb->getInt16()); break;
        case OdResBuf::Kind::kInt32: value = std::to_wstring(rb->getInt32()); break;
        case OdResBuf::Kind::kDouble: value = std::to_wstring(rb->getDouble()); break;
        case OdResBuf::Kind::kHandle: value = rb->getHandle().ascii().c_str(); break;
        case OdResBuf::Kind::kPoint3d: value = std::to_wstring(rb->getPoint3d().z); break;
        case OdResBuf::Kind::kBinaryChunk: value = std::to_wstring(rb->getBinaryChunk().size()); break;
        default: value = L"?"; break;
        }
        out.push_back(std::to_wstring(rb->restype()) + L"=" + value);
    }
    return out;
}

// The member initializers create the database and the sample's id before SetUp runs, so SetUp
// registers its two names on an existing database. ACAD is not registered here, yet the tests
// expect setXData to accept it.
struct XDataTest : ::testing::Test
{
    OdDbDatabasePtr db = OdDbDatabase::createObject();
    OdDbObjectId id = addSample(db, 1);

    void SetUp() override
    {
        db->newRegApp(L"AcDbBlockRepETag");
        db->newRegApp(L"AcDbDynamicBlockGUID");
    }
};
} // namespace

TEST_F(XDataTest, ApplicationsKeepTheirGroupsInOrder)
{
    SamplePtr object = openSample(id, OdDb::kForWrite);
    OdBinaryData bytes;
    bytes.append(7);
    // The second group is named in lower case, but the expected list shows it stored in the
    // registered spelling, so application names are matched without regard to case.
    ASSERT_EQ(object->setXData(chainOf({appName(L"ACAD"), OdResBuf::newRb(1000, L"a"),
                                        OdResBuf::newRb(1070, OdInt16(3)), OdResBuf::newRb(1002, L"{"),
                                        OdResBuf::newRb(1071, OdInt32(-4)), OdResBuf::newRb(1002, L"}"),
                                        appName(L"acdbblockrepetag"), OdResBuf::newRb(1040, 2.5),
                                        OdResBuf::newRb(1005, OdDbHandle(0x1F)), OdResBuf::newRb(1004, bytes),
                                        OdResBuf::newRb(1010, OdGePoint3d(0, 0, 9))})),
              eOk);
    const std::vector<std::wstring> all = {L"1001=ACAD",  L"1000=a",   L"1070=3",
                                           L"1002={",     L"1071=-4",  L"1002=}",
                                           L"1001=AcDbBlockRepETag", L"1040=2.500000", L"1005=1F",
                                           L"1004=1",     L"1010=9.000000"};
    EXPECT_EQ(describe(object->xData()), all);
    const std::vector<std::wstring> acad = {L"1001=ACAD", L"1000=a", L"1070=3", L"1002={", L"1071=-4", L"1002=}"};
    // Asking for one application returns only its group, with its 1001 name item, and the lookup
    // "acad" also ignores case.
    EXPECT_EQ(describe(object->xData(L"acad")), acad);
    // A registered application that has no data gives a null chain.
    EXPECT_TRUE(object->xData(L"AcDbDynamicBlockGUID").isNull());

    // A group replaces the application's data and leaves the others alone.
    ASSERT_EQ(object->setXData(chainOf({appName(L"ACAD"), OdResBuf::newRb(1000, L"b")})), eOk);
    EXPECT_EQ(describe(object->xData(L"ACAD")), (std::vector<std::wstring>{L"1001=ACAD", L"1000=b"}));
    // The untouched group still has its five items: the name plus 1040, 1005, 1004 and 1010.
    EXPECT_EQ(describe(object->xData(L"AcDbBlockRepETag")).size(), 5u);
}

TEST_F(XDataTest, AChainOfOnlyTheNameRemovesTheDataSilentlyForUnknownApplications)
{
    SamplePtr object = openSample(id, OdDb::kForWrite);
    // The result is not checked here, because the loop below checks each removal.
    object->setXData(chainOf({appName(L"ACAD"), OdResBuf::newRb(1000, L"x"), appName(L"AcDbBlockRepETag"),
                              OdResBuf::newRb(1070, OdInt16(1))}));
    // The removal sequence of customization data: registered, unregistered, without data.
    for (const wchar_t* name : {L"AcDbBlockRepETag", L"ACAD", L"AcDbDynamicBlockGUID", L"AcDbDynamicBlockTrueName",
                                L"AcDbDynamicBlockTrueName2"})
    {
        SCOPED_TRACE(name);
        // Each call passes a one-item chain that holds only the name. eOk is expected whether or
        // not the name is registered and whether or not it has data, and the lookup afterwards is
        // null.
        EXPECT_EQ(object->setXData(appName(name)), eOk);
        EXPECT_TRUE(object->xData(name).isNull());
    }
    // With both groups gone, the whole extended data is null, not an empty chain.
    EXPECT_TRUE(object->xData().isNull());
}

TEST_F(XDataTest, BadChainsAreRefusedAndChangeNothing)
{
    SamplePtr object = openSample(id, OdDb::kForWrite);
    object->setXData(chainOf({appName(L"ACAD"), OdResBuf::newRb(1000, L"kept")}));
    struct Case
    {
        const char* name;
        OdResBufPtr chain;
        OdResult expected;
    };
    // Data for an unregistered application gives eKeyNotFound, while the name-only chain of the
    // previous test succeeds silently for such names.
    const Case cases[] = {
        {"data for an unregistered application", chainOf({appName(L"NOBODY"), OdResBuf::newRb(1000, L"x")}),
         eKeyNotFound},
        {"item before any application", chainOf({OdResBuf::newRb(1000, L"x")}), eInvalidInput},
        {"code outside the extended-data range", chainOf({appName(L"ACAD"), OdResBuf::newRb(1, L"x")}),
         eInvalidInput},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each refused chain must leave the earlier ACAD group exactly as it was.
        EXPECT_EQ(object->setXData(c.chain), c.expected);
        EXPECT_EQ(describe(object->xData()), (std::vector<std::wstring>{L"1001=ACAD", L"1000=kept"}));
    }
    // Releasing the write-opened pointer lets the object be opened again, this time for read.
    object.release();
    SamplePtr reader = openSample(id, OdDb::kForRead);
    EXPECT_OD_ERROR(reader->setXData(appName(L"ACAD")), eNotOpenForWrite)
        << "changed an object open for read";
}

TEST_F(XDataTest, ExtendedDataSurvivesUndoAndTheNativeFile)
{
    // The temporary pointer closes the object at the end of this statement, before the undo record
    // starts, so "v1" is the state that undo returns to.
    openSample(id, OdDb::kForWrite)->setXData(chainOf({appName(L"ACAD"), OdResBuf::newRb(1000, L"v1")}));
    db->startUndoRecord();
    // Removing the ACAD group is the only change inside the undo record.
    openSample(id, OdDb::kForWrite)->setXData(appName(L"ACAD"));
    db->undo();
    const std::vector<std::wstring> expected = {L"1001=ACAD", L"1000=v1"};
    EXPECT_EQ(describe(openSample(id)->xData()), expected);

    const std::vector<OdUInt8> bytes = savedBytes(db);
    OdStaticRxObject<OdFlatMemStream> stream(bytes.data(), bytes.size());
    OdDbDatabasePtr loaded;
    ASSERT_EQ(OdDbDatabase::readBinary(&stream, loaded), eOk);
    // Ids differ between databases, so the object is found in the loaded one by its handle.
    EXPECT_EQ(describe(openSample(loaded->getOdDbObjectId(id.getHandle()))->xData()), expected);
}
