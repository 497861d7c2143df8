// Dictionaries and extension dictionaries: keyed ownership, case-insensitive keys in sorted order,
// replacement, removal, hidden erased entries, erasure following ownership.
#include "DbTestObjects.h"
#include "db/OdDbDictionary.h"
#include "db/OdDbDictionaryIterator.h"

#include "OdErrorMatchers.h"

#include <gtest/gtest.h>

using namespace dbtest;

namespace
{
// Every test gets a new database, so the named objects dictionary starts empty and no entries
// carry over from one test to the next.
struct DictionaryTest : ::testing::Test
{
    OdDbDatabasePtr db = OdDbDatabase::createObject();

    // Opens the dictionary again on each call, read-only unless a mode is given, so a caller that
    // must change it has to ask for kForWrite.
    OdDbDictionaryPtr namedObjects(OdDb::OpenMode mode = OdDb::kForRead)
    {
        return OdDbDictionary::cast(db->getNamedObjectsDictionaryId().openObject(mode));
    }

    // Collects the entry names in the order the iterator gives them. That order is what the tests
    // compare, and the erased-entries test expects it to skip erased entries. Each OdString is
    // turned into a std::wstring so whole vectors can be compared with EXPECT_EQ.
    std::vector<std::wstring> keys()
    {
        std::vector<std::wstring> result;
        for (OdDbDictionaryIteratorPtr it = namedObjects()->newIterator(); !it->done(); it->next())
            result.push_back(it->name().c_str());
        return result;
    }
};
} // namespace

// A new database comes with an empty named objects dictionary that has no owner, and making it
// does not mark the database as modified.
TEST_F(DictionaryTest, TheNamedObjectsDictionaryComesWithTheDatabase)
{
    OdDbDictionaryPtr nod = namedObjects();
    ASSERT_FALSE(nod.isNull());
    EXPECT_EQ(nod->numEntries(), 0u);
    EXPECT_TRUE(nod->ownerId().isNull());
    EXPECT_FALSE(db->isModified());
}

// setAt gives an object that is in no database yet an id, makes the dictionary its owner, and
// returns that id.
TEST_F(DictionaryTest, SetAtAddsTheObjectOwnsItAndAnswersItsId)
{
    SamplePtr sample = Sample::createObject();
    OdDbObjectId id;
    {
        OdDbDictionaryPtr nod = namedObjects(OdDb::kForWrite);
        id = nod->setAt(L"FX_CUST_BLOCK_DATA", sample);
        // Pattern of the storage: make it, store it, then only read it.
        sample->downgradeOpen();
    }
    // The dictionary was closed at the end of the block above, but the sample stays open for read
    // until it is released below.
    EXPECT_EQ(sample->objectId(), id);
    EXPECT_EQ(sample->ownerId(), db->getNamedObjectsDictionaryId());
    EXPECT_EQ(sample->openMode(), OdDb::kForRead);
    // Closes the sample before the dictionary is opened again for the lookups.
    sample.release();

    OdDbDictionaryPtr nod = namedObjects();
    EXPECT_EQ(nod->getAt(L"FX_CUST_BLOCK_DATA"), id);
    // Lookups ignore case, but nameAt still gives back the key as it was stored.
    EXPECT_EQ(nod->getAt(L"fx_cust_block_data"), id) << "keys ignore case";
    EXPECT_EQ(nod->getAt(L"FX_CUST_BLOCK_DATA", OdDb::kForRead)->objectId(), id);
    EXPECT_EQ(nod->nameAt(id), L"FX_CUST_BLOCK_DATA");
    EXPECT_TRUE(nod->has(id));
    // Setting status to eOk first means the check below proves that getAt wrote eKeyNotFound into
    // it.
    OdResult status = eOk;
    EXPECT_TRUE(nod->getAt(L"MISSING", &status).isNull());
    EXPECT_EQ(status, eKeyNotFound);
    // The overload that opens the object returns a null pointer for a missing key.
    EXPECT_TRUE(nod->getAt(L"MISSING", OdDb::kForRead).isNull());
}

// The keys are added out of order and in mixed case; iteration gives them sorted with case
// ignored, and each keeps the case it was stored with.
TEST_F(DictionaryTest, EntriesIterateInKeyOrderCaseIgnored)
{
    {
        OdDbDictionaryPtr nod = namedObjects(OdDb::kForWrite);
        for (const wchar_t* key : {L"delta", L"Alpha", L"charlie", L"BRAVO"})
            nod->setAt(key, Sample::createObject());
    }
    const std::vector<std::wstring> expected = {L"Alpha", L"BRAVO", L"charlie", L"delta"};
    EXPECT_EQ(keys(), expected);
}

// "key" matches "KEY" with case ignored, so the second setAt replaces the entry: the first object
// is erased and the count stays at 1.
TEST_F(DictionaryTest, ReplacingAnEntryErasesTheObjectThatWasThere)
{
    OdDbDictionaryPtr nod = namedObjects(OdDb::kForWrite);
    const OdDbObjectId first = nod->setAt(L"KEY", Sample::createObject());
    const OdDbObjectId second = nod->setAt(L"key", Sample::createObject());
    EXPECT_NE(first, second);
    EXPECT_TRUE(first.isErased());
    EXPECT_EQ(nod->getAt(L"KEY"), second);
    EXPECT_EQ(nod->numEntries(), 1u);
    EXPECT_EQ(nod->nameAt(second), L"key") << "the entry takes the case given last";
    // Storing the object that is already under the key returns its own id and erases nothing.
    EXPECT_EQ(nod->setAt(L"key", openSample(second, OdDb::kForRead)), second) << "same object, nothing erased";
    EXPECT_FALSE(second.isErased());
}

// remove by key returns the removed id, or a null id when the key is missing. The object stays in
// the database with no owner. remove by id returns a bool, which is false once the id is no longer
// an entry.
TEST_F(DictionaryTest, RemoveGivesUpOwnershipWithoutErasing)
{
    OdDbDictionaryPtr nod = namedObjects(OdDb::kForWrite);
    const OdDbObjectId id = nod->setAt(L"A", Sample::createObject());
    EXPECT_TRUE(nod->remove(L"missing").isNull());
    EXPECT_EQ(nod->remove(L"a"), id);
    EXPECT_FALSE(nod->has(L"A"));
    EXPECT_FALSE(id.isErased());
    EXPECT_TRUE(openSample(id)->ownerId().isNull());
    const OdDbObjectId other = nod->setAt(L"B", Sample::createObject());
    EXPECT_TRUE(nod->remove(other));
    EXPECT_FALSE(nod->remove(other));
}

// Erasing an entry's object hides it from has, numEntries and iteration. erase(false) unerases it,
// and getAt then finds it again under its old key.
TEST_F(DictionaryTest, ErasedEntriesAreHiddenUntilUnerased)
{
    OdDbDictionaryPtr nod = namedObjects(OdDb::kForWrite);
    const OdDbObjectId id = nod->setAt(L"A", Sample::createObject());
    nod->setAt(L"B", Sample::createObject());
    openSample(id, OdDb::kForWrite)->erase();
    EXPECT_FALSE(nod->has(L"A"));
    EXPECT_FALSE(nod->has(id));
    EXPECT_EQ(nod->numEntries(), 1u);
    EXPECT_EQ(keys(), std::vector<std::wstring>{L"B"});
    openSample(id, OdDb::kForWrite, true)->erase(false);
    EXPECT_EQ(nod->getAt(L"A"), id);
}

// The child is put in the named objects dictionary first so that it is in the database; setAt on a
// dictionary outside any database throws, as in the misuse cases. Erasing the child also erases
// its entries, and unerasing it brings them back.
TEST_F(DictionaryTest, ErasingADictionaryErasesAndUnerasesItsEntries)
{
    OdDbDictionaryPtr child = OdDbDictionary::createObject();
    const OdDbObjectId childId = namedObjects(OdDb::kForWrite)->setAt(L"CHILD", child);
    const OdDbObjectId entry = child->setAt(L"E", Sample::createObject());
    child->erase();
    EXPECT_TRUE(entry.isErased());
    child->erase(false);
    EXPECT_FALSE(entry.isErased());
    EXPECT_FALSE(childId.isErased());
}

// setName fails when the new key already exists with case ignored ("b" against "B") or when the
// old key is missing. After a rename the entry sorts under its new key.
TEST_F(DictionaryTest, SetNameRenamesAnEntryUnlessTheNewKeyIsTaken)
{
    OdDbDictionaryPtr nod = namedObjects(OdDb::kForWrite);
    const OdDbObjectId a = nod->setAt(L"A", Sample::createObject());
    nod->setAt(L"B", Sample::createObject());
    EXPECT_FALSE(nod->setName(L"A", L"b"));
    EXPECT_FALSE(nod->setName(L"MISSING", L"C"));
    EXPECT_TRUE(nod->setName(L"A", L"Z"));
    EXPECT_EQ(nod->getAt(L"Z"), a);
    EXPECT_EQ(keys(), (std::vector<std::wstring>{L"B", L"Z"}));
}

// Each case is a captureless lambda, so it converts to the plain function pointer in Case. All
// cases share the fixture's database, and SCOPED_TRACE puts the case name on any failure.
TEST_F(DictionaryTest, MisuseThrows)
{
    struct Case
    {
        const char* name;
        OdResult code;
        void (*call)(OdDbDatabase*);
    };
    const Case cases[] = {
        {"empty key", eInvalidInput,
         [](OdDbDatabase* d) {
             OdDbDictionary::cast(d->getNamedObjectsDictionaryId().openObject(OdDb::kForWrite))
                 ->setAt(L"", Sample::createObject());
         }},
        {"null object", eNullObjectPointer,
         [](OdDbDatabase* d) {
             OdDbDictionary::cast(d->getNamedObjectsDictionaryId().openObject(OdDb::kForWrite))->setAt(L"A", nullptr);
         }},
        {"read-only dictionary", eNotOpenForWrite,
         [](OdDbDatabase* d) {
             OdDbDictionary::cast(d->getNamedObjectsDictionaryId().openObject(OdDb::kForRead))
                 ->setAt(L"A", Sample::createObject());
         }},
        {"non-resident dictionary and object", eNullObjectId,
         [](OdDbDatabase*) { OdDbDictionary::createObject()->setAt(L"A", Sample::createObject()); }},
        {"object of another database", eInvalidInput,
         [](OdDbDatabase* d) {
             // The object already belongs to another database, so adding it here is refused with
             // eInvalidInput.
             OdDbDatabasePtr other = OdDbDatabase::createObject();
             SamplePtr foreign = openSample(addSample(other, 1), OdDb::kForWrite);
             OdDbDictionary::cast(d->getNamedObjectsDictionaryId().openObject(OdDb::kForWrite))->setAt(L"A", foreign);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_OD_ERROR(c.call(db), c.code);
    }
}

// releaseExtensionDictionary returns false when there is none. createExtensionDictionary returns
// true only when it makes a new one, so a second call returns false.
TEST_F(DictionaryTest, AnExtensionDictionaryIsMadeOnceAndReleasedOnlyWhenEmpty)
{
    const OdDbObjectId id = addSample(db, 1);
    SamplePtr owner = openSample(id, OdDb::kForWrite);
    EXPECT_TRUE(owner->extensionDictionary().isNull());
    EXPECT_FALSE(owner->releaseExtensionDictionary());
    EXPECT_TRUE(owner->createExtensionDictionary());
    EXPECT_FALSE(owner->createExtensionDictionary());
    const OdDbObjectId xdictId = owner->extensionDictionary();
    OdDbDictionaryPtr xdict = OdDbDictionary::cast(xdictId.openObject(OdDb::kForWrite));
    ASSERT_FALSE(xdict.isNull());
    // The extension dictionary is owned by the object it belongs to.
    EXPECT_EQ(xdict->ownerId(), id);
    const OdDbObjectId entry = xdict->setAt(L"FxPurgePreventor", Sample::createObject());
    xdict.release();

    // The dictionary can be released only once it is empty. Releasing it erases the dictionary,
    // but the entry taken out earlier stays unerased because remove gave up ownership without
    // erasing.
    EXPECT_FALSE(owner->releaseExtensionDictionary()) << "not while it has entries";
    EXPECT_EQ(owner->extensionDictionary(), xdictId);
    OdDbDictionary::cast(xdictId.openObject(OdDb::kForWrite))->remove(L"FxPurgePreventor");
    EXPECT_TRUE(owner->releaseExtensionDictionary());
    EXPECT_TRUE(owner->extensionDictionary().isNull());
    EXPECT_TRUE(xdictId.isErased());
    EXPECT_FALSE(entry.isErased());
    // An object that is in no database cannot get an extension dictionary.
    EXPECT_FALSE(Sample::createObject()->createExtensionDictionary()) << "a non-resident object has none";
}

// Erasing the object also erases its extension dictionary and the dictionary's entries; unerasing
// it brings all of them back.
TEST_F(DictionaryTest, TheExtensionDictionaryFollowsItsObjectsErasure)
{
    const OdDbObjectId id = addSample(db, 1);
    SamplePtr owner = openSample(id, OdDb::kForWrite);
    owner->createExtensionDictionary();
    const OdDbObjectId xdictId = owner->extensionDictionary();
    const OdDbObjectId entry =
        OdDbDictionary::cast(xdictId.openObject(OdDb::kForWrite))->setAt(L"E", Sample::createObject());
    owner->erase();
    EXPECT_TRUE(xdictId.isErased());
    EXPECT_TRUE(entry.isErased());
    owner->erase(false);
    EXPECT_FALSE(xdictId.isErased());
    EXPECT_FALSE(entry.isErased());
}

// Removing, adding and creating an extension dictionary inside a transaction are all undone by
// abortTransaction. The saved bytes from before must match afterwards, which covers the whole
// database and not just the checks above.
TEST_F(DictionaryTest, AbortBringsBackEntriesAndTheExtensionDictionary)
{
    const OdDbObjectId id = addSample(db, 1);
    const OdDbObjectId kept = namedObjects(OdDb::kForWrite)->setAt(L"KEPT", Sample::createObject());
    const std::vector<OdUInt8> before = savedBytes(db);
    db->startTransaction();
    {
        OdDbDictionaryPtr nod = namedObjects(OdDb::kForWrite);
        nod->remove(L"KEPT");
        nod->setAt(L"NEW", Sample::createObject());
        SamplePtr owner = openSample(id, OdDb::kForWrite);
        owner->createExtensionDictionary();
        OdDbDictionary::cast(owner->extensionDictionary().openObject(OdDb::kForWrite))
            ->setAt(L"FxPurgePreventor", Sample::createObject());
    }
    db->abortTransaction();
    EXPECT_EQ(keys(), std::vector<std::wstring>{L"KEPT"});
    EXPECT_EQ(namedObjects()->getAt(L"KEPT"), kept);
    EXPECT_TRUE(openSample(id)->extensionDictionary().isNull());
    EXPECT_EQ(savedBytes(db), before);
}
