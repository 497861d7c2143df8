// Whole drawings as DXF text: objects, dictionaries, Xrecords with application value types,
// extension dictionaries, extended data and application classes travel and come back unchanged;
// what is not modelled is kept and written back; malformed text is refused with its line; the
// insertion base ($INSBASE) is the model space's origin. Files of other programs: cut short (refused
// or recovered), old releases (code pages, records without subclass markers), stale references.
#include "DxfTestObjects.h"
#include "base/OdNumberText.h"
#include "db/OdDbBlockTable.h"
#include "db/OdDbBlockTableRecord.h"
#include "db/OdDbDictionary.h"
#include "db/OdDbObjectIterator.h"
#include "db/OdDbRegAppTable.h"
#include "db/OdDbXrecord.h"
#include "dxf/OdDbDxfFileData.h"
#include "dxf/OdDbDxfFileWriter.h"
#include "dxf/OdDbDxfRecordFiler.h"
#include "dxf/OdDbDxfTable.h"
#include "dxf/OdDbDxfUnknownObject.h"
#include "entities/OdDbBlockReference.h"
#include "entities/OdDbLine.h"
#include "entities/OdDbText.h"
#include "io/OdDxfTextReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace dxftest;

namespace
{
// Links the items in their given order and returns the first one; head stays empty when the list
// is. tail takes what setNext returns, so each later item is linked after the previous one.
OdResBufPtr chainOf(std::initializer_list<OdResBufPtr> items)
{
    OdResBufPtr head, tail;
    for (const OdResBufPtr& item : items)
        tail = tail ? tail->setNext(item) : (head = item);
    return head;
}

// Same codes and values; ids compare by handle (the chains may come from two databases).
void expectSameChain(const OdResBuf* a, const OdResBuf* b)
{
    // index only labels the trace of a failing item, together with its group code.
    int index = 0;
    for (; a && b; a = a->next().get(), b = b->next().get(), ++index)
    {
        SCOPED_TRACE("item " + std::to_string(index) + " code " + std::to_string(a->restype()));
        // ASSERT leaves this function at the first differing code, since the values after a
        // mismatch would no longer line up.
        ASSERT_EQ(a->restype(), b->restype());
        if (a->kind() == OdResBuf::Kind::kObjectId)
            EXPECT_EQ(a->getObjectId().getHandle(), b->getObjectId().getHandle());
        else
            EXPECT_TRUE(a->isEqualTo(b));
    }
    // After the loop at least one pointer is null. Both being null means the chains had the same
    // length; otherwise one chain has items left over.
    EXPECT_EQ(a == nullptr, b == nullptr) << "chains of different lengths";
}

/// (code, value) of every item of DXF text.
std::vector<std::pair<int, std::string>> itemsOf(const std::string& text)
{
    std::vector<std::pair<int, std::string>> items;
    // The reader yields items in text order until next() returns false. Each value is copied into
    // a std::string, so the pairs outlive the reader.
    OdDxfTextReader reader(text);
    for (OdDxfItem item; reader.next(item);)
        items.emplace_back(item.code, std::string(item.value));
    return items;
}

// A drawing with every kind of object the OBJECTS section carries.
struct ObjectDrawing
{
    OdDbDatabasePtr db = OdDbDatabase::createObject();
    // These ids let the tests find the same objects again, by handle, in a drawing read back from
    // text.
    OdDbObjectId appDictionary, xrecord, custom, extensionRecord;

    ObjectDrawing()
    {
        // MYAPP is registered before the extended data below names it with its 1001 item.
        db->newRegApp(L"MYAPP");
        OdDbDictionaryPtr named = OdDbDictionary::cast(db->getNamedObjectsDictionaryId().openObject(OdDb::kForWrite));
        OdDbDictionaryPtr dictionary = OdDbDictionary::createObject();
        // setAt gives the named objects dictionary ownership of the new dictionary. Its id is
        // needed before the Xrecord's chain is built, because that chain holds a soft pointer to
        // it.
        appDictionary = named->setAt(L"MY_APP_DATA", dictionary);

        OdDbXrecordPtr record = OdDbXrecord::createObject();
        xrecord = dictionary->setAt(L"Values", record);
        // The chain mixes DXF codes (kDxf...) with application value types (kRt...). The writer
        // must carry the kRt... items under legal codes, with their originals recorded in extended
        // data. It also holds a caret in text and a soft pointer to its owning dictionary.
        record->setFromRbChain(chainOf({
            OdResBuf::newRb(OdResBuf::kDxfText, L"plain text ^ with caret"),
            OdResBuf::newRb(OdResBuf::kRtString, L"{GUID-1}"),
            OdResBuf::newRb(OdResBuf::kRtInt32, OdInt32(-7)),
            OdResBuf::newRb(OdResBuf::kRtInt16, OdInt16(12)),
            OdResBuf::newRb(OdResBuf::kRtDouble, 0.1),
            OdResBuf::newRb(OdResBuf::kRtAngle, 1.5),
            OdResBuf::newRb(OdResBuf::kRt3dPoint, OdGePoint3d(1, 2, 3)),
            OdResBuf::newRb(OdResBuf::kDxfInt32, OdInt32(90)),
            OdResBuf::newRb(OdResBuf::kDxfSoftPointerId, appDictionary),
        }));
        // The Xrecord gets an extension dictionary holding a second Xrecord, so that both the
        // extension dictionary and its owner relation have to travel.
        record->createExtensionDictionary();
        OdDbDictionaryPtr extension = OdDbDictionary::cast(record->extensionDictionary().openObject(OdDb::kForWrite));
        OdDbXrecordPtr inner = OdDbXrecord::createObject();
        extensionRecord = extension->setAt(L"Inner", inner);
        inner->setFromRbChain(chainOf({OdResBuf::newRb(OdResBuf::kDxfReal, 2.5)}));
        // The extended data starts with its application name, then carries a string, a 16-bit
        // integer, a point and a double near the bottom of the double range, each under an
        // extended data code.
        record->setXData(chainOf({OdResBuf::newRb(OdResBuf::kDxfRegAppName, L"MYAPP"),
                                  OdResBuf::newRb(1000, L"note"), OdResBuf::newRb(1070, OdInt16(3)),
                                  OdResBuf::newRb(1010, OdGePoint3d(4, 5, 6)), OdResBuf::newRb(1040, 1e-300)}));

        CustomPtr object = Custom::createObject();
        custom = dictionary->setAt(L"Custom", object);
        // The name has non-ASCII characters and the point a large coordinate. The target refers to
        // the Xrecord, so after reading it must be the object with the same handle.
        object->set(L"graph \u00e9\u4e2d", 42, OdGePoint3d(-1.5, 0.25, 1e10), xrecord);
    }
};
} // namespace

TEST(OdDbDxfFileTest, ObjectsComeBackUnchangedAndWriteTheSameText)
{
    ObjectDrawing drawing;
    // The text written first is the reference that the text of the drawing read back must match
    // exactly.
    const std::string first = dxfText(drawing.db);
    OdDbDrawingMessages messages;
    OdDbDatabasePtr back = readDxf(first, messages);
    ASSERT_FALSE(back.isNull());
    // The program wrote this file itself, so any message while reading it counts as a failure.
    for (const OdDbDrawingMessage& message : messages)
        ADD_FAILURE() << "unexpected note: " << message.format(OdString()).toUtf8();

    // Maps an id of the source drawing to the id with the same handle in the drawing read back.
    auto same = [&](const OdDbObjectId& id) { return back->getOdDbObjectId(id.getHandle()); };
    OdDbXrecordPtr original = OdDbXrecord::cast(drawing.xrecord.openObject(OdDb::kForRead));
    OdDbXrecordPtr record = OdDbXrecord::cast(same(drawing.xrecord).openObject(OdDb::kForRead));
    ASSERT_FALSE(record.isNull());
    expectSameChain(original->rbChain(), record->rbChain());
    expectSameChain(original->xData(), record->xData());
    EXPECT_EQ(record->extensionDictionary().getHandle(), original->extensionDictionary().getHandle());
    // The owner relation comes back: the Xrecord is still owned by the application dictionary,
    // compared by handle.
    EXPECT_EQ(record->ownerId().getHandle(), drawing.appDictionary.getHandle());
    OdDbXrecordPtr inner = OdDbXrecord::cast(same(drawing.extensionRecord).openObject(OdDb::kForRead));
    ASSERT_FALSE(inner.isNull());
    // Both ids here belong to the drawing read back, so they can be compared directly.
    EXPECT_EQ(inner->ownerId(), record->extensionDictionary());

    CustomPtr custom = Custom::cast(same(drawing.custom).openObject(OdDb::kForRead));
    ASSERT_FALSE(custom.isNull());
    EXPECT_EQ(custom->fields().m_name, OdString(L"graph \u00e9\u4e2d"));
    EXPECT_EQ(custom->fields().m_count, 42);
    EXPECT_EQ(custom->fields().m_point, OdGePoint3d(-1.5, 0.25, 1e10));
    EXPECT_EQ(custom->fields().m_target, same(drawing.xrecord));

    OdDbDictionaryPtr named = OdDbDictionary::cast(back->getNamedObjectsDictionaryId().openObject(OdDb::kForRead));
    ASSERT_FALSE(named.isNull());
    EXPECT_EQ(named->getAt(L"MY_APP_DATA"), same(drawing.appDictionary));

    // Writing the read drawing gives the same text again, so a round trip adds, loses and reorders
    // nothing.
    EXPECT_EQ(dxfText(back), first);
}

TEST(OdDbDxfFileTest, CodesDxfCannotHoldTravelUnderLegalCodesWithTheirOriginalsInExtendedData)
{
    ObjectDrawing drawing;
    const std::string text = dxfText(drawing.db);
    bool recorded = false;
    for (const auto& item : itemsOf(text))
    {
        // Every code written lies from 0 to 1071. The Xrecord's application value types must
        // therefore have been written under other codes.
        EXPECT_TRUE(item.first >= 0 && item.first <= 1071) << "code " << item.first;
        // A 1001 item naming OD_VALUE_TYPES marks the extended data that records the original
        // types.
        recorded = recorded || (item.first == 1001 && item.second == "OD_VALUE_TYPES");
    }
    EXPECT_TRUE(recorded);
    // The application is registered, so that other programs accept the extended data.
    OdDbSymbolTablePtr apps = OdDbSymbolTable::cast(drawing.db->getRegAppTableId().openObject(OdDb::kForRead));
    // Writing also registered the writer's application in the source drawing's application table.
    EXPECT_TRUE(apps->has(OdDbDxfFileWriter::kValueTypesApp));
}

TEST(OdDbDxfFileTest, ClassesListApplicationClassesWithTheirObjectCount)
{
    ObjectDrawing drawing;
    const auto items = itemsOf(dxfText(drawing.db));
    // The CLASS entry of Custom, item for item. 91 holds 1, the count of Custom objects in the
    // drawing.
    const std::vector<std::pair<int, std::string>> expected = {
        {0, "CLASS"}, {1, "DXFTEST_CUSTOM"}, {2, "Custom"}, {3, "DxfTest Classes"},
        {90, "1153"}, {91, "1"},           {280, "0"},     {281, "0"}};
    // std::search finds the items only as one consecutive run, so their order matters as well as
    // their presence.
    auto found = std::search(items.begin(), items.end(), expected.begin(), expected.end());
    EXPECT_NE(found, items.end());
}

TEST(OdDbDxfFileTest, CompletedDrawingHasTheStandardTablesAndDictionaries)
{
    OdDbDatabasePtr db = OdDbDatabase::createObject();
    // Only the side effect matters here: writing completes the empty drawing with the standard
    // tables and dictionaries checked below.
    dxfText(db);
    const std::vector<std::pair<const wchar_t*, std::vector<const wchar_t*>>> tables = {
        {L"VPORT", {L"*Active"}},
        {L"LTYPE", {L"ByBlock", L"ByLayer", L"Continuous"}},
        {L"LAYER", {L"0"}},
        {L"STYLE", {L"Standard"}},
        {L"VIEW", {}},
        {L"UCS", {}},
        {L"DIMSTYLE", {L"Standard"}},
    };
    for (const auto& table : tables)
    {
        SCOPED_TRACE(OdString(table.first).toUtf8());
        // Each table is looked up by name. An empty record list, as for VIEW and UCS, checks only
        // that the table exists.
        OdDbDxfTablePtr kept = OdDbDxfTable::cast(OdDbDxfTable::find(db, table.first).openObject(OdDb::kForRead));
        ASSERT_FALSE(kept.isNull());
        for (const wchar_t* record : table.second)
            EXPECT_TRUE(kept->has(record)) << OdString(record).toUtf8();
    }
    OdDbDictionaryPtr named = OdDbDictionary::cast(db->getNamedObjectsDictionaryId().openObject(OdDb::kForRead));
    EXPECT_TRUE(named->has(L"ACAD_GROUP"));
    // The multiline style dictionary is found under the named objects dictionary and must hold a
    // Standard style.
    OdDbDictionaryPtr styles = OdDbDictionary::cast(named->getAt(L"ACAD_MLINESTYLE", OdDb::kForRead));
    ASSERT_FALSE(styles.isNull());
    EXPECT_TRUE(styles->has(L"Standard"));
}

namespace
{
// A file of another program: header variables, a class entry, a layer with extended data, an
// image definition (not modelled) in a dictionary, and a thumbnail section.
const char* const kForeignFile = R"(  0
SECTION
  2
HEADER
  9
$ACADVER
  1
AC1027
  9
$INSUNITS
 70
4
  9
$CUSTOMVAR
 40
2.5
  9
$HANDSEED
  5
100
  0
ENDSEC
  0
SECTION
  2
CLASSES
  0
CLASS
  1
IMAGEDEF
  2
AcDbRasterImageDef
  3
ISM
 90
0
 91
1
280
0
281
0
  0
ENDSEC
  0
SECTION
  2
TABLES
  0
TABLE
  2
APPID
  5
3
330
0
100
AcDbSymbolTable
 70
1
  0
APPID
  5
12
330
3
100
AcDbSymbolTableRecord
100
AcDbRegAppTableRecord
  2
ACAD
 70
0
  0
ENDTAB
  0
TABLE
  2
LAYER
  5
2
330
0
100
AcDbSymbolTable
 70
1
  0
LAYER
  5
10
330
2
100
AcDbSymbolTableRecord
100
AcDbLayerTableRecord
  2
Walls
 70
4
 62
1
  6
Continuous
1001
ACAD
1000
keep me
  0
ENDTAB
  0
ENDSEC
  0
SECTION
  2
OBJECTS
  0
DICTIONARY
  5
C
330
0
100
AcDbDictionary
281
1
  3
ACAD_IMAGE_DICT
350
D
  0
DICTIONARY
  5
D
330
C
100
AcDbDictionary
281
1
  3
photo
350
E
  0
IMAGEDEF
  5
E
102
{ACAD_REACTORS
330
D
102
}
330
D
100
AcDbRasterImageDef
 90
0
  1
photo.png
 10
640.0
 20
480.0
 11
1.0
 21
1.0
280
1
281
0
  0
ENDSEC
  0
SECTION
  2
THUMBNAILIMAGE
 90
3
310
0A0B0C
  0
ENDSEC
  0
EOF
)";

// Whether items holds sequence as consecutive items.
bool holds(const std::vector<std::pair<int, std::string>>& items, const std::vector<std::pair<int, std::string>>& sequence)
{
    // True only when the whole sequence appears as one consecutive run in items.
    return std::search(items.begin(), items.end(), sequence.begin(), sequence.end()) != items.end();
}
} // namespace

TEST(OdDbDxfFileTest, WhatIsNotModelledIsKeptWrittenBackAndReported)
{
    OdDbDrawingMessages messages;
    OdDbDatabasePtr db = readDxf(kForeignFile, messages);
    ASSERT_FALSE(db.isNull());
    const OdDbDrawingMessage* unknown = findMessage(messages, OdDbDrawingMessage::kUnknownRecord, L"IMAGEDEF");
    ASSERT_NE(unknown, nullptr);
    // In kForeignFile, 147 is the text line of the 0 code that starts the IMAGEDEF record, not the
    // line of its name. The count of 1 is that single record.
    EXPECT_EQ(unknown->line, 147u);
    EXPECT_EQ(unknown->count, 1u);
    const OdDbDrawingMessage* section = findMessage(messages, OdDbDrawingMessage::kKeptAsRead);
    ASSERT_NE(section, nullptr);
    // 179 is the line of the 0 code before SECTION, so the message points at where the kept
    // section starts.
    EXPECT_EQ(section->line, 179u) << "the SECTION record of THUMBNAILIMAGE";

    // In the file, 0xE is the image definition and 0xD the dictionary entry photo that names it.
    // The record is kept as an unknown object under its DXF name, with its owner and the single
    // reactor of its {ACAD_REACTORS group.
    OdDbDxfUnknownObjectPtr image = OdDbDxfUnknownObject::cast(db->getOdDbObjectId(0xE).openObject(OdDb::kForRead));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image->dxfName(), OdString(L"IMAGEDEF"));
    EXPECT_EQ(image->ownerId(), db->getOdDbObjectId(0xD));
    EXPECT_EQ(image->getPersistentReactors().size(), 1u);

    const auto items = itemsOf(dxfText(db));
    // Each run must appear in the written text as it was read. These are header variables that are
    // not modelled, the class entry, the layer with its extended data, the image definition and
    // the whole thumbnail section.
    const std::vector<std::vector<std::pair<int, std::string>>> kept = {
        {{9, "$INSUNITS"}, {70, "4"}},
        {{9, "$CUSTOMVAR"}, {40, "2.5"}},
        {{0, "CLASS"}, {1, "IMAGEDEF"}, {2, "AcDbRasterImageDef"}, {3, "ISM"}},
        {{0, "LAYER"}, {5, "10"}, {330, "2"}, {100, "AcDbSymbolTableRecord"}, {100, "AcDbLayerTableRecord"},
         {2, "Walls"}, {70, "4"}, {62, "1"}, {6, "Continuous"}, {1001, "ACAD"}, {1000, "keep me"}},
        {{0, "IMAGEDEF"}, {5, "E"}, {102, "{ACAD_REACTORS"}, {330, "D"}, {102, "}"}, {330, "D"},
         {100, "AcDbRasterImageDef"}, {90, "0"}, {1, "photo.png"}, {10, "640.0"}, {20, "480.0"}, {11, "1.0"},
         {21, "1.0"}, {280, "1"}, {281, "0"}},
        {{0, "SECTION"}, {2, "THUMBNAILIMAGE"}, {90, "3"}, {310, "0A0B0C"}, {0, "ENDSEC"}},
    };
    for (const auto& sequence : kept)
    {
        // Labels a failing run by its first two values, for example "$INSUNITS 4".
        SCOPED_TRACE(sequence.front().second + " " + sequence[1].second);
        EXPECT_TRUE(holds(items, sequence));
    }
    // Only the name of the handle seed is checked here, not its value.
    EXPECT_TRUE(holds(items, {{9, "$HANDSEED"}}));
    EXPECT_FALSE(holds(items, {{1, "AC1027"}})) << "the file is written in the current release";
}

TEST(OdDbDxfFileTest, RecordsTheirClassCannotReadAreKeptAsReadAndReported)
{
    const std::string text = "  0\nSECTION\n  2\nOBJECTS\n"
                             "  0\nDICTIONARY\n  5\nA\n330\n0\n100\nAcDbDictionary\n281\n1\n  3\nbad\n350\nB\n 71\n5\n"
                             "  0\nXRECORD\n  5\nB\n330\nA\n100\nAcDbXrecord\n280\nabc\n  1\ntext\n"
                             "  0\nENDSEC\n  0\nEOF\n";
    OdDbDrawingMessages messages;
    OdDbDatabasePtr db = readDxf(text, messages);
    ASSERT_FALSE(db.isNull());
    const OdDbDrawingMessage* keptAsRead = findMessage(messages, OdDbDrawingMessage::kKeptAsRead, L"XRECORD");
    ASSERT_NE(keptAsRead, nullptr);
    EXPECT_EQ(keptAsRead->handle, OdDbHandle(0xB));
    EXPECT_EQ(keptAsRead->line, 30u) << "the value its class could not read";
    const OdDbDrawingMessage* unread = findMessage(messages, OdDbDrawingMessage::kUnreadCode, L"DICTIONARY");
    ASSERT_NE(unread, nullptr);
    EXPECT_EQ(unread->groupCode, 71);
    EXPECT_EQ(unread->line, 19u);
    // Besides the repairs of a file without tables (APPID, BLOCK_RECORD), those two only.
    EXPECT_EQ(std::count_if(messages.begin(), messages.end(),
                            [](const OdDbDrawingMessage& m) { return m.kind != OdDbDrawingMessage::kRepaired; }),
              2);

    // The Xrecord is kept as an unknown object under handle B and written back item for item, the
    // unreadable 280 value included.
    OdDbDxfUnknownObjectPtr kept = OdDbDxfUnknownObject::cast(db->getOdDbObjectId(0xB).openObject(OdDb::kForRead));
    ASSERT_FALSE(kept.isNull());
    EXPECT_EQ(kept->dxfName(), OdString(L"XRECORD"));
    EXPECT_TRUE(holds(itemsOf(dxfText(db)),
                      {{0, "XRECORD"}, {5, "B"}, {330, "A"}, {100, "AcDbXrecord"}, {280, "abc"}, {1, "text"}}));
}

TEST(OdDbDxfFileTest, CodesOfExtendedDataBeforeAnApplicationNameAreTheRecordsOwn)
{
    // Extended data starts at its application name (1001); the 1000 and 1071 items before it are the
    // Xrecord's own data, which its class cannot hold: the record is kept as read, all of it.
    const std::string text = "  0\nSECTION\n  2\nOBJECTS\n"
                             "  0\nDICTIONARY\n  5\nA\n330\n0\n100\nAcDbDictionary\n281\n1\n  3\nrec\n350\nB\n"
                             "  0\nXRECORD\n  5\nB\n330\nA\n100\nAcDbXrecord\n280\n1\n"
                             "  1\na\n1000\nb\n1071\n9\n1001\nACAD\n1000\nnote\n"
                             "  0\nENDSEC\n  0\nEOF\n";
    OdDbDrawingMessages messages;
    OdDbDatabasePtr db = readDxf(text, messages);
    ASSERT_FALSE(db.isNull());
    const OdDbDrawingMessage* keptAsRead = findMessage(messages, OdDbDrawingMessage::kKeptAsRead, L"XRECORD");
    ASSERT_NE(keptAsRead, nullptr);
    EXPECT_EQ(keptAsRead->handle, OdDbHandle(0xB));
    EXPECT_EQ(keptAsRead->line, 31u) << "the first item its class cannot hold";
    // Nothing is left out and nothing is reported as an unread code: all of it goes into the kept
    // record.
    EXPECT_EQ(findMessage(messages, OdDbDrawingMessage::kLeftOut), nullptr);
    EXPECT_EQ(findMessage(messages, OdDbDrawingMessage::kUnreadCode), nullptr);

    OdDbObjectPtr kept = db->getOdDbObjectId(0xB).openObject(OdDb::kForRead);
    ASSERT_FALSE(kept.isNull());
    // Only what follows 1001 ACAD is extended data. The ACAD chain starts with the application
    // name, and the item after it holds note.
    OdResBufPtr xdata = kept->xData(L"ACAD");
    ASSERT_FALSE(xdata.isNull());
    ASSERT_FALSE(xdata->next().isNull());
    EXPECT_EQ(xdata->next()->getString(), L"note");
    EXPECT_TRUE(holds(itemsOf(dxfText(db)), {{100, "AcDbXrecord"}, {280, "1"}, {1, "a"}, {1000, "b"}, {1071, "9"},
                                             {1001, "ACAD"}, {1000, "note"}}));
}

TEST(OdDbDxfFileTest, CommentsAnywhereAreSkipped)
{
    // A handle seed, plus one dictionary holding one Xrecord.
    const std::string plain = "  0\nSECTION\n  2\nHEADER\n  9\n$HANDSEED\n  5\n20\n  0\nENDSEC\n"
                              "  0\nSECTION\n  2\nOBJECTS\n"
                              "  0\nDICTIONARY\n  5\nA\n330\n0\n100\nAcDbDictionary\n281\n1\n  3\nrec\n350\nB\n"
                              "  0\nXRECORD\n  5\nB\n330\nA\n100\nAcDbXrecord\n280\n1\n  1\na\n"
                              "  0\nENDSEC\n  0\nEOF\n";
    std::string commented;
    // Each item of plain is rewritten with a 999 comment before it. Comments thus fall between
    // records, between the items of one record, and after EOF.
    for (const auto& item : itemsOf(plain))
        commented += "999\nnote\n" + std::to_string(item.first) + "\n" + item.second + "\n";
    commented += "999\nlast\n";
    OdDbDrawingMessages plainMessages, messages;
    OdDbDatabasePtr expected = readDxf(plain, plainMessages);
    OdDbDatabasePtr db = readDxf(commented, messages);
    ASSERT_FALSE(db.isNull());
    // Comments add no message: the messages match plain's in number and, one by one, in kind.
    ASSERT_EQ(messages.size(), plainMessages.size());
    for (std::size_t i = 0; i < messages.size(); ++i)
        EXPECT_EQ(messages[i].kind, plainMessages[i].kind);
    // The two drawings also write the same text.
    EXPECT_EQ(dxfText(db), dxfText(expected));
}

TEST(OdDbDxfFileTest, ATableOutsideAnySectionIsLeftOutAndReported)
{
    // Line 1 and line 21: one TABLE ended by its ENDTAB, one ended by the next section.
    const std::string table = "  0\nTABLE\n  2\nLAYER\n 70\n1\n  0\nLAYER\n  2\nStray\n 70\n0\n";
    // The same table text is used twice. The first copy is ended by its ENDTAB, the second by the
    // SECTION that follows it.
    const std::string text = table + "  0\nENDTAB\n" + "  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\n" + table +
                             "  0\nSECTION\n  2\nENTITIES\n"
                             "  0\nLINE\n  5\n2A\n100\nAcDbEntity\n  8\n0\n100\nAcDbLine\n"
                             " 10\n0.0\n 20\n0.0\n 11\n1.0\n 21\n1.0\n"
                             "  0\nENDSEC\n  0\nEOF\n";
    OdDbDrawingMessages messages;
    OdDbDatabasePtr db = readDxf(text, messages);
    ASSERT_FALSE(db.isNull());
    std::vector<OdUInt32> leftOut;
    for (const OdDbDrawingMessage& message : messages)
        if (message.kind == OdDbDrawingMessage::kLeftOut)
            leftOut.push_back(message.line);
    EXPECT_EQ(leftOut, (std::vector<OdUInt32>{1, 21}));
    // The LINE that follows the stray table is still read.
    EXPECT_FALSE(OdDbLine::cast(db->getOdDbObjectId(0x2A).openObject(OdDb::kForRead)).isNull());
    // The Stray layer of neither table reaches the written text.
    EXPECT_FALSE(holds(itemsOf(dxfText(db)), {{2, "Stray"}}));
}

TEST(OdDbDxfFileTest, HandlesAtTheEndOfTheRangeAreRenumbered)
{
    // Handles the seed could not follow get new ones below them; no handle is written twice.
    const std::string text = "  0\nSECTION\n  2\nHEADER\n  9\n$HANDSEED\n  5\nFFFFFFFFFFFFFFFF\n  0\nENDSEC\n"
                             "  0\nSECTION\n  2\nOBJECTS\n"
                             "  0\nDICTIONARY\n  5\nFFFFFFFFFFFFFFFF\n330\n0\n100\nAcDbDictionary\n281\n1\n"
                             "  0\nXRECORD\n  5\nFFFFFFFFFFFFFFFE\n330\n0\n100\nAcDbXrecord\n280\n1\n"
                             "  0\nENDSEC\n  0\nEOF\n";
    OdDbDrawingMessages messages;
    OdDbDatabasePtr db = readDxf(text, messages);
    ASSERT_FALSE(db.isNull());
    std::vector<std::pair<OdUInt32, OdUInt64>> repaired;
    for (const OdDbDrawingMessage& message : messages)
        if (message.kind == OdDbDrawingMessage::kRepaired && !message.handle.isNull())
            repaired.emplace_back(message.line, message.handle.value());
    // 15 and 25 are the lines of the DICTIONARY and XRECORD records whose handles were renumbered.
    // Each message carries the handle the file gave.
    const std::vector<std::pair<OdUInt32, OdUInt64>> expected = {{15, 0xFFFFFFFFFFFFFFFFull},
                                                                 {25, 0xFFFFFFFFFFFFFFFEull}};
    EXPECT_EQ(repaired, expected);
    // After renumbering, the seed lies low again, below 0x100.
    EXPECT_LT(db->handseed().value(), 0x100u);

    // Collects every handle written under codes 5 and 105.
    std::vector<std::string> handles;
    for (const auto& item : itemsOf(dxfText(db)))
        if (item.first == 5 || item.first == 105)
            handles.push_back(item.second);
    // Once the handles are sorted, any handle written twice ends up next to its copy.
    std::sort(handles.begin(), handles.end());
    EXPECT_EQ(std::adjacent_find(handles.begin(), handles.end()), handles.end()) << "a handle written twice";
    // No object is written with handle 0.
    EXPECT_EQ(std::count(handles.begin(), handles.end(), "0"), 0);
}

TEST(OdDbDxfFileTest, InsertionsOfMissingBlocksAndOfBlocksContainingEachOtherAreNoted)
{
    // Blocks A and B insert each other; model space inserts A and a block whose name the text then
    // changes to one no block has.
    OdDbDatabasePtr source = OdDbDatabase::createObject();
    OdDbBlockTablePtr table = OdDbBlockTable::cast(source->getBlockTableId().openObject(OdDb::kForWrite));
    // Adds a block record of the given name to the block table and returns its id.
    auto newBlock = [&](const wchar_t* name) {
        OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
        block->setName(name);
        return table->add(block);
    };
    const OdDbObjectId a = newBlock(L"A"), b = newBlock(L"B"), gone = newBlock(L"GONE");
    // Appends a reference to block into the block record into, and returns the reference's handle,
    // which the text keeps.
    auto insert = [](OdDbObjectId into, OdDbObjectId block) {
        OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
        reference->setBlockTableRecord(block);
        return OdDbBlockTableRecord::cast(into.openObject(OdDb::kForWrite))->appendOdDbEntity(reference).getHandle();
    };
    // aInB and bInA make blocks A and B insert each other.
    const OdDbHandle aInB = insert(b, a), bInA = insert(a, b);
    // This reference to A from model space is not expected among the notices; only the two inside
    // the cycle and the one to the missing block are.
    insert(source->getModelSpaceId(), a);
    const OdDbHandle missing = insert(source->getModelSpaceId(), gone);
    std::string text = dxfText(source);
    // Replacing six characters keeps the newlines around the name, so only that insertion's block
    // name changes, from GONE to NONE.
    text.replace(text.rfind("\nGONE\n"), 6, "\nNONE\n"); // the insertion in ENTITIES comes last

    std::map<OdUInt64, OdUInt32> insertLines;
    OdDxfTextReader reader(text);
    // For each INSERT whose next item is its handle (code 5), the line of the INSERT's 0 code is
    // stored under that handle.
    for (OdDxfItem item, next; reader.next(item);)
        if (item.code == 0 && item.value == "INSERT" && reader.next(next) && next.code == 5)
        {
            OdUInt64 handle = 0;
            OdNumberText::parseHex(next.value, handle);
            insertLines[handle] = item.line;
        }

    OdDbDrawingMessages messages;
    OdDbDatabasePtr db = readDxf(text, messages);
    ASSERT_FALSE(db.isNull());
    std::map<OdUInt64, OdUInt32> noted;
    for (const OdDbDrawingMessage& message : messages)
        if (message.kind == OdDbDrawingMessage::kNotice)
            noted[message.handle.value()] = message.line;
    const std::map<OdUInt64, OdUInt32> expected = {{aInB.value(), insertLines[aInB.value()]},
                                                   {bInA.value(), insertLines[bInA.value()]},
                                                   {missing.value(), insertLines[missing.value()]}};
    EXPECT_EQ(noted, expected);
}

TEST(OdDbDxfFileTest, AHandleUsedTwiceGivesTheLaterObjectANewHandle)
{
    const std::string text = "  0\nSECTION\n  2\nOBJECTS\n"
                             "  0\nDICTIONARY\n  5\nA\n330\n0\n100\nAcDbDictionary\n281\n1\n"
                             "  0\nXRECORD\n  5\nA\n330\n0\n100\nAcDbXrecord\n280\n1\n"
                             "  0\nENDSEC\n  0\nEOF\n";
    OdDbDrawingMessages messages;
    OdDbDatabasePtr db = readDxf(text, messages);
    ASSERT_FALSE(db.isNull());
    const OdDbDrawingMessage* repaired = findMessage(messages, OdDbDrawingMessage::kRepaired, L"XRECORD");
    ASSERT_NE(repaired, nullptr);
    EXPECT_EQ(repaired->handle, OdDbHandle(0xA)) << "the handle the file gave it";
    EXPECT_EQ(repaired->line, 15u);
    // The first object to claim 0xA, the dictionary, keeps it.
    EXPECT_TRUE(OdDbDictionary::cast(db->getOdDbObjectId(0xA).openObject(OdDb::kForRead)).get());
}

TEST(OdDbDxfFileTest, MalformedTextIsRefusedWithTheLineWhereItWentWrong)
{
    struct Case
    {
        const char* name;
        std::string text;
        OdResult code;
        OdUInt32 line;
    };
    const Case cases[] = {
        {"group code not a number", "  0\nSECTION\n  2\nHEADER\nxx\n$ACADVER\n", eInvalidData, 5},
        {"value line missing", "  0\nSECTION\n  2\nOBJECTS\n  0\nDICTIONARY\n  5\n", eEndOfFile, 7},
        {"section without ENDSEC", "  0\nSECTION\n  2\nOBJECTS\n", eEndOfFile, 5},
        {"EOF inside a section", "  0\nSECTION\n  2\nTABLES\n  0\nEOF\n", eBadDxfSequence, 5},
        {"record outside a section", "  0\nLINE\n  5\nA\n", eBadDxfSequence, 1},
        {"item outside a record", "  0\nSECTION\n  2\nOBJECTS\n  5\nA\n", eBadDxfSequence, 5},
        {"section without name", "  0\nSECTION\n  0\nENDSEC\n", eBadDxfSequence, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        OdDbDatabasePtr db;
        OdDbDrawingMessages messages;
        EXPECT_EQ(OdDbDxfFile::read(c.text, db, messages), c.code);
        // A refused file leaves db null, and the last message is the fatal one.
        EXPECT_TRUE(db.isNull());
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages.back().kind, OdDbDrawingMessage::kFatal) << messages.back().text().toUtf8();
        EXPECT_EQ(messages.back().line, c.line);
        EXPECT_EQ(messages.back().text().find(L"line "), -1) << "the line is data, not part of the text";
        // With a file name, format starts with "a.dxf:<line>: ", for example "a.dxf:5: " for the
        // first case.
        EXPECT_EQ(messages.back().format(L"a.dxf").find(L"a.dxf:" + OdString(std::to_wstring(c.line)) + L": "), 0);
    }
}

TEST(OdDbDxfFileTest, TheInsertionBaseIsTheModelSpaceOriginAndComesBack)
{
    // wblock gives the drawing it writes out its base point as the model space's origin.
    OdDbDatabasePtr source = OdDbDatabase::createObject();
    OdDbLinePtr line = OdDbLine::createObject();
    line->setEndPoint(OdGePoint3d(10, 0, 0));
    OdDbObjectIdArray ids;
    ids.append(OdDbBlockTableRecord::cast(source->getModelSpaceId().openObject(OdDb::kForWrite))->appendOdDbEntity(line));
    line.release();
    const OdGePoint3d base(1.5, -2.0, 0.25);
    // wblock copies the line into a new drawing whose insertion base is base.
    OdDbDatabasePtr db = source->wblock(ids, base);
    ASSERT_FALSE(db.isNull());
    const std::string text = dxfText(db);
    // The base is written as $INSBASE followed by its three coordinates, in the number text the
    // writer uses.
    EXPECT_TRUE(holds(itemsOf(text), {{9, "$INSBASE"}, {10, "1.5"}, {20, "-2.0"}, {30, "0.25"}}));

    OdDbDrawingMessages messages;
    OdDbDatabasePtr back = readDxf(text, messages);
    ASSERT_FALSE(back.isNull());
    // Reading back gives no messages, the model space origin equals base, and writing again gives
    // the same text.
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(OdDbBlockTableRecord::cast(back->getModelSpaceId().openObject(OdDb::kForRead))->origin(), base);
    EXPECT_EQ(dxfText(back), text);
}

TEST(OdDbDxfFileTest, TheHeaderInsertionBaseOutranksTheModelSpaceBlockRecord)
{
    // The *Model_Space BLOCK record says (7, 8, 0); $INSBASE is named on line 9, its value items
    // follow from line 11.
    const auto fileWith = [](const std::string& insertionBase) {
        return "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1032\n" + insertionBase +
               "  0\nENDSEC\n  0\nSECTION\n  2\nBLOCKS\n"
               "  0\nBLOCK\n  8\n0\n  2\n*Model_Space\n 70\n0\n 10\n7.0\n 20\n8.0\n 30\n0.0\n"
               "  0\nENDBLK\n  8\n0\n  0\nENDSEC\n  0\nEOF\n";
    };
    struct Case
    {
        const char* name;
        std::string insertionBase;
        OdGePoint3d origin;
        OdUInt32 leftOutAt; ///< line of the kLeftOut message; 0 when there is none
    };
    const Case cases[] = {
        {"a point", "  9\n$INSBASE\n 10\n3.0\n 20\n4.0\n 30\n0.5\n", OdGePoint3d(3, 4, 0.5), 0},
        {"no $INSBASE", "", OdGePoint3d(7, 8, 0), 0},
        {"not a number", "  9\n$INSBASE\n 10\n3.0\n 20\nfour\n 30\n0.0\n", OdGePoint3d(7, 8, 0), 14},
        {"not a point", "  9\n$INSBASE\n 70\n1\n", OdGePoint3d(7, 8, 0), 9},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        OdDbDrawingMessages messages;
        OdDbDatabasePtr db = readDxf(fileWith(c.insertionBase), messages);
        ASSERT_FALSE(db.isNull());
        EXPECT_EQ(OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForRead))->origin(), c.origin);
        const OdDbDrawingMessage* leftOut = findMessage(messages, OdDbDrawingMessage::kLeftOut);
        EXPECT_EQ(leftOut ? leftOut->line : 0u, c.leftOutAt);
    }
}

TEST(OdDbDxfFileTest, AFileWithoutStandardObjectsGetsThem)
{
    OdDbDrawingMessages messages;
    OdDbDatabasePtr db = readDxf("  0\nEOF\n", messages);
    ASSERT_FALSE(db.isNull());
    EXPECT_FALSE(OdDbDictionary::cast(db->getNamedObjectsDictionaryId().openObject(OdDb::kForRead)).isNull());
    OdDbSymbolTablePtr apps = OdDbSymbolTable::cast(db->getRegAppTableId().openObject(OdDb::kForRead));
    ASSERT_FALSE(apps.isNull());
    EXPECT_TRUE(apps->has(L"ACAD"));
}

namespace
{
// One LINE record with handle 2A: eleven items on twenty-two text lines.
const char* const kOneLine = "  0\nLINE\n  5\n2A\n100\nAcDbEntity\n  8\n0\n100\nAcDbLine\n"
                             " 10\n0.0\n 20\n0.0\n 30\n0.0\n 11\n1.0\n 21\n1.0\n 31\n0.0\n";

std::size_t modelSpaceEntities(OdDbDatabase* db)
{
    std::size_t count = 0;
    // Counts the entities of model space by stepping an iterator to its end.
    OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject());
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
        ++count;
    return count;
}
} // namespace

TEST(OdDbDxfFileTest, AFileCutShortIsRefusedWithItsLineUnlessRecovered)
{
    // The ENTITIES section header and one LINE: 26 text lines, with no ENDSEC or EOF.
    const std::string entities = std::string("  0\nSECTION\n  2\nENTITIES\n") + kOneLine;
    struct Case
    {
        const char* name;
        std::string text;
        OdUInt32 line;
        std::size_t recovered;
    };
    const Case cases[] = {
        {"empty", "", 1, 0},
        {"blank", "\n  \n", 1, 0},
        {"cut at a section boundary", entities + "  0\nENDSEC\n", 29, 1},
        {"cut inside a section", entities, 27, 1},
        // The record read up to the cut is kept.
        {"cut after a group code", entities + "  0\nLINE\n  5\n2B\n100\n", 31, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        OdDbDatabasePtr db;
        OdDbDrawingMessages messages;
        // Without recovery every case is refused with eEndOfFile and no database.
        EXPECT_EQ(OdDbDxfFile::read(c.text, db, messages), eEndOfFile);
        EXPECT_TRUE(db.isNull());
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages.back().kind, OdDbDrawingMessage::kFatal) << messages.back().text().toUtf8();
        EXPECT_EQ(messages.back().line, c.line);

        OdDbDrawingMessages recovery;
        ASSERT_EQ(OdDbDxfFile::read(c.text, db, recovery, OdDbDrawingReadMode::kRecover), eOk);
        EXPECT_EQ(modelSpaceEntities(db), c.recovered);
        EXPECT_TRUE(std::any_of(recovery.begin(), recovery.end(), [&](const OdDbDrawingMessage& message) {
            return message.kind == OdDbDrawingMessage::kRepaired && message.line == c.line;
        }));
        EXPECT_EQ(findMessage(recovery, OdDbDrawingMessage::kFatal), nullptr);
    }
}

TEST(OdDbDxfFileTest, HandlesTheFileRefersToAreNeverGivenToNewObjects)
{
    // The seed says 20; the dictionary names 50 and a kept object of another application points
    // at 60 (neither is defined), its extended data at 70.
    const std::string text = "  0\nSECTION\n  2\nHEADER\n  9\n$HANDSEED\n  5\n20\n  0\nENDSEC\n"
                             "  0\nSECTION\n  2\nOBJECTS\n"
                             "  0\nDICTIONARY\n  5\nA\n330\n0\n100\nAcDbDictionary\n  3\nstale\n350\n50\n"
                             "  0\nACME_THING\n  5\nB\n330\nA\n100\nAcmeThing\n340\n60\n"
                             "1001\nACME\n1005\n70\n"
                             "  0\nENDSEC\n  0\nEOF\n";
    OdDbDrawingMessages messages;
    OdDbDatabasePtr db = readDxf(text, messages);
    ASSERT_FALSE(db.isNull());
    // The seed lies past 0x70, the largest handle the file names, though none of 50, 60 or 70 is
    // defined.
    EXPECT_GT(db->handseed().value(), 0x70u);
    // A new object takes a handle above every handle the file names.
    const OdDbObjectId added = db->addOdDbObject(OdDbXrecord::createObject());
    EXPECT_GT(added.getHandle().value(), 0x70u);
    // The handles that are named but never defined stay without objects.
    for (OdUInt64 stale : {0x50u, 0x60u, 0x70u})
        EXPECT_TRUE(db->getOdDbObjectId(OdDbHandle(stale)).openObject().isNull()) << stale;
}

TEST(OdDbDxfFileTest, TextOfOldFilesIsReadInTheirCodePage)
{
    struct Case
    {
        const char* name;
        const char* version;
        const char* codePage; // null: no $DWGCODEPAGE
        std::string value;
        const wchar_t* text;
        bool repaired; // bytes that are no text of the code page
    };
    const Case cases[] = {
        {"Cyrillic", "AC1015", "ANSI_1251", "\xCF\xF0\xE8\xE2\xE5\xF2", L"\u041f\u0440\u0438\u0432\u0435\u0442", false},
        {"Western", "AC1018", "ANSI_1252", "Gr\xFC\xDF", L"Gr\u00fc\u00df", false},
        {"Japanese", "AC1015", "ansi_932", "\x93\xFA\x96\x7B", L"\u65e5\u672c", false},
        {"release 12, DOS", "AC1009", "DOS850", "Gr\x81\xE1", L"Gr\u00fc\u00df", false},
        {"no code page, UTF-8", "AC1009", nullptr, "Gr\xC3\xBC\xC3\x9F", L"Gr\u00fc\u00df", false},
        {"no code page, not UTF-8", "AC1009", nullptr, "Gr\xFC\xDF", L"Gr\u00fc\u00df", false},
        {"escapes", "AC1015", "ANSI_1252", "A\\U+0416B\\U+000A", L"A\u0416B\\U+000A", false},
        {"a byte of no character", "AC1015", "ANSI_932", "A\x81", L"A\ufffd", true},
        {"current release: UTF-8", "AC1032", "ANSI_1251", "\xD0\x96 \\U+0416", L"\u0416 \\U+0416", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case's header gives $ACADVER, and $DWGCODEPAGE only when the case has a code page.
        std::string header = std::string("  9\n$ACADVER\n  1\n") + c.version + "\n";
        if (c.codePage)
            header += std::string("  9\n$DWGCODEPAGE\n  3\n") + c.codePage + "\n";
        // The case value becomes the string (code 1) of a TEXT record with handle 2A in the
        // ENTITIES section.
        const std::string text = "  0\nSECTION\n  2\nHEADER\n" + header + "  0\nENDSEC\n" +
                                 "  0\nSECTION\n  2\nENTITIES\n"
                                 "  0\nTEXT\n  5\n2A\n100\nAcDbEntity\n  8\n0\n100\nAcDbText\n"
                                 " 10\n0.0\n 20\n0.0\n 30\n0.0\n 40\n1.0\n  1\n" +
                                 c.value + "\n100\nAcDbText\n  0\nENDSEC\n  0\nEOF\n";
        OdDbDrawingMessages messages;
        OdDbDatabasePtr db = readDxf(text, messages);
        ASSERT_FALSE(db.isNull());
        const auto repairs = [](const OdDbDrawingMessages& all) {
            return std::count_if(all.begin(), all.end(),
                                 [](const OdDbDrawingMessage& m) { return m.kind == OdDbDrawingMessage::kRepaired; });
        };
        OdDbDrawingMessages plainMessages;
        std::string plain = text;
        // A copy with the value replaced by plain gives the repairs this file needs anyway. The
        // case adds one more repair only when its bytes are no text of its code page.
        plain.replace(plain.find("  1\n" + c.value), 4 + c.value.size(), "  1\nplain");
        readDxf(plain, plainMessages);
        EXPECT_EQ(repairs(messages), repairs(plainMessages) + (c.repaired ? 1 : 0));
        OdDbTextPtr read = OdDbText::cast(db->getOdDbObjectId(0x2A).openObject());
        ASSERT_FALSE(read.isNull());
        EXPECT_EQ(read->textString(), OdString(c.text)) << read->textString().toUtf8();
        // Written in UTF-8 (the writer's release), the text reads back the same.
        OdDbDrawingMessages again;
        // The drawing is written and read again, and the TEXT string must survive unchanged.
        OdDbDatabasePtr back = readDxf(dxfText(db), again);
        ASSERT_FALSE(back.isNull());
        EXPECT_EQ(OdDbText::cast(back->getOdDbObjectId(0x2A).openObject())->textString(), OdString(c.text));
    }
}

TEST(OdDbDxfFileTest, RecordsWithoutSubclassMarkersAreReadByTheirClasses)
{
    // Release 12 records (no handles, no markers), an INSERT before the block it inserts, a line
    // with its layer before its AcDbEntity marker and one with no AcDbEntity marker at all.
    const std::string text = "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1009\n  0\nENDSEC\n"
                             "  0\nSECTION\n  2\nTABLES\n"
                             "  0\nTABLE\n  2\nLAYER\n 70\n1\n"
                             "  0\nLAYER\n  2\nWalls\n 70\n0\n 62\n1\n  6\nCONTINUOUS\n"
                             "  0\nENDTAB\n  0\nENDSEC\n"
                             "  0\nSECTION\n  2\nBLOCKS\n"
                             "  0\nBLOCK\n  8\n0\n  2\nFrame\n 70\n0\n 10\n0.0\n 20\n0.0\n 30\n0.0\n  3\nFrame\n"
                             "  0\nINSERT\n  8\n0\n  2\nDoor\n 10\n1.0\n 20\n0.0\n 30\n0.0\n"
                             "  0\nENDBLK\n  8\n0\n"
                             "  0\nBLOCK\n  8\n0\n  2\nDoor\n 70\n0\n 10\n0.0\n 20\n0.0\n 30\n0.0\n  3\nDoor\n"
                             "  0\nARC\n  8\nWalls\n 10\n0.0\n 20\n0.0\n 30\n0.0\n 40\n1.0\n 50\n0.0\n 51\n90.0\n"
                             "  0\nENDBLK\n  8\n0\n  0\nENDSEC\n"
                             "  0\nSECTION\n  2\nENTITIES\n"
                             "  0\nLINE\n  8\nWalls\n 62\n3\n 10\n0.0\n 20\n0.0\n 30\n0.0\n 11\n1.0\n 21\n1.0\n 31\n0.0\n"
                             "  0\nLINE\n  5\n2B\n  8\nWalls\n100\nAcDbEntity\n 62\n4\n100\nAcDbLine\n"
                             " 10\n0.0\n 20\n0.0\n 30\n0.0\n 11\n2.0\n 21\n2.0\n 31\n0.0\n"
                             "  0\nLINE\n  5\n2C\n  8\nWalls\n100\nAcDbLine\n"
                             " 10\n0.0\n 20\n0.0\n 30\n0.0\n 11\n3.0\n 21\n3.0\n 31\n0.0\n"
                             "  0\nINSERT\n  8\n0\n  2\nFrame\n 10\n5.0\n 20\n5.0\n 30\n0.0\n"
                             "  0\nENDSEC\n  0\nEOF\n";
    OdDbDrawingMessages messages;
    OdDbDatabasePtr db = readDxf(text, messages);
    ASSERT_FALSE(db.isNull());
    // Every message must be a notice; any repair, unread code or left-out record fails the test.
    for (const OdDbDrawingMessage& message : messages)
        EXPECT_EQ(message.kind, OdDbDrawingMessage::kNotice) << message.format(OdString()).toUtf8();
    OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject());
    std::vector<double> lineEnds;
    std::size_t insertions = 0;
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
    {
        OdDbEntityPtr entity = it->entity();
        // Each LINE must be on layer Walls, whether its 8 item came before its AcDbEntity marker
        // or with no markers at all.
        if (OdDbLine* line = OdDbLine::cast(entity).get())
        {
            lineEnds.push_back(line->endPoint().x);
            EXPECT_EQ(line->layer(), OdString(L"Walls"));
        }
        else if (OdDbBlockReference* reference = OdDbBlockReference::cast(entity).get())
        {
            ++insertions;
            OdDbBlockTableRecordPtr frame = OdDbBlockTableRecord::cast(reference->blockTableRecord().openObject());
            ASSERT_FALSE(frame.isNull());
            EXPECT_EQ(frame->getName(), OdString(L"Frame"));
        }
    }
    // The three lines come in file order, with ends 1, 2 and 3: one with no handle or markers, one
    // with its layer before AcDbEntity, one without AcDbEntity.
    EXPECT_EQ(lineEnds, (std::vector<double>{1.0, 2.0, 3.0}));
    // Model space holds one INSERT, the one of Frame. The INSERT of Door lies inside Frame and
    // comes before block Door is defined.
    EXPECT_EQ(insertions, 1u);
    const auto written = itemsOf(dxfText(db));
    // The layer record is written with its subclass marker, which the release 12 text did not
    // have.
    EXPECT_TRUE(holds(written, {{100, "AcDbLayerTableRecord"}, {2, "Walls"}, {70, "0"}, {62, "1"}}));
    // The ARC is written with its AcDbCircle items before its AcDbArc marker.
    EXPECT_TRUE(holds(written, {{100, "AcDbCircle"}, {10, "0.0"}, {20, "0.0"}, {30, "0.0"}, {40, "1.0"}, {100, "AcDbArc"}}))
        << "the arc inside the block, in its class's layout";
}

TEST(OdDbDxfFileTest, ADrawingReadFromAFileWritesTheSameTextTwice)
{
    const std::string entities = "  0\nSECTION\n  2\nENTITIES\n";
    const std::string end = "  0\nENDSEC\n  0\nEOF\n";
    // The items that follow each vertex (11) of the multilines below.
    const std::string mlineVertex = " 12\n1.0\n 22\n0.0\n 32\n0.0\n 13\n0.0\n 23\n1.0\n 33\n0.0\n"
                                    " 74\n0\n 75\n0\n 74\n0\n 75\n0\n";
    struct Case
    {
        const char* name;
        std::string text;
        /// Items the text written must not hold.
        std::vector<std::pair<int, std::string>> absent;
    };
    const Case cases[] = {
        // Its style (340) names handle 22, which no record defines: the style is found by name.
        {"a multiline whose style handle is never defined",
         entities + "  0\nMLINE\n  5\nD0\n100\nAcDbEntity\n  8\n0\n100\nAcDbMline\n  2\nNarrow\n340\n22\n"
                    " 40\n1.0\n 70\n0\n 71\n1\n 72\n2\n 73\n2\n 10\n0.0\n 20\n0.0\n 30\n0.0\n"
                    " 11\n0.0\n 21\n0.0\n 31\n0.0\n" + mlineVertex +
             " 11\n10.0\n 21\n0.0\n 31\n0.0\n" + mlineVertex + end,
         {{2, "Narrow"}, {340, "0"}}},
        {"an extension dictionary that is never defined",
         entities + "  0\nLINE\n  5\n2A\n102\n{ACAD_XDICTIONARY\n360\n77\n102\n}\n100\nAcDbEntity\n  8\n0\n"
                    "100\nAcDbLine\n 10\n0.0\n 20\n0.0\n 30\n0.0\n 11\n1.0\n 21\n1.0\n 31\n0.0\n" + end,
         {{102, "{ACAD_XDICTIONARY"}, {360, "0"}}},
        // Group code 2000 is a number, so the file reads; written back, it travels under a legal
        // code with its original recorded under the writer's application, registered beforehand.
        {"a record kept with a code no DXF file holds",
         "  0\nSECTION\n  2\nOBJECTS\n  0\nDICTIONARY\n  5\nA\n330\n0\n100\nAcDbDictionary\n"
         "  0\nACME_THING\n  5\nB\n330\nA\n100\nAcmeThing\n2000\nodd\n" + end,
         {{2000, "odd"}}},
        // The style dictionary's entry names handle 22, which no record defines: completion makes
        // the style once, as reading the written file would, and the multiline takes it.
        {"a multiline style entry that is never defined",
         entities + "  0\nMLINE\n  5\nD0\n100\nAcDbEntity\n  8\n0\n100\nAcDbMline\n  2\nStandard\n340\n22\n"
                    " 40\n1.0\n 70\n0\n 71\n1\n 72\n2\n 73\n2\n 10\n0.0\n 20\n0.0\n 30\n0.0\n"
                    " 11\n0.0\n 21\n0.0\n 31\n0.0\n" + mlineVertex +
             " 11\n10.0\n 21\n0.0\n 31\n0.0\n" + mlineVertex +
             "  0\nENDSEC\n  0\nSECTION\n  2\nOBJECTS\n"
             "  0\nDICTIONARY\n  5\nA\n330\n0\n100\nAcDbDictionary\n  3\nACAD_MLINESTYLE\n350\n10\n"
             "  0\nDICTIONARY\n  5\n10\n330\nA\n100\nAcDbDictionary\n  3\nStandard\n350\n22\n" + end,
         {{340, "22"}}},
        // A second BLOCK_RECORD table: block B, in the first one, is named by handle (340 2).
        {"a second table of a name",
         "  0\nSECTION\n  2\nTABLES\n"
         "  0\nTABLE\n  2\nBLOCK_RECORD\n  5\n1\n330\n0\n100\nAcDbSymbolTable\n"
         "  0\nBLOCK_RECORD\n  5\n2\n330\n1\n100\nAcDbSymbolTableRecord\n100\nAcDbBlockTableRecord\n  2\nB\n"
         "  0\nENDTAB\n  0\nTABLE\n  2\nBLOCK_RECORD\n  5\n3\n330\n0\n100\nAcDbSymbolTable\n  0\nENDTAB\n"
         "  0\nENDSEC\n  0\nSECTION\n  2\nOBJECTS\n  0\nDICTIONARY\n  5\nA\n330\n0\n100\nAcDbDictionary\n"
         "  0\nACME_THING\n  5\nB\n330\nA\n100\nAcmeThing\n340\n2\n" + end,
         {{2, "BLOCK_RECORD"}, {5, "3"}}},
        {"a kept table with a code no DXF file holds",
         "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nUCS\n  5\n6\n310000\nAcDbSymbolTable\n 70\n0\n"
         "  0\nENDTAB\n" + end,
         {{310000, "AcDbSymbolTable"}}},
        {"a kept table record with a code no DXF file holds",
         "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nUCS\n  5\n6\n 70\n1\n"
         "  0\nUCS\n  5\n7\n330\n6\n100\nAcDbSymbolTableRecord\n100\nAcDbUCSTableRecord\n  2\nU\n 70\n0\n"
         "310000\nodd\n  0\nENDTAB\n" + end,
         {{310000, "odd"}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        OdDbDrawingMessages messages;
        OdDbDatabasePtr db = readDxf(c.text, messages);
        ASSERT_FALSE(db.isNull());
        // The first write of the read drawing, after reading has repaired and completed it.
        const std::string first = dxfText(db);
        // messages collects the messages of both reads; only the written text is compared.
        OdDbDatabasePtr again = readDxf(first, messages);
        ASSERT_FALSE(again.isNull());
        // The second write must equal the first: reading its own output changes nothing again.
        EXPECT_EQ(dxfText(again), first);
        // The items of absent must not appear as one consecutive run in the first text.
        EXPECT_FALSE(holds(itemsOf(first), c.absent));
    }
}
