// DXF filing of the SDK's objects: the object's own 102 groups and 330 owner before the subclass
// marker, dictionaries, Xrecords and registered applications; round trips and the 69 answer.
#include "DbTestObjects.h"
#include "DxfRecord.h"

#include "db/OdDbAuditInfo.h"
#include "db/OdDbDictionary.h"
#include "db/OdDbRegAppTable.h"
#include "db/OdDbXrecord.h"
#include "db/OdResBuf.h"

#include <gtest/gtest.h>

using namespace dbtest;

namespace
{
using mctest::DxfRecord;

// dxfOf writes an object out as DXF text, readDxf reads text into an object and returns the result
// code, and itemsOf splits text into "code value" strings, the form the expected vectors use.
std::string dxfOf(const OdDbObject* object, OdDbDatabase* db)
{
    return DxfRecord::of(object, db).text();
}

OdResult readDxf(OdDbObject* object, const std::string& text, OdDbDatabase* db)
{
    return DxfRecord(text).readInto(object, db);
}

std::vector<std::string> itemsOf(const std::string& text)
{
    return DxfRecord(text).items();
}

// Builds DXF text straight from pairs of group code and value, so tests can feed input that
// writing an object would never produce, including broken sequences.
std::string dxfText(const std::vector<std::pair<int, std::string>>& items)
{
    OdDxfTextWriter writer;
    for (const auto& item : items)
        writer.writeString(item.first, item.second);
    return writer.text();
}

// owner and follower are two objects in the database, used only as the targets of owner, reactor
// and entry handles.
struct DxfFilingTest : ::testing::Test
{
    OdDbDatabasePtr db = OdDbDatabase::createObject();
    OdDbObjectId owner = addSample(db, 1);
    OdDbObjectId follower = addSample(db, 2);

    // Gives a handle as the ASCII text that appears as the value of the 330, 350 and 360 groups.
    std::string hex(const OdDbObjectId& id) const { return id.getHandle().ascii().toUtf8(); }
};
} // namespace

// The reactor group comes first, then the extension dictionary group, then the 330 owner group.
// The sample writes nothing after these. Reading the text back restores the owner, the same
// extension dictionary id and the reactor.
TEST_F(DxfFilingTest, TheObjectsOwnGroupsPrecedeTheSubclassData)
{
    const OdDbObjectId id = addSample(db, 3);
    SamplePtr object = openSample(id, OdDb::kForWrite);
    object->setOwnerId(owner);
    object->addPersistentReactor(follower);
    object->createExtensionDictionary();
    const std::string text = dxfOf(object, db);
    const std::vector<std::string> expected = {"102 {ACAD_REACTORS", "330 " + hex(follower), "102 }",
                                               "102 {ACAD_XDICTIONARY", "360 " + hex(object->extensionDictionary()),
                                               "102 }", "330 " + hex(owner)};
    EXPECT_EQ(itemsOf(text), expected);

    SamplePtr copy = Sample::createObject();
    // The 100 AcDbSample marker is appended so the reader finds the subclass marker after the
    // object's own groups.
    ASSERT_EQ(readDxf(copy, text + dxfText({{100, "AcDbSample"}}), db), eOk);
    EXPECT_EQ(copy->ownerId(), owner);
    EXPECT_EQ(copy->extensionDictionary(), object->extensionDictionary());
    ASSERT_EQ(copy->getPersistentReactors().size(), 1u);
    EXPECT_EQ(copy->getPersistentReactors()[0], follower);
}

// A 102 group of another application is skipped whole, including the 330 inside it, so no reactor
// is read from it, which the check below confirms. A 102 group without a leading brace, one never
// closed, or one closed by any text other than "}" gives eBadDxfSequence.
TEST_F(DxfFilingTest, ObjectGroupsOfOtherApplicationsAreSkippedAndBrokenGroupsRefused)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<int, std::string>> items;
        OdResult expected;
    };
    const Case cases[] = {
        {"other application's group",
         {{102, "{OTHER_APP"}, {330, "1"}, {70, "4"}, {102, "}"}, {330, hex(owner)}, {100, "AcDbSample"}},
         eOk},
        {"no groups and no owner", {{100, "AcDbSample"}}, eOk},
        {"group without brace", {{102, "ACAD_REACTORS"}, {102, "}"}}, eBadDxfSequence},
        {"group never closed", {{102, "{ACAD_REACTORS"}, {330, hex(follower)}}, eBadDxfSequence},
        {"group closed by another text", {{102, "{ACAD_REACTORS"}, {102, "{"}}, eBadDxfSequence},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SamplePtr object = Sample::createObject();
        EXPECT_EQ(readDxf(object, dxfText(c.items), db), c.expected);
        if (c.expected == eOk)
        {
            EXPECT_TRUE(object->getPersistentReactors().isEmpty());
        }
    }
}

// Entries are written sorted with case ignored ("a" before "B"), and the erased "GONE" entry is
// left out. The 281 value comes from setMergeStyle.
TEST_F(DxfFilingTest, DictionariesRoundTripAndNeedTheirMarker)
{
    OdDbDictionaryPtr dictionary = OdDbDictionary::createObject();
    const OdDbObjectId id = db->addOdDbObject(dictionary, owner);
    dictionary->setMergeStyle(OdDb::kDrcReplace);
    const OdDbObjectId b = dictionary->setAt(L"B", Sample::createObject());
    const OdDbObjectId a = dictionary->setAt(L"a", Sample::createObject());
    openSample(dictionary->setAt(L"GONE", Sample::createObject()), OdDb::kForWrite)->erase();
    const std::string text = dxfOf(dictionary, db);
    const std::vector<std::string> expected = {"330 " + hex(owner), "100 AcDbDictionary", "280 1", "281 2",
                                               "3 a",  "360 " + hex(a),   "3 B",  "360 " + hex(b)};
    EXPECT_EQ(itemsOf(text), expected) << "erased entries are not written";

    OdDbDictionaryPtr copy = OdDbDictionary::createObject();
    ASSERT_EQ(readDxf(copy, text, db), eOk);
    // Reading the text and writing it out again gives the same text.
    EXPECT_EQ(dxfOf(copy, db), text);
    EXPECT_EQ(copy->getAt(L"B"), b);

    // Without the AcDbDictionary marker, or with an entry handle given as 340, reading fails with
    // eBadDxfSequence. The reader also accepts entries as 350 groups, and two keys that are equal
    // with case ignored give eInvalidData.
    EXPECT_EQ(readDxf(OdDbDictionary::createObject(), dxfText({{330, "0"}, {3, "a"}}), db), eBadDxfSequence);
    EXPECT_EQ(readDxf(OdDbDictionary::createObject(),
                      dxfText({{100, "AcDbDictionary"}, {3, "a"}, {340, hex(a)}}), db),
              eBadDxfSequence);
    EXPECT_EQ(readDxf(OdDbDictionary::createObject(),
                      dxfText({{100, "AcDbDictionary"}, {3, "a"}, {350, hex(a)}, {3, "A"}, {350, hex(b)}}), db),
              eInvalidData)
        << "two keys equal with case ignored";
    EXPECT_FALSE(id.isNull());
}

// The chain holds one item of each kind of value. The double is written as 0.1, the bool as 1, and
// the point as 10/20/30 groups with one decimal place each.
TEST_F(DxfFilingTest, XrecordsRoundTripUpToTheExtendedData)
{
    OdDbXrecordPtr xrecord = OdDbXrecord::createObject();
    db->addOdDbObject(xrecord, owner);
    OdResBufPtr chain = OdResBuf::newRb(1, L"text");
    chain->setNext(OdResBuf::newRb(40, 0.1))
        ->setNext(OdResBuf::newRb(70, OdInt16(-3)))
        ->setNext(OdResBuf::newRb(90, OdInt32(123456)))
        ->setNext(OdResBuf::newRb(280, OdInt8(7)))
        ->setNext(OdResBuf::newRb(290, true))
        ->setNext(OdResBuf::newRb(10, OdGePoint3d(1, 2, 3)))
        ->setNext(OdResBuf::newRb(340, follower));
    xrecord->setFromRbChain(chain);
    xrecord->setMergeStyle(OdDb::kDrcIgnore);
    const std::string text = dxfOf(xrecord, db);
    const std::vector<std::string> expected = {"330 " + hex(owner), "100 AcDbXrecord", "280 1", "1 text", "40 0.1",
                                               "70 -3", "90 123456", "280 7", "290 1", "10 1.0", "20 2.0", "30 3.0",
                                               "340 " + hex(follower)};
    EXPECT_EQ(itemsOf(text), expected);

    OdDbXrecordPtr copy = OdDbXrecord::createObject();
    // Extended data after the chain is read without error but is not added to it, so writing the
    // copy gives the original text.
    ASSERT_EQ(readDxf(copy, text + dxfText({{1001, "ACAD"}, {1000, "x"}}), db), eOk);
    EXPECT_EQ(dxfOf(copy, db), text) << "the extended data after the chain is not part of it";
    // A record without the AcDbXrecord marker is refused.
    EXPECT_EQ(readDxf(OdDbXrecord::createObject(), dxfText({{330, "0"}, {1, "x"}}), db), eBadDxfSequence);
}

// A new database already has the ACAD record. It is written with its table as owner, both subclass
// markers, the name and the 70 flags. Text without the 2 name group is refused.
TEST_F(DxfFilingTest, RegisteredApplicationsRoundTrip)
{
    OdDbObjectId appId = OdDbRegAppTable::cast(db->getRegAppTableId().openObject())->getAt(L"ACAD");
    OdDbObjectPtr record = appId.openObject();
    const std::string text = dxfOf(record, db);
    const std::vector<std::string> expected = {"330 " + hex(db->getRegAppTableId()), "100 AcDbSymbolTableRecord",
                                               "100 AcDbRegAppTableRecord", "2 ACAD", "70 0"};
    EXPECT_EQ(itemsOf(text), expected);
    OdDbRegAppTableRecordPtr copy = OdDbRegAppTableRecord::createObject();
    ASSERT_EQ(readDxf(copy, text, db), eOk);
    EXPECT_EQ(copy->getName(), L"ACAD");
    EXPECT_EQ(readDxf(OdDbRegAppTableRecord::createObject(),
                      dxfText({{100, "AcDbSymbolTableRecord"}, {100, "AcDbRegAppTableRecord"}, {70, "0"}}), db),
              eBadDxfSequence)
        << "the name is missing";

    const std::string tableText = dxfOf(OdDbRegAppTable::cast(db->getRegAppTableId().openObject()), db);
    // The table itself is written with a null owner and reads back without error.
    EXPECT_EQ(itemsOf(tableText), (std::vector<std::string>{"330 0", "100 AcDbSymbolTable", "70 1"}));
    EXPECT_EQ(readDxf(OdDbRegAppTable::createObject(), tableText, db), eOk);
}

// Reading accepts an extension dictionary handle that points to a sample rather than a dictionary.
// Audit counts one error either way, but clears the handle only when fixing. An object with a real
// extension dictionary then audits with no errors.
TEST_F(DxfFilingTest, AuditClearsAnExtensionDictionaryThatIsNoDictionary)
{
    for (bool fix : {false, true})
    {
        SCOPED_TRACE(fix);
        SamplePtr object = Sample::createObject();
        ASSERT_EQ(readDxf(object, dxfText({{102, "{ACAD_XDICTIONARY"}, {360, hex(follower)}, {102, "}"}}), db), eOk);
        ASSERT_EQ(object->extensionDictionary(), follower);
        OdDbAuditInfo info(fix);
        object->audit(&info);
        EXPECT_EQ(info.numErrors(), 1);
        EXPECT_EQ(info.numFixes(), fix ? 1 : 0);
        EXPECT_EQ(object->extensionDictionary().isNull(), fix);
        OdDbAuditInfo again(fix);
        openSample(owner, OdDb::kForWrite)->createExtensionDictionary();
        openSample(owner)->audit(&again);
        EXPECT_EQ(again.numErrors(), 0) << "a real extension dictionary is fine";
    }
}
