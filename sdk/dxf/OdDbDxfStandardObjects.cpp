// Completing a database for DXF readers: standard table records, dictionaries and layouts.
#include "dxf/OdDbDxfStandardObjects.h"

#include "db/OdDbBlockTable.h"
#include "db/OdDbDatabaseImpl.h"
#include "db/OdDbDictionary.h"
#include "db/OdDbEntity.h"
#include "db/OdDbEntityImpl.h"
#include "db/OdDbObjectAccess.h"
#include "db/OdDbXrecord.h"
#include "dxf/OdDbDxfClassInfo.h"
#include "dxf/OdDbDxfFileWriter.h"
#include "dxf/OdDbDxfTable.h"
#include "dxf/OdDbDxfRecordFiler.h"
#include "dxf/OdDbDxfUnknownEntity.h"
#include "dxf/OdDbDxfUnknownObject.h"
#include "entities/OdDbDimension.h"
#include "entities/OdDbMText.h"
#include "entities/OdDbMline.h"
#include "entities/OdDbText.h"
#include "rx/OdRxClass.h"

#include <algorithm>
#include <initializer_list>
#include <unordered_set>
#include <utility>
#include <vector>

namespace
{
using ItemList = std::initializer_list<std::pair<int, const wchar_t*>>;

// Builds raw items in list order from (group code, text) pairs.
OdDxfRawItems rawItems(ItemList list)
{
    OdDxfRawItems items;
    for (const auto& item : list)
        items.append(item.first, item.second);
    return items;
}

// Names in first-use order, unique with case ignored. Entities repeat a few names many times: names
// met before are recognised by their exact text first.
class NameList
{
public:
    // The exact-text set catches repeats without a scan. A name new to the set is still compared
    // case-insensitively with the kept names, so "WALLS" after "Walls" is dropped but remembered,
    // and its next use costs one lookup. Empty names are never kept.
    void add(const OdString& name)
    {
        if (name.isEmpty() || !m_seen.insert(name.str()).second)
            return;
        for (const OdString& known : m_names)
            if (known.iCompare(name) == 0)
                return;
        m_names.push_back(name);
    }
    const std::vector<OdString>& names() const { return m_names; }

private:
    std::vector<OdString> m_names;
    std::unordered_set<std::wstring> m_seen;
};

// Names that entities use, gathered by collectNames; run() later makes a record or style for each
// one that is missing.
struct UsedNames
{
    NameList layers, linetypes, textStyles, dimensionStyles, mlineStyles;
};

// What a record of each kept table holds when this library makes it.
struct TableKind
{
    const wchar_t* table;
    const wchar_t* subclass;
    // The default items that every record of this kind gets when it is made here; each record gets
    // its own copy.
    ItemList items;
};

const TableKind kLinetype{L"LTYPE", L"AcDbLinetypeTableRecord", {{3, L""}, {72, L"65"}, {73, L"0"}, {40, L"0.0"}}};
const TableKind kLayer{L"LAYER", L"AcDbLayerTableRecord", {{62, L"7"}, {6, L"Continuous"}, {370, L"-3"}}};
const TableKind kTextStyle{L"STYLE",
                           L"AcDbTextStyleTableRecord",
                           {{40, L"0.0"}, {41, L"1.0"}, {50, L"0.0"}, {71, L"0"}, {42, L"2.5"}, {3, L"txt"}, {4, L""}}};
// DIMSTYLE records are made with no items beyond their name and subclass.
const TableKind kDimensionStyle{L"DIMSTYLE", L"AcDbDimStyleTableRecord", {}};
const TableKind kViewport{L"VPORT",
                          L"AcDbViewportTableRecord",
                          {{10, L"0.0"},  {20, L"0.0"},   {11, L"1.0"},  {21, L"1.0"}, {12, L"0.0"}, {22, L"0.0"},
                           {13, L"0.0"},  {23, L"0.0"},   {14, L"0.5"},  {24, L"0.5"}, {15, L"0.5"}, {25, L"0.5"},
                           {16, L"0.0"},  {26, L"0.0"},   {36, L"1.0"},  {17, L"0.0"}, {27, L"0.0"}, {37, L"0.0"},
                           {40, L"1000.0"}, {41, L"1.34"}, {42, L"50.0"}, {43, L"0.0"}, {44, L"0.0"}, {50, L"0.0"},
                           {51, L"0.0"},  {71, L"0"},     {72, L"1000"}, {73, L"1"},   {74, L"3"},   {75, L"0"},
                           {76, L"0"},    {77, L"0"},     {78, L"0"}}};

// Gathers what the database's objects use in one pass, then adds what is missing. The later steps
// depend on the names, tables and id lists that collectNames fills, so run() keeps that order.
class Completion
{
public:
    Completion(OdDbDatabase* database, OdDbDrawingMessages& messages) : m_database(database), m_messages(messages) {}

    void run()
    {
        // Names, tables and the lists of dimensions and mlines must be known before any record is
        // ensured.
        collectNames();
        // Registered beforehand so that writing the drawing twice gives the same text.
        if (m_valueTypesPossible)
            m_database->newRegApp(OdDbDxfFileWriter::kValueTypesApp);
        // VPORT and DIMSTYLE are ensured before their records, so a table made here gets its own
        // items (DIMSTYLE its AcDbDimStyleTable marker). Called first, ensureRecords would make
        // the table with none.
        ensureTable(L"VPORT", {});
        ensureRecords(kViewport, {L"*Active"});
        // The built-in linetypes come before the used ones, so they lead the made records. A used
        // name already present is skipped.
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
        // Dictionaries must come before layouts, because ensureDictionaries sets m_layouts, which
        // ensureLayout needs.
        ensureDictionaries();
        ensureLayouts();
        ensureDimensionBlocks();
    }

private:
    /// Whether a record kept as read holds an item of a code no DXF file holds (a file may give
    /// one, as any number): the writer records such codes under its application.
    static bool keepsCodeDxfCannotHold(OdDbObject* object, const OdDbDxfClassInfo::Info& info)
    {
        // items stays null for classes that keep no raw items, and those answer false.
        const OdDxfRawItems* items = nullptr;
        // Read access is held until the function returns, for as long as the items are looked at.
        OdDbObjectAccess::InternalAccess access(object, OdDb::kForRead);
        if (info.is(OdDbDxfClassInfo::kUnknownEntity))
            items = &static_cast<OdDbDxfUnknownEntity*>(object)->items();
        else if (info.is(OdDbDxfClassInfo::kUnknownObject))
            items = &static_cast<OdDbDxfUnknownObject*>(object)->items();
        else if (info.is(OdDbDxfClassInfo::kDxfTable))
            items = &static_cast<OdDbDxfTable*>(object)->items();
        else if (const OdDbDxfTableRecord* record = info.is(OdDbDxfClassInfo::kSymbolTableRecord)
                                                        ? OdDbDxfTableRecord::cast(object).get()
                                                        : nullptr)
            items = &record->items();
        if (!items)
            return false;
        // An item read with code 5005 lies above 1071, so it is not legal and the answer is true.
        return std::any_of(items->items().begin(), items->items().end(),
                           [](const OdDxfRawItem& item) { return !OdDbDxfRecordFiler::isLegalCode(item.code); });
    }

    void collectNames()
    {
        // One pass over all stubs of the database; stubs that are erased or have no object are
        // skipped.
        for (const auto& entry : m_database->impl()->stubs())
        {
            OdDbStub* stub = entry.second.get();
            if (!stub->object || (stub->flags & OdDbStub::kErased))
                continue;
            const OdDbDxfClassInfo::Info& info = m_classes.of(stub->object);
            // Once the flag is set, the item scan of later records is skipped.
            if (info.is(OdDbDxfClassInfo::kXrecord) || info.is(OdDbDxfClassInfo::kApplication) ||
                (!m_valueTypesPossible && keepsCodeDxfCannotHold(stub->object, info)))
                m_valueTypesPossible = true;
            if (info.is(OdDbDxfClassInfo::kDxfTable))
            {
                OdDbObjectAccess::InternalAccess access(stub->object, OdDb::kForRead);
                // Tables are remembered by name and id, so ensureTable finds them without another
                // pass.
                m_tables.emplace_back(static_cast<OdDbDxfTable*>(stub->object)->tableName(), OdDbObjectId(stub));
                continue;
            }
            if (!info.is(OdDbDxfClassInfo::kEntity))
                continue;
            OdDbEntity* entity = static_cast<OdDbEntity*>(stub->object);
            bool layerless = false;
            {
                // Read access ends with this block, before the entity is opened for write below.
                OdDbObjectAccess::InternalAccess access(entity, OdDb::kForRead);
                OdDbEntityImpl* data = static_cast<OdDbEntityImpl*>(OdDbObjectAccess::impl(entity));
                // An empty layer name is not added to the list; the entity is moved to layer 0
                // after read access ends.
                layerless = data->m_layer.isEmpty();
                m_used.layers.add(data->m_layer);
                m_used.linetypes.add(data->m_linetype);
                collectStyles(entity, info, OdDbObjectId(stub));
            }
            if (layerless)
            {
                // The entity is opened for write through its id, and a repaired message names its
                // handle.
                OdDbObjectPtr opened = OdDbObjectId(stub).openObject(OdDb::kForWrite);
                static_cast<OdDbEntity*>(opened.get())->setLayer(L"0");
                m_messages.push_back(OdDbDrawingMessage::about(OdDbDrawingMessage::kRepaired, 0, OdString(),
                                                               stub->handle,
                                                               L"the entity had no layer; it is on layer 0 now"));
                m_used.layers.add(L"0");
            }
        }
    }

    void collectStyles(const OdDbEntity* entity, const OdDbDxfClassInfo::Info& info, const OdDbObjectId& id)
    {
        // Text and MText add their text style, dimensions their dimension style, and mlines their
        // mline style (Standard when the name is empty). The caller already holds read access to
        // the entity.
        if (info.is(OdDbDxfClassInfo::kText))
            m_used.textStyles.add(static_cast<const OdDbText*>(entity)->textStyleName());
        else if (info.is(OdDbDxfClassInfo::kMText))
            m_used.textStyles.add(static_cast<const OdDbMText*>(entity)->textStyleName());
        else if (info.is(OdDbDxfClassInfo::kDimension))
        {
            const OdDbDimension* dimension = static_cast<const OdDbDimension*>(entity);
            m_used.dimensionStyles.add(dimension->dimensionStyleName());
            // A dimension without a live block is listed so that ensureDimensionBlocks can give it
            // one.
            if (!hasBlock(dimension))
                m_dimensionsWithoutBlock.push_back(id);
        }
        else if (info.is(OdDbDxfClassInfo::kMline))
        {
            const OdDbMline* mline = static_cast<const OdDbMline*>(entity);
            m_used.mlineStyles.add(mline->styleName().isEmpty() ? OdString(L"Standard") : mline->styleName());
            // A style id that opens no object (a handle the file names but never defines) is none:
            // it would be written as the null handle, and the style found by name on reading back.
            if (mline->style().openObject().isNull())
                m_mlinesWithoutStyle.push_back(id);
        }
    }

    bool hasBlock(const OdDbDimension* dimension) const
    {
        // A set block id decides alone: the block is there when that object is not erased. With no
        // id, the name is looked up in the block table, and no name or no table means no block.
        const OdDbObjectId block = dimension->dimBlockId();
        if (!block.isNull())
            return !block.isErased();
        if (dimension->dimBlockName().isEmpty())
            return false;
        OdDbBlockTablePtr table = OdDbBlockTable::cast(m_database->getBlockTableId().openObject(OdDb::kForRead));
        return table && table->has(dimension->dimBlockName());
    }

    OdDbDxfTablePtr ensureTable(const wchar_t* name, const OdDxfRawItems& items)
    {
        // Names match case-insensitively. An erased table is passed over, and a new one is made.
        for (const auto& known : m_tables)
            if (known.first.iCompare(name) == 0 && !known.second.isErased())
                return OdDbDxfTable::cast(known.second.openObject(OdDb::kForWrite));
        // A new table is added to the database and listed, so later calls with the same name get
        // it. items are used only here and are never given to an existing table.
        OdDbDxfTablePtr table = OdDbDxfTable::createObject();
        table->setTableName(name);
        table->setItems(items);
        m_tables.emplace_back(name, m_database->addOdDbObject(table));
        return table;
    }

    template <class Names> void ensureRecords(const TableKind& kind, const Names& names)
    {
        // Makes the table with no items when it is missing.
        OdDbDxfTablePtr table = ensureTable(kind.table, OdDxfRawItems());
        for (const OdString& name : names)
        {
            // Existing records keep their items; only missing names get new records.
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
        // Lets literal name lists share the template overload.
        ensureRecords(kind, std::vector<OdString>(names.begin(), names.end()));
    }

    OdDbDictionaryPtr ensureDictionary(OdDbDictionary* parent, const wchar_t* key)
    {
        // When the key gives no dictionary, a new one is set under it and returned.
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
        // A missing named-objects dictionary throws, and complete() then aborts the transaction.
        if (namedObjects.isNull())
            throw OdError(eNullObjectId);
        ensureDictionary(namedObjects, L"ACAD_GROUP");
        OdDbDictionaryPtr mlineStyles = ensureDictionary(namedObjects, L"ACAD_MLINESTYLE");
        // Standard is made first, then each used style; each one is made only when missing.
        ensureMlineStyle(mlineStyles, L"Standard");
        for (const OdString& name : m_used.mlineStyles.names())
            ensureMlineStyle(mlineStyles, name);
        for (const OdDbObjectId& id : m_mlinesWithoutStyle)
        {
            // Each listed mline gets the style found under its name (Standard when empty), which
            // ensureMlineStyle made above if missing. An empty style name is then set to that
            // name.
            OdDbMlinePtr mline = OdDbMline::cast(id.openObject(OdDb::kForWrite));
            const OdString name = mline->styleName().isEmpty() ? OdString(L"Standard") : mline->styleName();
            mline->setStyle(mlineStyles->getAt(name));
            if (mline->styleName().isEmpty())
                mline->setStyleName(name);
        }
        m_layouts = ensureDictionary(namedObjects, L"ACAD_LAYOUT");
    }

    void ensureLayouts()
    {
        // Model gets tab order 0 and Layout1 tab order 1. The tab order also chooses the 70 flags
        // and the 71 value below.
        ensureLayout(m_database->getModelSpaceId(), L"Model", 0);
        ensureLayout(m_database->getPaperSpaceId(), L"Layout1", 1);
    }

    // A layout for a space block, unless its block points to one already.
    void ensureLayout(const OdDbObjectId& spaceId, const wchar_t* name, int tabOrder)
    {
        // A missing space block gets no layout.
        OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(spaceId.openObject(OdDb::kForWrite));
        if (space.isNull())
            return;
        const OdDbObjectId existing = space->getLayoutId();
        // A layout id that is set, not erased and opens counts as present. Anything else, a
        // dangling id included, gets a new layout.
        if (!existing.isNull() && !existing.isErased() && existing.openObject(OdDb::kForRead))
            return;
        const bool model = tabOrder == 0;
        OdDbDxfUnknownObjectPtr layout = OdDbDxfUnknownObject::createObject();
        layout->setDxfName(L"LAYOUT");
        OdDxfRawItems items = rawItems({{100, L"AcDbPlotSettings"}, {1, L""},      {4, L""},        {6, L""},
                                        {40, L"0.0"},             {41, L"0.0"},   {42, L"0.0"},    {43, L"0.0"},
                                        {44, L"0.0"},             {45, L"0.0"},   {46, L"0.0"},    {47, L"0.0"},
                                        {48, L"0.0"},             {49, L"0.0"},   {140, L"0.0"},   {141, L"0.0"},
                                        {142, L"1.0"},            {143, L"1.0"}});
        // This first 70, among the plot settings, differs between model and paper layouts. The 70
        // and 71 after AcDbLayout belong to the layout itself, and 71 follows the tab order.
        items.append(70, model ? L"1024" : L"688");
        for (const auto& item : ItemList{{72, L"0"},  {73, L"0"},   {74, L"5"},   {7, L""},     {75, L"16"},
                                          {76, L"0"},  {77, L"2"},   {78, L"300"}, {147, L"1.0"}, {148, L"0.0"},
                                          {149, L"0.0"}, {100, L"AcDbLayout"}})
            items.append(item.first, item.second);
        items.append(1, name);
        items.append(70, L"1");
        items.append(71, model ? L"0" : L"1");
        for (const auto& item : ItemList{{10, L"0.0"}, {20, L"0.0"}, {11, L"12.0"}, {21, L"9.0"}, {12, L"0.0"},
                                          {22, L"0.0"}, {32, L"0.0"}, {14, L"0.0"},  {24, L"0.0"}, {34, L"0.0"},
                                          {15, L"0.0"}, {25, L"0.0"}, {35, L"0.0"},  {146, L"0.0"}, {13, L"0.0"},
                                          {23, L"0.0"}, {33, L"0.0"}, {16, L"1.0"},  {26, L"0.0"}, {36, L"0.0"},
                                          {17, L"0.0"}, {27, L"1.0"}, {37, L"0.0"},  {76, L"0"}})
            items.append(item.first, item.second);
        // 330 points the layout at its space block, as setLayoutId below points the block back at
        // the layout.
        items.appendId(330, spaceId);
        layout->setItems(items);
        OdString key = name;
        // The key is the name, or the name with 2, 3, ... appended while the key is taken. With
        // "Layout1" present, the new key is "Layout12".
        for (int n = 2; m_layouts->has(key); ++n)
            key = OdString(name) + OdString(std::to_wstring(n));
        space->setLayoutId(m_layouts->setAt(key, layout));
    }

    // Dimensions keep their drawn graphics in an anonymous "*D" block that readers show.
    void ensureDimensionBlocks()
    {
        // Without a block table no blocks are made, and the dimensions keep none.
        OdDbBlockTablePtr table = OdDbBlockTable::cast(m_database->getBlockTableId().openObject(OdDb::kForWrite));
        if (table.isNull())
            return;
        for (const OdDbObjectId& id : m_dimensionsWithoutBlock)
        {
            OdDbDimensionPtr dimension = OdDbDimension::cast(id.openObject(OdDb::kForWrite));
            OdRxObjectPtrArray pieces;
            // A dimension that is gone or does not explode is left without a block.
            if (dimension.isNull() || dimension->explode(pieces) != eOk)
                continue;
            OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
            // The block is added to the table first and then filled with the exploded pieces.
            block->setName(L"*D");
            table->add(block);
            for (const OdRxObjectPtr& piece : pieces)
                if (OdDbEntityPtr entity = OdDbEntity::cast(piece))
                    block->appendOdDbEntity(entity);
            dimension->setDimBlockId(block->objectId());
        }
    }

    void ensureMlineStyle(OdDbDictionary* styles, const OdString& name)
    {
        // An entry whose object never came (a handle the file named but did not define) is none:
        // the writer leaves it out, so reading the written file would make the style then.
        if (styles->getAt(name, OdDb::kForRead))
            return;
        // The new style holds the AcDbMlineStyle marker, its name under 2, and then fixed default
        // items.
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
    OdDbDxfClassInfo m_classes;
    // Every table met or made, as (name, id), searched by ensureTable.
    std::vector<std::pair<OdString, OdDbObjectId>> m_tables;
    // Set when any xrecord, application object or kept record with an illegal code exists; run()
    // then registers the value-types application.
    bool m_valueTypesPossible = false;
    // Filled by collectNames; the blocks are made last, after the tables and dictionaries exist.
    std::vector<OdDbObjectId> m_dimensionsWithoutBlock;
    // Filled by collectNames; ensureDictionaries assigns their styles by name once ACAD_MLINESTYLE
    // is complete.
    std::vector<OdDbObjectId> m_mlinesWithoutStyle;
    // The ACAD_LAYOUT dictionary, set by ensureDictionaries and used by ensureLayout.
    OdDbDictionaryPtr m_layouts;
};
} // namespace

// A null database answers eNullObjectPointer. All additions run inside one transaction. An OdError
// aborts it, adds a fatal message with the error's text and answers the error's code; otherwise
// the transaction ends and eOk is answered.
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
        messages.push_back(OdDbDrawingMessage::make(OdDbDrawingMessage::kFatal, 0,
                                                    L"the drawing could not be completed for writing: " +
                                                        OdString(error.what())));
        return error.code();
    }
    database->endTransaction();
    return eOk;
}
