// Completing a database for DXF readers: standard table records, dictionaries and layouts.
#include "dxf/OdDbDxfStandardObjects.h"

#include "db/OdDbDatabaseImpl.h"
#include "db/OdDbDictionary.h"
#include "db/OdDbObjectAccess.h"
#include "db/OdDbXrecord.h"
#include "dxf/OdDbDxfFileWriter.h"
#include "dxf/OdDbDxfTable.h"
#include "dxf/OdDbDxfUnknownObject.h"
#include "entities/OdDbEntity.h"
#include "rx/OdRxClass.h"

#include <initializer_list>
#include <utility>
#include <vector>

namespace
{
using ItemList = std::initializer_list<std::pair<int, const wchar_t*>>;

OdDxfRawItems rawItems(ItemList list)
{
    OdDxfRawItems items;
    for (const auto& item : list)
        items.append(item.first, item.second);
    return items;
}

// Names in first-use order, unique with case ignored.
class NameList
{
public:
    void add(const OdString& name)
    {
        if (name.isEmpty() || (!m_last.isEmpty() && m_last == name))
            return;
        m_last = name;
        for (const OdString& known : m_names)
            if (known.iCompare(name) == 0)
                return;
        m_names.push_back(name);
    }
    const std::vector<OdString>& names() const { return m_names; }

private:
    std::vector<OdString> m_names;
    OdString m_last;
};

struct UsedNames
{
    NameList layers, linetypes, textStyles, dimensionStyles, mlineStyles;
};

// What a record of each kept table holds when this library makes it.
struct TableKind
{
    const wchar_t* table;
    const wchar_t* subclass;
    ItemList items;
};

const TableKind kLinetype{L"LTYPE", L"AcDbLinetypeTableRecord", {{3, L""}, {72, L"65"}, {73, L"0"}, {40, L"0.0"}}};
const TableKind kLayer{L"LAYER", L"AcDbLayerTableRecord", {{62, L"7"}, {6, L"Continuous"}, {370, L"-3"}}};
const TableKind kTextStyle{L"STYLE",
                           L"AcDbTextStyleTableRecord",
                           {{40, L"0.0"}, {41, L"1.0"}, {50, L"0.0"}, {71, L"0"}, {42, L"2.5"}, {3, L"txt"}, {4, L""}}};
const TableKind kDimensionStyle{L"DIMSTYLE", L"AcDbDimStyleTableRecord", {}};
const TableKind kViewport{L"VPORT",
                          L"AcDbViewportTableRecord",
                          {{10, L"0.0"},  {20, L"0.0"},   {11, L"1.0"},  {21, L"1.0"}, {12, L"0.0"}, {22, L"0.0"},
                           {13, L"0.0"},  {23, L"0.0"},   {14, L"0.5"},  {24, L"0.5"}, {15, L"0.5"}, {25, L"0.5"},
                           {16, L"0.0"},  {26, L"0.0"},   {36, L"1.0"},  {17, L"0.0"}, {27, L"0.0"}, {37, L"0.0"},
                           {40, L"1000.0"}, {41, L"1.34"}, {42, L"50.0"}, {43, L"0.0"}, {44, L"0.0"}, {50, L"0.0"},
                           {51, L"0.0"},  {71, L"0"},     {72, L"1000"}, {73, L"1"},   {74, L"3"},   {75, L"0"},
                           {76, L"0"},    {77, L"0"},     {78, L"0"}}};

// Objects whose items may carry application value types: Xrecords and objects of application
// classes.
bool mayRecordValueTypes(const OdDbObject* object)
{
    const OdRxClass* cls = object->isA();
    return object->isKindOf(OdDbXrecord::desc()) || (!cls->dxfName().isEmpty() && !cls->appName().isEmpty());
}

class Completion
{
public:
    Completion(OdDbDatabase* database, OdDbDrawingMessages& messages) : m_database(database), m_messages(messages) {}

    void run()
    {
        collectNames();
        // Registered beforehand so that writing the drawing twice gives the same text.
        if (m_valueTypesPossible)
            m_database->newRegApp(OdDbDxfFileWriter::kValueTypesApp);
        ensureTable(L"VPORT", {});
        ensureRecords(kViewport, {L"*Active"});
        ensureRecords(kLinetype, {L"ByBlock", L"ByLayer", L"Continuous"});
        ensureRecords(kLinetype, m_used.linetypes.names());
        ensureRecords(kLayer, {L"0"});
        ensureRecords(kLayer, m_used.layers.names());
        ensureRecords(kTextStyle, {L"Standard"});
        ensureRecords(kTextStyle, m_used.textStyles.names());
        ensureTable(L"VIEW", {});
        ensureTable(L"UCS", {});
        ensureTable(L"DIMSTYLE", rawItems({{100, L"AcDbDimStyleTable"}}));
        ensureRecords(kDimensionStyle, {L"Standard"});
        ensureRecords(kDimensionStyle, m_used.dimensionStyles.names());
        ensureDictionaries();
    }

private:
    void collectNames()
    {
        for (const auto& entry : m_database->impl()->stubs())
        {
            OdDbStub* stub = entry.second.get();
            if (!stub->object || (stub->flags & OdDbStub::kErased))
                continue;
            if (mayRecordValueTypes(stub->object))
                m_valueTypesPossible = true;
            if (!stub->object->isKindOf(OdDbEntity::desc()))
                continue;
            OdDbEntity* entity = static_cast<OdDbEntity*>(stub->object);
            OdString layer;
            {
                OdDbObjectAccess::InternalAccess access(entity, OdDb::kForRead);
                layer = entity->layer();
                m_used.linetypes.add(entity->linetype());
            }
            if (layer.isEmpty())
            {
                OdDbObjectPtr opened = OdDbObjectId(stub).openObject(OdDb::kForWrite);
                static_cast<OdDbEntity*>(opened.get())->setLayer(L"0");
                m_messages.push_back({0, L"entity " + stub->handle.ascii() + L" had no layer; it is on layer 0 now"});
                layer = L"0";
            }
            m_used.layers.add(layer);
        }
    }

    OdDbDxfTablePtr ensureTable(const wchar_t* name, const OdDxfRawItems& items)
    {
        const OdDbObjectId id = OdDbDxfTable::find(m_database, name);
        if (!id.isNull())
            return OdDbDxfTable::cast(id.openObject(OdDb::kForWrite));
        OdDbDxfTablePtr table = OdDbDxfTable::createObject();
        table->setTableName(name);
        table->setItems(items);
        m_database->addOdDbObject(table);
        return table;
    }

    template <class Names> void ensureRecords(const TableKind& kind, const Names& names)
    {
        OdDbDxfTablePtr table = ensureTable(kind.table, OdDxfRawItems());
        for (const OdString& name : names)
        {
            if (table->has(name))
                continue;
            OdDbDxfTableRecordPtr record = OdDbDxfTableRecord::createObject();
            record->setName(name);
            record->setSubclassName(kind.subclass);
            record->setItems(rawItems(kind.items));
            table->add(record);
        }
    }
    void ensureRecords(const TableKind& kind, std::initializer_list<const wchar_t*> names)
    {
        ensureRecords(kind, std::vector<OdString>(names.begin(), names.end()));
    }

    OdDbDictionaryPtr ensureDictionary(OdDbDictionary* parent, const wchar_t* key)
    {
        if (OdDbDictionaryPtr existing = OdDbDictionary::cast(parent->getAt(key, OdDb::kForWrite)))
            return existing;
        OdDbDictionaryPtr dictionary = OdDbDictionary::createObject();
        parent->setAt(key, dictionary);
        return dictionary;
    }

    void ensureDictionaries()
    {
        OdDbDictionaryPtr namedObjects =
            OdDbDictionary::cast(m_database->getNamedObjectsDictionaryId().openObject(OdDb::kForWrite));
        if (namedObjects.isNull())
            throw OdError(eNullObjectId);
        ensureDictionary(namedObjects, L"ACAD_GROUP");
        OdDbDictionaryPtr mlineStyles = ensureDictionary(namedObjects, L"ACAD_MLINESTYLE");
        ensureMlineStyle(mlineStyles, L"Standard");
        for (const OdString& name : m_used.mlineStyles.names())
            ensureMlineStyle(mlineStyles, name);
    }

    void ensureMlineStyle(OdDbDictionary* styles, const OdString& name)
    {
        if (styles->has(name))
            return;
        OdDbDxfUnknownObjectPtr style = OdDbDxfUnknownObject::createObject();
        style->setDxfName(L"MLINESTYLE");
        OdDxfRawItems items = rawItems({{100, L"AcDbMlineStyle"}});
        items.append(2, name);
        for (const auto& item : ItemList{{70, L"0"}, {3, L""}, {62, L"256"}, {51, L"90.0"}, {52, L"90.0"}, {71, L"2"},
                                          {49, L"0.5"}, {62, L"256"}, {6, L"BYLAYER"}, {49, L"-0.5"}, {62, L"256"},
                                          {6, L"BYLAYER"}})
            items.append(item.first, item.second);
        style->setItems(items);
        styles->setAt(name, style);
    }

    OdDbDatabase* m_database;
    OdDbDrawingMessages& m_messages;
    UsedNames m_used;
    bool m_valueTypesPossible = false;
};
} // namespace

OdResult OdDbDxfStandardObjects::complete(OdDbDatabase* database, OdDbDrawingMessages& messages)
{
    if (!database)
        return eNullObjectPointer;
    database->startTransaction();
    try
    {
        Completion(database, messages).run();
    }
    catch (const OdError& error)
    {
        database->abortTransaction();
        messages.push_back({0, L"the drawing could not be completed for writing: " + OdString(error.what())});
        return error.code();
    }
    database->endTransaction();
    return eOk;
}
