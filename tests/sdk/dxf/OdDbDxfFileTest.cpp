// Whole drawings as DXF text: objects, dictionaries, Xrecords with application value types,
// extension dictionaries, extended data and application classes travel and come back unchanged;
// what is not modelled is kept and written back; malformed text is refused with its line.
#include "DxfTestObjects.h"
#include "db/OdDbDictionary.h"
#include "db/OdDbRegAppTable.h"
#include "db/OdDbXrecord.h"
#include "dxf/OdDbDxfFileData.h"
#include "dxf/OdDbDxfFileWriter.h"
#include "dxf/OdDbDxfTable.h"
#include "dxf/OdDbDxfUnknownObject.h"
#include "filer/OdDxfTextReader.h"

#include <gtest/gtest.h>

using namespace dxftest;

namespace
{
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
    int index = 0;
    for (; a && b; a = a->next().get(), b = b->next().get(), ++index)
    {
        SCOPED_TRACE("item " + std::to_string(index) + " code " + std::to_string(a->restype()));
        ASSERT_EQ(a->restype(), b->restype());
        if (a->kind() == OdResBuf::Kind::kObjectId)
            EXPECT_EQ(a->getObjectId().getHandle(), b->getObjectId().getHandle());
        else
            EXPECT_TRUE(a->isEqualTo(b));
    }
    EXPECT_EQ(a == nullptr, b == nullptr) << "chains of different lengths";
}

/// (code, value) of every item of DXF text.
std::vector<std::pair<int, std::string>> itemsOf(const std::string& text)
{
    std::vector<std::pair<int, std::string>> items;
    OdDxfTextReader reader(text);
    for (OdDxfItem item; reader.next(item);)
        items.emplace_back(item.code, std::string(item.value));
    return items;
}

// A drawing with every kind of object the OBJECTS section carries.
struct ObjectDrawing
{
    OdDbDatabasePtr db = OdDbDatabase::createObject();
    OdDbObjectId appDictionary, xrecord, custom, extensionRecord;

    ObjectDrawing()
    {
        db->newRegApp(L"MYAPP");
        OdDbDictionaryPtr named = OdDbDictionary::cast(db->getNamedObjectsDictionaryId().openObject(OdDb::kForWrite));
        OdDbDictionaryPtr dictionary = OdDbDictionary::createObject();
        appDictionary = named->setAt(L"MY_APP_DATA", dictionary);

        OdDbXrecordPtr record = OdDbXrecord::createObject();
        xrecord = dictionary->setAt(L"Values", record);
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
        record->createExtensionDictionary();
        OdDbDictionaryPtr extension = OdDbDictionary::cast(record->extensionDictionary().openObject(OdDb::kForWrite));
        OdDbXrecordPtr inner = OdDbXrecord::createObject();
        extensionRecord = extension->setAt(L"Inner", inner);
        inner->setFromRbChain(chainOf({OdResBuf::newRb(OdResBuf::kDxfReal, 2.5)}));
        record->setXData(chainOf({OdResBuf::newRb(OdResBuf::kDxfRegAppName, L"MYAPP"),
                                  OdResBuf::newRb(1000, L"note"), OdResBuf::newRb(1070, OdInt16(3)),
                                  OdResBuf::newRb(1010, OdGePoint3d(4, 5, 6)), OdResBuf::newRb(1040, 1e-300)}));

        CustomPtr object = Custom::createObject();
        custom = dictionary->setAt(L"Custom", object);
        object->set(L"graph \u00e9\u4e2d", 42, OdGePoint3d(-1.5, 0.25, 1e10), xrecord);
    }
};
} // namespace

TEST(OdDbDxfFileTest, ObjectsComeBackUnchangedAndWriteTheSameText)
{
    ObjectDrawing drawing;
    const std::string first = dxfText(drawing.db);
    OdDbDrawingMessages messages;
    OdDbDatabasePtr back = readDxf(first, messages);
    ASSERT_FALSE(back.isNull());
    for (const OdDbDrawingMessage& message : messages)
        ADD_FAILURE() << "unexpected note: " << message.format(OdString()).toUtf8();

    auto same = [&](const OdDbObjectId& id) { return back->getOdDbObjectId(id.getHandle()); };
    OdDbXrecordPtr original = OdDbXrecord::cast(drawing.xrecord.openObject(OdDb::kForRead));
    OdDbXrecordPtr record = OdDbXrecord::cast(same(drawing.xrecord).openObject(OdDb::kForRead));
    ASSERT_FALSE(record.isNull());
    expectSameChain(original->rbChain(), record->rbChain());
    expectSameChain(original->xData(), record->xData());
    EXPECT_EQ(record->extensionDictionary().getHandle(), original->extensionDictionary().getHandle());
    EXPECT_EQ(record->ownerId().getHandle(), drawing.appDictionary.getHandle());
    OdDbXrecordPtr inner = OdDbXrecord::cast(same(drawing.extensionRecord).openObject(OdDb::kForRead));
    ASSERT_FALSE(inner.isNull());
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

    EXPECT_EQ(dxfText(back), first);
}

TEST(OdDbDxfFileTest, CodesDxfCannotHoldTravelUnderLegalCodesWithTheirOriginalsInExtendedData)
{
    ObjectDrawing drawing;
    const std::string text = dxfText(drawing.db);
    bool recorded = false;
    for (const auto& item : itemsOf(text))
    {
        EXPECT_TRUE(item.first >= 0 && item.first <= 1071) << "code " << item.first;
        recorded = recorded || (item.first == 1001 && item.second == "OD_VALUE_TYPES");
    }
    EXPECT_TRUE(recorded);
    // The application is registered, so that other programs accept the extended data.
    OdDbSymbolTablePtr apps = OdDbSymbolTable::cast(drawing.db->getRegAppTableId().openObject(OdDb::kForRead));
    EXPECT_TRUE(apps->has(OdDbDxfFileWriter::kValueTypesApp));
}

TEST(OdDbDxfFileTest, ClassesListApplicationClassesWithTheirObjectCount)
{
    ObjectDrawing drawing;
    const auto items = itemsOf(dxfText(drawing.db));
    const std::vector<std::pair<int, std::string>> expected = {
        {0, "CLASS"}, {1, "DXFTEST_CUSTOM"}, {2, "Custom"}, {3, "DxfTest Classes"},
        {90, "1153"}, {91, "1"},           {280, "0"},     {281, "0"}};
    auto found = std::search(items.begin(), items.end(), expected.begin(), expected.end());
    EXPECT_NE(found, items.end());
}

TEST(OdDbDxfFileTest, CompletedDrawingHasTheStandardTablesAndDictionaries)
{
    OdDbDatabasePtr db = OdDbDatabase::createObject();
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
        OdDbDxfTablePtr kept = OdDbDxfTable::cast(OdDbDxfTable::find(db, table.first).openObject(OdDb::kForRead));
        ASSERT_FALSE(kept.isNull());
        for (const wchar_t* record : table.second)
            EXPECT_TRUE(kept->has(record)) << OdString(record).toUtf8();
    }
    OdDbDictionaryPtr named = OdDbDictionary::cast(db->getNamedObjectsDictionaryId().openObject(OdDb::kForRead));
    EXPECT_TRUE(named->has(L"ACAD_GROUP"));
    OdDbDictionaryPtr styles = OdDbDictionary::cast(named->getAt(L"ACAD_MLINESTYLE", OdDb::kForRead));
    ASSERT_FALSE(styles.isNull());
    EXPECT_TRUE(styles->has(L"Standard"));
}
