// The database's binary filer: ids resolved through the database on reading, and translated only
// by the cloning kinds.
#include "db/OdDbBinaryFiler.h"
#include "io/OdMemoryStream.h"
#include "db/OdDbDatabase.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>

namespace
{
// Stands in for the database's handle table and for a cloning id mapping.
class TableFiler : public OdDbBinaryFiler
{
public:
    using OdDbBinaryFiler::OdDbBinaryFiler;

    // table stands in for the handle table that resolveId reads through, and mapping for the clone
    // id mapping that translateId reads through; the test fills both in SetUp.
    std::map<OdUInt64, OdDbStub*> table;
    std::map<OdDbStub*, OdDbStub*> mapping;
    std::vector<OdDb::ReferenceType> translatedKinds;

protected:
    // Looks up the handle's value in table; a handle that is not there reads as the null id rather
    // than creating one.
    OdDbObjectId resolveId(const OdDbHandle& handle) override
    {
        auto found = table.find(handle.value());
        return found == table.end() ? OdDbObjectId::kNull : OdDbObjectId(found->second);
    }
    // Records every reference type it is asked about, so the test can see which kinds reach
    // translation and in what order; a stub that is not in mapping comes back unchanged.
    OdDbObjectId translateId(const OdDbObjectId& id, OdDb::ReferenceType type) override
    {
        translatedKinds.push_back(type);
        auto found = mapping.find(id.stub());
        return found == mapping.end() ? id : OdDbObjectId(found->second);
    }
};

// One filer type, with whether that type is expected to send the ids it reads through translateId.
struct KindCase
{
    OdDb::FilerType type;
    bool translates;
};

// Lets gtest name a failing parameter by its filer type instead of dumping its bytes.
void PrintTo(const KindCase& c, std::ostream* os)
{
    *os << "filer type " << c.type;
}

class BinaryFilerKind : public ::testing::TestWithParam<KindCase>
{
protected:
    OdDbStub source1, source2, clone1;
    OdStaticRxObject<OdMemoryStream> stream;
    // Declared after stream, so stream is built first and the filer can take its address; the
    // database is null because the overridden resolveId supplies the ids.
    OdStaticRxObject<TableFiler> filer{&stream, GetParam().type, nullptr};

    void SetUp() override
    {
        // source1 and source2 can be found by handle; clone1 (0x90) is reachable only as source1's
        // mapped value.
        source1.handle = 0x20;
        source2.handle = 0x21;
        clone1.handle = 0x90;
        filer.table = {{0x20, &source1}, {0x21, &source2}};
        filer.mapping = {{&source1, &clone1}};
    }
};

TEST_P(BinaryFilerKind, ResolvesIdsAndTranslatesOnlyWhenCloning)
{
    filer.wrHardOwnershipId(&source1);
    filer.wrSoftPointerId(&source2);
    filer.wrHardPointerId(OdDbObjectId::kNull);
    filer.wrSoftOwnershipId(&source1);
    // Reads start again at the first id written, in the same order as the writes.
    stream.rewind();

    const OdDbObjectId first = filer.rdHardOwnershipId();
    const OdDbObjectId second = filer.rdSoftPointerId();
    const OdDbObjectId third = filer.rdHardPointerId();
    const OdDbObjectId fourth = filer.rdSoftOwnershipId();

    // For kDeepCloneFiler the first id, written as source1 (0x20), resolves to source1 and then
    // maps to clone1; for kFileFiler it stays source1.
    OdDbStub* mappedSource1 = GetParam().translates ? &clone1 : &source1;
    EXPECT_EQ(first.stub(), mappedSource1);
    EXPECT_EQ(second.stub(), &source2) << "an id outside the mapping stays";
    EXPECT_TRUE(third.isNull());
    EXPECT_EQ(fourth.stub(), mappedSource1);
    // The translating kinds call translateId once per read, in write order, including the null
    // hard pointer.
    if (GetParam().translates)
    {
        const std::vector<OdDb::ReferenceType> expected = {OdDb::kHardOwnershipRef, OdDb::kSoftPointerRef,
                                                           OdDb::kHardPointerRef, OdDb::kSoftOwnershipRef};
        EXPECT_EQ(filer.translatedKinds, expected);
    }
    else
    {
        EXPECT_TRUE(filer.translatedKinds.empty());
    }
    EXPECT_EQ(filer.translatesIds(), GetParam().translates);
}

// Three kinds that leave ids alone and three that translate them.
INSTANTIATE_TEST_SUITE_P(
    Kinds, BinaryFilerKind,
    ::testing::Values(KindCase{OdDb::kFileFiler, false}, KindCase{OdDb::kCopyFiler, false},
                      KindCase{OdDb::kUndoFiler, false}, KindCase{OdDb::kIdXlateFiler, true},
                      KindCase{OdDb::kDeepCloneFiler, true}, KindCase{OdDb::kWblockCloneFiler, true}));

TEST(OdDbBinaryFiler, ResolvesHandlesThroughItsDatabaseCreatingIdsOnDemand)
{
    OdDbDatabasePtr db = OdDbDatabase::createObject();
    const OdDbObjectId nod = db->getNamedObjectsDictionaryId();
    OdStaticRxObject<OdMemoryStream> stream;
    OdStaticRxObject<OdDbBinaryFiler> filer(&stream, OdDb::kFileFiler, db);
    filer.wrHardOwnershipId(nod);
    // A bare handle with no stub behind it, so reading it forces the database to make an id.
    filer.wrDbHandle(OdDbHandle(0xBEEF)); // an object that is read later
    filer.wrSoftPointerId(OdDbObjectId::kNull);
    stream.rewind();

    EXPECT_EQ(filer.rdHardOwnershipId(), nod);
    // Steps back to the bare handle, which is then read as a soft pointer id.
    stream.seek(-16, OdDb::kSeekFromEnd);
    const OdDbObjectId later = filer.rdSoftPointerId();
    ASSERT_FALSE(later.isNull());
    EXPECT_EQ(later.getHandle().value(), 0xBEEFu);
    EXPECT_EQ(later.database(), db.get());
    // The id made on demand is registered, so looking the handle up again gives that same id.
    EXPECT_EQ(db->getOdDbObjectId(OdDbHandle(0xBEEF)), later) << "the database keeps the id made on demand";
    EXPECT_TRUE(filer.rdSoftPointerId().isNull());
}

// With no database and no overridden resolveId, even a handle that was written reads back as null.
TEST(OdDbBinaryFiler, WithoutADatabaseReadsIdsAsNull)
{
    OdDbStub stub;
    stub.handle = 0x5;
    OdStaticRxObject<OdMemoryStream> stream;
    OdStaticRxObject<OdDbBinaryFiler> filer(&stream, OdDb::kUndoFiler, nullptr);
    filer.wrSoftPointerId(&stub);
    stream.rewind();
    EXPECT_TRUE(filer.rdSoftPointerId().isNull());
    EXPECT_EQ(filer.filerType(), OdDb::kUndoFiler);
}
} // namespace
