// The database: handles and ids, adding objects, and the native binary file (round trip with
// identical bytes, unknown classes kept as proxies, malformed bytes answered with errors).
#include "DbTestObjects.h"
#include "db/OdDbBinaryFiler.h"
#include "db/OdDbDictionary.h"
#include "db/OdDbProxyObject.h"
#include "io/OdFlatMemStream.h"

#include "OdErrorMatchers.h"

#include <gtest/gtest.h>

using namespace dbtest;

namespace dbfile
{
/// A class that tests register and unregister to make records of unknown classes.
class Ghost : public Sample
{
    OD_RX_DECLARE_MEMBERS(Ghost);
};
// The factory attaches a new Ghost. The class is registered only between rxInit and rxUninit, so a
// file saved while Ghost is registered and read after rxUninit holds a class the reader does not
// know.
OD_RX_DEFINE_MEMBERS_EX(Ghost, Sample, []() -> OdRxObjectPtr { return OdRxObjectPtr(new Ghost, kOdRxObjAttach); }, 0,
                        0, 0, OdString(), OdString(), 0)

} // namespace dbfile
using dbfile::Ghost;

namespace
{
OdResult readBytes(const std::vector<OdUInt8>& bytes, OdDbDatabasePtr& loaded)
{
    // The tests expect loaded to stay null whenever the result is not eOk.
    OdStaticRxObject<OdFlatMemStream> stream(bytes.data(), bytes.size());
    return OdDbDatabase::readBinary(&stream, loaded);
}

/// The native format's version this library writes and reads.
constexpr OdUInt32 kFormatVersion = 2;

/// Writes native files value by value, for malformed variants.
struct FileBuilder
{
    // All header and record values go through filer into stream; bytes() returns what was written
    // so far.
    OdStaticRxObject<OdMemoryStream> stream;
    OdStaticRxObject<OdDbBinaryFiler> filer{&stream, OdDb::kFileFiler, nullptr};

    // The header holds the fixed leading bytes, the version, the handle seed, the handles of the
    // named objects dictionary and the application table, and the record count. Each malformed
    // case changes one of these or adds bad records.
    FileBuilder& header(OdUInt32 version, OdUInt64 seed, OdUInt64 nod, OdUInt64 regApps, OdUInt32 count)
    {
        const OdUInt8 magic[8] = {'M', 'C', 'E', 'L', 'L', 'D', 'B', 0x1A};
        filer.wrBytes(magic, sizeof magic);
        filer.wrUInt32(version);
        filer.wrDbHandle(OdDbHandle(seed));
        filer.wrDbHandle(OdDbHandle(nod));
        filer.wrDbHandle(OdDbHandle(regApps));
        filer.wrUInt32(count);
        return *this;
    }
    /// A record of a sample (base fields, then value, text and reference) plus extra bytes.
    FileBuilder& sample(const OdString& className, OdUInt64 handle, OdInt32 value, OdUInt32 extra = 0,
                        OdInt32 numReactors = 0)
    {
        // The body is written to its own stream first, so its size is known and can precede it as
        // the record's byte count.
        OdStaticRxObject<OdMemoryStream> body;
        OdStaticRxObject<OdDbBinaryFiler> out{&body, OdDb::kFileFiler, nullptr};
        // The values follow the order in which a Sample is read: two handles, the reactor count, a
        // zero count, the value, the text, then the reference.
        out.wrDbHandle(OdDbHandle());
        out.wrDbHandle(OdDbHandle());
        // numReactors lets cases place a negative or huge count inside the object's body.
        out.wrInt32(numReactors);
        out.wrInt32(0);
        out.wrInt32(value);
        out.wrString(L"t");
        out.wrDbHandle(OdDbHandle());
        // Extra zero bytes make the body longer than what a Sample reads, for the "record longer
        // than its object" case.
        for (OdUInt32 i = 0; i < extra; ++i)
            out.wrUInt8(0);
        // A record is framed as class name, handle, body length, then body.
        filer.wrString(className);
        filer.wrDbHandle(OdDbHandle(handle));
        filer.wrUInt32(static_cast<OdUInt32>(body.size()));
        filer.wrBytes(body.data(), static_cast<OdUInt32>(body.size()));
        return *this;
    }
    std::vector<OdUInt8> bytes() const { return std::vector<OdUInt8>(stream.data(), stream.data() + stream.size()); }
};

struct DatabaseTest : ::testing::Test
{
    OdDbDatabasePtr db = OdDbDatabase::createObject();
};
} // namespace

TEST_F(DatabaseTest, HandlesNameStableIdsEvenBeforeTheirObjectExists)
{
    EXPECT_TRUE(db->getOdDbObjectId(OdDbHandle()).isNull());
    EXPECT_TRUE(db->getOdDbObjectId(OdDbHandle(), true).isNull());
    // Without the create flag, an unknown handle gives null; with it, the database hands out an id
    // that stays the same but is not yet valid.
    EXPECT_TRUE(db->getOdDbObjectId(OdDbHandle(0x500)).isNull());
    const OdDbObjectId early = db->getOdDbObjectId(OdDbHandle(0x500), true);
    EXPECT_EQ(db->getOdDbObjectId(OdDbHandle(0x500)), early);
    EXPECT_EQ(early.database(), db.get());
    EXPECT_FALSE(early.isValid());

    SamplePtr sample = Sample::createObject();
    // Adding with handle 0x500 binds the object to the id made earlier and moves the seed to one
    // above it, 0x501.
    EXPECT_EQ(db->addOdDbObject(sample, OdDbObjectId(), OdDbHandle(0x500)), early);
    EXPECT_TRUE(early.isValid());
    EXPECT_EQ(sample->getDbHandle(), OdDbHandle(0x500));
    EXPECT_EQ(db->handseed(), OdDbHandle(0x501));
    EXPECT_EQ(db->addOdDbObject(sample), early) << "adding again answers the same id";

    const OdDbObjectId next = addSample(db, 1);
    EXPECT_EQ(next.getHandle(), OdDbHandle(0x501));
    // Asking for 0x502 with create reserves it, so the next add skips to 0x503 even though no
    // object has that handle.
    const OdDbObjectId dangling = db->getOdDbObjectId(OdDbHandle(0x502), true);
    EXPECT_TRUE(next < dangling);
    EXPECT_EQ(addSample(db, 2).getHandle(), OdDbHandle(0x503)) << "a handle someone holds an id of is skipped";
    EXPECT_FALSE(dangling.isValid());
}

TEST_F(DatabaseTest, AddingRefusesWhatCannotBeAdded)
{
    OdDbDatabasePtr other = OdDbDatabase::createObject();
    const OdDbObjectId foreign = addSample(other, 1);
    const OdDbHandle taken = addSample(db, 2).getHandle();
    // The cases are a null object, an object already in another database, and a handle that is
    // already taken.
    EXPECT_OD_ERROR(db->addOdDbObject(nullptr), eNullObjectPointer);
    EXPECT_OD_ERROR(db->addOdDbObject(openSample(foreign)), eInvalidInput);
    EXPECT_OD_ERROR(db->addOdDbObject(Sample::createObject(), OdDbObjectId(), taken), eDuplicateKey);
}

TEST_F(DatabaseTest, TheFilenameAndModifiedFlagAreKept)
{
    EXPECT_FALSE(db->isModified());
    db->setFilename(L"/tmp/drawing.mcdb");
    EXPECT_EQ(db->getFilename(), L"/tmp/drawing.mcdb");
    addSample(db, 1);
    EXPECT_TRUE(db->isModified());
    db->setModified(false);
    EXPECT_FALSE(db->isModified());
}

TEST_F(DatabaseTest, TheNativeFileReadsBackToTheSameBytes)
{
    OdDbDictionaryPtr nod = OdDbDictionary::cast(db->getNamedObjectsDictionaryId().openObject(OdDb::kForWrite));
    SamplePtr a = Sample::createObject();
    a->setValue(-5);
    // Text outside ASCII checks that strings survive the round trip.
    a->setText(L"\u65e5\u672c");
    const OdDbObjectId aId = nod->setAt(L"A", a);
    const OdDbObjectId bId = addSample(db, 6);
    a->setRef(bId);
    a->createExtensionDictionary();
    // The erased entry is not written, so the loaded dictionary holds only A.
    nod->setAt(L"ERASED", Sample::createObject());
    openSample(nod->getAt(L"ERASED"), OdDb::kForWrite)->erase();
    // Releasing the pointers closes both objects before saving.
    a.release();
    nod.release();

    const std::vector<OdUInt8> bytes = savedBytes(db);
    OdDbDatabasePtr loaded;
    ASSERT_EQ(readBytes(bytes, loaded), eOk);
    EXPECT_FALSE(loaded->isModified());
    EXPECT_EQ(loaded->handseed(), db->handseed());
    // Saving the loaded database gives the same bytes, so reading and writing lose and reorder
    // nothing.
    EXPECT_EQ(savedBytes(loaded), bytes);

    OdDbDictionaryPtr loadedNod = OdDbDictionary::cast(loaded->getNamedObjectsDictionaryId().openObject());
    ASSERT_FALSE(loadedNod.isNull());
    EXPECT_EQ(loadedNod->numEntries(), 1u) << "erased objects are not written";
    SamplePtr loadedA = openSample(loadedNod->getAt(L"A"));
    ASSERT_FALSE(loadedA.isNull());
    EXPECT_EQ(loadedA->getDbHandle(), aId.getHandle());
    EXPECT_EQ(loadedA->value(), -5);
    EXPECT_EQ(loadedA->text(), L"\u65e5\u672c");
    EXPECT_EQ(loadedA->ref().getHandle(), bId.getHandle());
    EXPECT_EQ(loadedA->ref().database(), loaded.get());
    EXPECT_EQ(loadedA->ownerId(), loaded->getNamedObjectsDictionaryId());
    EXPECT_FALSE(OdDbDictionary::cast(loadedA->extensionDictionary().openObject()).isNull());
    EXPECT_TRUE(loaded->newRegApp(L"NEW")) << "the registered-application table is usable";
    // "acad" already exists after loading, so adding it again gives false.
    EXPECT_FALSE(loaded->newRegApp(L"acad"));
}

TEST_F(DatabaseTest, ObjectsOfUnknownClassesComeBackUnchanged)
{
    Ghost::rxInit();
    SamplePtr ghost = Ghost::createObject();
    ghost->setValue(77);
    ghost->setText(L"boo");
    const OdDbObjectId ghostId = db->addOdDbObject(ghost);
    ghost.release();
    const std::vector<OdUInt8> original = savedBytes(db);
    // Unregistering before the read makes Ghost unknown, so the reader keeps the record as a
    // proxy.
    Ghost::rxUninit();

    OdDbDatabasePtr loaded;
    ASSERT_EQ(readBytes(original, loaded), eOk);
    const OdDbObjectId proxyId = loaded->getOdDbObjectId(ghostId.getHandle());
    {
        OdDbProxyObjectPtr proxy = OdDbProxyObject::cast(proxyId.openObject(OdDb::kForWrite));
        ASSERT_FALSE(proxy.isNull());
        EXPECT_EQ(proxy->originalClassName(), L"Ghost");
        EXPECT_FALSE(proxy->originalData().isEmpty());
        // A proxy goes through undo and copies like any object.
        loaded->startTransaction();
        proxy->createExtensionDictionary();
        loaded->abortTransaction();
        OdDbProxyObjectPtr copy = OdDbProxyObject::cast(proxy->clone());
        EXPECT_EQ(copy->originalData(), proxy->originalData());
    }
    // The proxy writes back its original class name and data unchanged.
    EXPECT_EQ(savedBytes(loaded), original);

    // With Ghost registered again, the bytes the proxy saved come back as a real Ghost with its
    // value and text.
    Ghost::rxInit();
    OdDbDatabasePtr known;
    ASSERT_EQ(readBytes(savedBytes(loaded), known), eOk);
    SamplePtr back = openSample(known->getOdDbObjectId(ghostId.getHandle()));
    ASSERT_FALSE(back.isNull());
    EXPECT_TRUE(back->isKindOf(Ghost::desc()));
    EXPECT_EQ(back->value(), 77);
    EXPECT_EQ(back->text(), L"boo");
    // Every Ghost object is released before the class is unregistered.
    back.release();
    known.release();
    Ghost::rxUninit();
}

TEST_F(DatabaseTest, EveryTruncationOfAFileIsAnsweredWithAnError)
{
    openSample(addSample(db, 1, L"text"), OdDb::kForWrite)->createExtensionDictionary();
    const std::vector<OdUInt8> bytes = savedBytes(db);
    // Every proper prefix is tried, from empty up to one byte short. Each must fail with one of
    // three errors and leave loaded null.
    for (std::size_t length = 0; length < bytes.size(); ++length)
    {
        SCOPED_TRACE(length);
        OdDbDatabasePtr loaded;
        const OdResult answer = readBytes(std::vector<OdUInt8>(bytes.begin(), bytes.begin() + length), loaded);
        EXPECT_TRUE(answer == eEndOfFile || answer == eInvalidFileFormat || answer == eInvalidData) << answer;
        EXPECT_TRUE(loaded.isNull());
    }
}

TEST_F(DatabaseTest, MalformedFilesAreAnsweredWithErrors)
{
    struct Case
    {
        const char* name;
        std::vector<OdUInt8> bytes;
        OdResult expected;
    };
    // A header with seed 2 and no records is the smallest valid file; each case below changes one
    // thing.
    std::vector<OdUInt8> wrongMagic = FileBuilder().header(kFormatVersion, 2, 0, 0, 0).bytes();
    wrongMagic[0] = 'X';
    std::vector<OdUInt8> trailing = FileBuilder().header(kFormatVersion, 2, 0, 0, 0).bytes();
    trailing.push_back(0);
    std::vector<OdUInt8> hugeLength = FileBuilder().header(kFormatVersion, 0x20, 0, 0, 1).sample(L"Sample", 0x10, 1).bytes();
    // Setting this byte to 0xFF makes the declared body length run past the end of the data, which
    // the table expects to answer with eEndOfFile.
    hugeLength[40 + 4 + 6 + 8] = 0xFF; // the byte count of the record ("Sample" is 6 bytes)
    const Case cases[] = {
        {"empty", {}, eInvalidFileFormat},
        {"wrong magic", wrongMagic, eInvalidFileFormat},
        {"newer version", FileBuilder().header(kFormatVersion + 1, 2, 0, 0, 0).bytes(), eInvalidFileFormat},
        {"older version", FileBuilder().header(kFormatVersion - 1, 2, 0, 0, 0).bytes(), eInvalidFileFormat},
        {"more records than bytes", FileBuilder().header(kFormatVersion, 2, 0, 0, 0x10000000).bytes(), eInvalidData},
        {"trailing bytes", trailing, eInvalidData},
        {"null handle", FileBuilder().header(kFormatVersion, 0x20, 0, 0, 1).sample(L"Sample", 0, 1).bytes(), eInvalidData},
        {"handles out of order",
         FileBuilder().header(kFormatVersion, 0x20, 0, 0, 2).sample(L"Sample", 0x11, 1).sample(L"Sample", 0x10, 2).bytes(),
         eInvalidData},
        {"repeated handle",
         FileBuilder().header(kFormatVersion, 0x20, 0, 0, 2).sample(L"Sample", 0x11, 1).sample(L"Sample", 0x11, 2).bytes(),
         eInvalidData},
        {"largest handle", FileBuilder().header(kFormatVersion, 0, 0, 0, 1).sample(L"Sample", ~OdUInt64(0), 1).bytes(),
         eInvalidData},
        {"seed not above the handles", FileBuilder().header(kFormatVersion, 0x10, 0, 0, 1).sample(L"Sample", 0x10, 1).bytes(),
         eInvalidData},
        {"empty class name", FileBuilder().header(kFormatVersion, 0x20, 0, 0, 1).sample(L"", 0x10, 1).bytes(), eInvalidData},
        {"record longer than its object", FileBuilder().header(kFormatVersion, 0x20, 0, 0, 1).sample(L"Sample", 0x10, 1, 3).bytes(),
         eInvalidData},
        {"record length past the end", hugeLength, eEndOfFile},
        {"negative count inside an object",
         FileBuilder().header(kFormatVersion, 0x20, 0, 0, 1).sample(L"Sample", 0x10, 1, 0, -1).bytes(), eInvalidData},
        {"huge count inside an object",
         FileBuilder().header(kFormatVersion, 0x20, 0, 0, 1).sample(L"Sample", 0x10, 1, 0, 0x7FFFFFFF).bytes(), eEndOfFile},
        {"named objects dictionary of another class",
         FileBuilder().header(kFormatVersion, 0x20, 0x10, 0, 1).sample(L"Sample", 0x10, 1).bytes(), eInvalidData},
        {"named objects dictionary missing", FileBuilder().header(kFormatVersion, 0x20, 0x15, 0, 0).bytes(), eInvalidData},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        OdDbDatabasePtr loaded;
        EXPECT_EQ(readBytes(c.bytes, loaded), c.expected);
        EXPECT_TRUE(loaded.isNull());
    }
    OdDbDatabasePtr loaded;
    // The builder's unchanged output loads, so each failure above comes from the one change in
    // that case.
    ASSERT_EQ(readBytes(FileBuilder().header(kFormatVersion, 0x20, 0, 0, 1).sample(L"Sample", 0x10, 4).bytes(), loaded), eOk)
        << "the builder itself writes a valid file";
    EXPECT_EQ(openSample(loaded->getOdDbObjectId(OdDbHandle(0x10)))->value(), 4);
}
