// The DXF file writer: sections in order, records of objects with their extended data, and the
// handles of records that are not objects.
#include "dxf/OdDbDxfFileWriter.h"

#include "db/OdResBuf.h"
#include "db/OdDbBlockTable.h"
#include "db/OdDbDatabaseImpl.h"
#include "db/OdDbObjectIterator.h"
#include "db/OdDbDictionary.h"
#include "db/OdDbObjectAccess.h"
#include "db/OdDbProxyObject.h"
#include "db/OdDbRegAppTable.h"
#include "db/OdDbSymbolTableIterator.h"
#include "dxf/OdDbDxfClassInfo.h"
#include "dxf/OdDbDxfFileData.h"
#include "dxf/OdDbDxfRecordFiler.h"
#include "dxf/OdDbDxfTable.h"
#include "dxf/OdDbDxfUnknownEntity.h"
#include "dxf/OdDbDxfUnknownObject.h"
#include "db/OdDxfResBufItems.h"
#include "entities/OdDbBlockReference.h"
#include "entities/OdDbVertexPolyline.h"
#include "db/OdDbEntity.h"
#include "rx/OdRxClass.h"

#include <algorithm>

// Groups under this application name hold (position, original code) pairs. writeExtendedData drops
// any such group an object already carries and writes a fresh one. appIdTableText adds an APPID
// record for the name when a record needed it and the table lacks it.
const wchar_t* const OdDbDxfFileWriter::kValueTypesApp = L"OD_VALUE_TYPES";

namespace
{
// The tables other readers expect before BLOCK_RECORD, in their usual order; APPID and DIMSTYLE
// are placed by the writer.
const wchar_t* const kTablesBeforeAppId[] = {L"VPORT", L"LTYPE", L"LAYER", L"STYLE", L"VIEW", L"UCS"};

// Case-insensitive test against the six names of kTablesBeforeAppId plus APPID, DIMSTYLE and
// BLOCK_RECORD. write skips every kept table this matches when writing the remaining tables,
// because those tables have fixed places and would otherwise appear twice.
bool isStandardTable(const OdString& name)
{
    for (const wchar_t* standard : kTablesBeforeAppId)
        if (name.iCompare(standard) == 0)
            return true;
    return name.iCompare(L"APPID") == 0 || name.iCompare(L"DIMSTYLE") == 0 || name.iCompare(L"BLOCK_RECORD") == 0;
}

// A header variable's default value items.
struct DefaultVariable
{
    const wchar_t* name;
    std::vector<std::pair<int, const wchar_t*>> items;
};

// Built once, on the first call. The order here is the order of these variables in HEADER. Each
// item is a group code with its text, written as is when the database kept no value for the
// variable. $INSBASE has no items because writeHeader always computes it.
const std::vector<DefaultVariable>& defaultVariables()
{
    static const std::vector<DefaultVariable> defaults = {
        {L"$DWGCODEPAGE", {{3, L"ANSI_1252"}}},
        {L"$INSBASE", {}}, // computed: the model space's origin
        {L"$LTSCALE", {{40, L"1.0"}}},
        {L"$TEXTSTYLE", {{7, L"Standard"}}},
        {L"$CLAYER", {{8, L"0"}}},
        {L"$CELTYPE", {{6, L"ByLayer"}}},
        {L"$DIMSTYLE", {{2, L"Standard"}}},
        {L"$CMLSTYLE", {{2, L"Standard"}}},
        {L"$INSUNITS", {{70, L"0"}}},
        {L"$MEASUREMENT", {{70, L"1"}}},
    };
    return defaults;
}

// The insertion base of the drawing: the origin of its model space, which wblock sets.
const wchar_t* const kInsertionBase = L"$INSBASE";

// Variables the writer computes itself; kept values are not written for them.
bool isComputedVariable(const OdString& name)
{
    return name.iCompare(L"$ACADVER") == 0 || name.iCompare(L"$HANDSEED") == 0 || name.iCompare(kInsertionBase) == 0;
}

// Gives the writer read access to an object whatever its open state, telling nobody.
class ReadAccess
{
public:
    // The constness is cast away because InternalAccess takes a non-const object; the object is
    // opened for read only.
    explicit ReadAccess(const OdDbObject* object)
        : m_access(const_cast<OdDbObject*>(object), OdDb::kForRead)
    {
    }

private:
    // Each caller declares its ReadAccess in the block where it reads the object, so this member
    // lives exactly as long as those reads.
    OdDbObjectAccess::InternalAccess m_access;
};
} // namespace

// Filled by scanObjects at the start of each write and read by the section writers afterwards.
struct OdDbDxfFileWriter::Contents
{
    // Stays null when the database has no file data object. writeHeader, writeClasses and
    // writeKeptSections then write only their own items.
    OdDbObjectId fileData;
    /// Kept tables by name, in handle order.
    std::vector<std::pair<OdString, OdDbObjectId>> tables;
    /// OBJECTS besides the named objects dictionary, in handle order.
    std::vector<OdDbObject*> objects;
    /// Custom classes and their number of objects, in the order met.
    std::vector<std::pair<const OdRxClass*, OdInt32>> customClasses;

    // Answers the first entry whose name matches case-insensitively. When none does it answers a
    // null id, which writeTable writes as an empty table.
    OdDbObjectId table(const OdString& name) const
    {
        for (const auto& entry : tables)
            if (entry.first.iCompare(name) == 0)
                return entry.second;
        return OdDbObjectId();
    }
};

// The handle counter is not set here; write resets it before every scan.
OdDbDxfFileWriter::OdDbDxfFileWriter(OdDbDatabase* database, OdDbDrawingMessages& messages)
    : m_database(database), m_messages(messages), m_contents(std::make_unique<Contents>())
{
}

OdDbDxfFileWriter::~OdDbDxfFileWriter() = default;

// Every message goes to the caller's list with its kind, handle and detail. The second and third
// fields are passed as 0 and an empty string. write passes a null handle for messages about the
// whole drawing.
void OdDbDxfFileWriter::note(OdDbDrawingMessage::Kind kind, OdDbHandle handle, const OdString& detail)
{
    m_messages.push_back(OdDbDrawingMessage::about(kind, 0, OdString(), handle, detail));
}

// Answers the counter and then advances it, so successive calls give consecutive handles. For
// example, when scanObjects last met an object with handle 2A, the first BLOCK record gets 2B and
// its ENDBLK gets 2C.
OdDbHandle OdDbDxfFileWriter::newHandle()
{
    const OdDbHandle handle = m_nextHandle;
    ++m_nextHandle;
    return handle;
}

// Known classes answer a view of the class information's UTF-8 name and leave storage alone.
// Unknown objects and entities have their kept name converted into storage, so the view stays
// valid only until storage is reassigned or destroyed.
std::string_view OdDbDxfFileWriter::recordNameOf(const OdDbObject* object, std::string& storage)
{
    const OdDbDxfClassInfo::Info& info = m_classes.of(object);
    if (!info.is(OdDbDxfClassInfo::kUnknownObject) && !info.is(OdDbDxfClassInfo::kUnknownEntity))
        return info.dxfNameUtf8;
    ReadAccess access(object);
    storage = info.is(OdDbDxfClassInfo::kUnknownObject) ? static_cast<const OdDbDxfUnknownObject*>(object)->dxfName().toUtf8()
                                                         : static_cast<const OdDbDxfUnknownEntity*>(object)->dxfName().toUtf8();
    return storage;
}

// Sorts every live stub into the writer's lists. The file data object is remembered and never
// written as a record, DXF tables are kept by name, and proxies are reported and left out. Other
// objects go to OBJECTS unless they are entities, symbol tables, their records or the named
// objects dictionary, which other sections write.
void OdDbDxfFileWriter::scanObjects()
{
    const OdDbObjectId namedObjects = m_database->getNamedObjectsDictionaryId();
    for (const auto& entry : m_database->impl()->stubs())
    {
        OdDbStub* stub = entry.second.get();
        OdDbObject* object = stub->object;
        // Stubs without a loaded object, or marked erased, are not written, not counted and do not
        // move the handle counter.
        if (!object || (stub->flags & OdDbStub::kErased))
            continue;
        const OdRxClass* cls = object->isA();
        const OdDbDxfClassInfo::Info& info = m_classes.of(cls);
        if (info.is(OdDbDxfClassInfo::kFileData))
        {
            m_contents->fileData = OdDbObjectId(stub);
            continue;
        }
        // Set for every stub that gets this far, so after the loop the counter is one past the
        // handle of the last stub visited. The file data object is skipped before this point, so
        // its handle never raises the counter.
        m_nextHandle = OdDbHandle(stub->handle.value() + 1);
        // Counted before the skips below, so entities and tables of an application class also
        // count toward its CLASSES entry. The first object met of a class fixes that class's place
        // in the section.
        if (info.is(OdDbDxfClassInfo::kApplication))
        {
            auto counted = std::find_if(m_contents->customClasses.begin(), m_contents->customClasses.end(),
                                        [cls](const auto& pair) { return pair.first == cls; });
            if (counted == m_contents->customClasses.end())
                m_contents->customClasses.emplace_back(cls, 1);
            else
                ++counted->second;
        }
        if (info.is(OdDbDxfClassInfo::kDxfTable))
        {
            ReadAccess access(object);
            // The name comes from the table object itself, so a kept table named like a standard
            // one is found by Contents::table and written in the standard place.
            m_contents->tables.emplace_back(static_cast<OdDbDxfTable*>(object)->tableName(), OdDbObjectId(stub));
            continue;
        }
        if (info.is(OdDbDxfClassInfo::kEntity) || info.is(OdDbDxfClassInfo::kSymbolTable) ||
            info.is(OdDbDxfClassInfo::kSymbolTableRecord) || OdDbObjectId(stub) == namedObjects)
            continue;
        if (info.is(OdDbDxfClassInfo::kProxy))
        {
            ReadAccess access(object);
            note(OdDbDrawingMessage::kLeftOut, stub->handle,
                 L"its class " + static_cast<OdDbProxyObject*>(object)->originalClassName() +
                     L" is not registered, so it cannot be written to a DXF file");
            continue;
        }
        m_contents->objects.push_back(object);
    }
}

// The order of work differs from the order of the pieces. Blocks, entities and objects are written
// first because they advance the handle counter and may set m_valueTypesUsed. The header, which
// writes $HANDSEED from that counter, is written last.
OdResult OdDbDxfFileWriter::write(std::vector<std::string>& pieces)
{
    pieces.clear();
    // A null database answers an error with no pieces and no message.
    if (!m_database)
        return eNullObjectPointer;
    try
    {
        // Reset so that a second call on the same writer gives the same handles as the first.
        m_nextHandle = OdDbHandle(1);
        scanObjects();

        // The body first: it decides the writer's handles and whether original codes are recorded.
        // Room for the usual size of a record per object, so that the text is seldom moved.
        OdDxfTextWriter body(m_database->impl()->stubs().size() * 160 + (std::size_t(1) << 16));
        writeBlocks(body);
        writeEntities(body);
        writeObjects(body);
        writeKeptSections(body);
        body.writeString(0, "EOF");

        // TABLES is split in three pieces so the APPID text can go between UCS and DIMSTYLE. The
        // first piece opens the section and the last piece closes it.
        OdDxfTextWriter tablesBefore, tablesAfter;
        tablesBefore.writeString(0, "SECTION");
        tablesBefore.writeString(2, "TABLES");
        for (const wchar_t* name : kTablesBeforeAppId)
            writeTable(tablesBefore, name, m_contents->table(name));
        writeTable(tablesAfter, L"DIMSTYLE", m_contents->table(L"DIMSTYLE"));
        // BLOCK_RECORD is written from the block table itself, not from a kept table of that name.
        writeTable(tablesAfter, L"BLOCK_RECORD", m_database->getBlockTableId());
        // Other kept tables follow the standard ones, in handle order.
        for (const auto& entry : m_contents->tables)
            if (!isStandardTable(entry.first))
                writeTable(tablesAfter, entry.first, entry.second);
        tablesAfter.writeString(0, "ENDSEC");
        // Built only after every other table, since the extended data of those records can also
        // need the recorded-codes application.
        std::string appIds = appIdTableText();

        OdDxfTextWriter head;
        // Written after everything else so that $HANDSEED is above every handle newHandle has
        // given, including those of empty tables and of the added APPID record.
        writeHeader(head);
        writeClasses(head);

        pieces.push_back(head.takeText());
        pieces.push_back(tablesBefore.takeText());
        pieces.push_back(std::move(appIds));
        pieces.push_back(tablesAfter.takeText());
        pieces.push_back(body.takeText());
        return eOk;
    }
    catch (const OdError& error)
    {
        // Partial text is dropped, so on an error the caller holds no pieces at all.
        pieces.clear();
        note(OdDbDrawingMessage::kFatal, OdDbHandle(),
             L"the drawing could not be written: " + OdString(error.what()));
        return error.code();
    }
}

// ---- records --------------------------------------------------------------------------------------

void OdDbDxfFileWriter::writeRecordStart(OdDbDxfRecordFiler& filer, const wchar_t* name, OdDbHandle handle)
{
    // The name and handle are written before beginRecord, so the positions of recorded codes count
    // from the first item after the handle.
    filer.wrString(0, name);
    filer.wrHandle(5, handle);
    filer.beginRecord();
}

// Used for every object record. DIMSTYLE records pass 105 as handleCode; all others keep 5.
void OdDbDxfFileWriter::writeRecord(OdDbDxfRecordFiler& filer, const OdDbObject* object, std::string_view name,
                                    int handleCode)
{
    ReadAccess access(object);
    filer.wrText(0, name);
    filer.wrHandle(handleCode, object->getDbHandle());
    filer.beginRecord();
    object->dxfOutFields(&filer);
    writeExtendedData(filer, object);
}

void OdDbDxfFileWriter::writeExtendedData(OdDbDxfRecordFiler& filer, const OdDbObject* object)
{
    // Copied now: writing the extended data below adds items of its own.
    const OdDbDxfRecordFiler::MappedCodes mapped = filer.mappedCodes();
    // The extended data list is walked only when the object has registered applications.
    if (!OdDbObjectAccess::impl(object)->m_xdata.apps().empty())
    {
        for (OdResBufPtr item = object->xData(); item; item = item->next())
        {
            // An application's own group of original codes is recomputed below.
            if (item->restype() == OdResBuf::kDxfRegAppName && item->getString().iCompare(kValueTypesApp) == 0)
            {
                while (item->next() && item->next()->restype() != OdResBuf::kDxfRegAppName)
                    item = item->next();
                continue;
            }
            OdDxfResBufItems::write(&filer, item);
        }
    }
    // A record with no mapped codes gets no group, so records holding only legal codes carry no
    // added application.
    if (mapped.empty())
        return;
    // Read by appIdTableText once every record has been written.
    m_valueTypesUsed = true;
    filer.wrString(OdResBuf::kDxfRegAppName, kValueTypesApp);
    // Each mapping becomes two 1071 items, the position and then the original code. For example,
    // position 3 mapped from code 5000 writes 1071 3 and then 1071 5000.
    for (const auto& entry : mapped)
    {
        filer.wrInt32(1071, static_cast<OdInt32>(entry.first));
        filer.wrInt32(1071, entry.second);
    }
}

// ---- header and classes ---------------------------------------------------------------------------

void OdDbDxfFileWriter::writeHeader(OdDxfTextWriter& out)
{
    // Null when scanObjects found no file data object; every variable then takes its default.
    OdDbDxfFileDataPtr kept = OdDbDxfFileData::cast(m_contents->fileData.openObject(OdDb::kForRead));
    OdStaticRxObject<OdDbDxfRecordFiler> filer(out, m_database);
    out.writeString(0, "SECTION");
    out.writeString(2, "HEADER");
    out.writeString(9, "$ACADVER");
    // The version written is fixed whatever the kept header holds; a kept $ACADVER is skipped
    // below as a computed variable.
    out.writeString(1, "AC1032");
    // Each default variable, in list order, takes the first of these that applies: the computed
    // model space origin, the kept items, or the default items.
    for (const DefaultVariable& variable : defaultVariables())
    {
        out.writeString(9, OdString(variable.name));
        if (OdString(variable.name).iCompare(kInsertionBase) == 0)
            filer.wrPoint3d(10, insertionBase());
        else if (const OdDxfRawItems* items = kept ? kept->headerVariable(variable.name) : nullptr)
            items->dxfOut(&filer);
        else
            for (const auto& item : variable.items)
                out.writeString(item.first, OdString(item.second));
    }
    // Kept variables that are neither defaults nor computed follow in their kept order, so no
    // variable is written twice.
    if (kept)
    {
        for (const OdDbDxfFileData::Variable& variable : kept->headerVariables())
        {
            const bool isDefault = std::any_of(defaultVariables().begin(), defaultVariables().end(),
                                               [&](const DefaultVariable& d) { return variable.name.iCompare(d.name) == 0; });
            if (isDefault || isComputedVariable(variable.name))
                continue;
            out.writeString(9, variable.name);
            variable.items.dxfOut(&filer);
        }
    }
    // Written last, so the seed reflects every handle given out while writing the body and the
    // tables.
    out.writeString(9, "$HANDSEED");
    out.writeHex(5, m_nextHandle);
    out.writeString(0, "ENDSEC");
}

// A missing or erased model space, or one that is not a block table record, gives the point
// (0,0,0).
OdGePoint3d OdDbDxfFileWriter::insertionBase() const
{
    const OdDbObject* modelSpace = liveObject(m_database->getModelSpaceId());
    if (!modelSpace || !modelSpace->isKindOf(OdDbBlockTableRecord::desc()))
        return OdGePoint3d();
    ReadAccess access(modelSpace);
    return static_cast<const OdDbBlockTableRecord*>(modelSpace)->origin();
}

// Classes counted by scanObjects come first. Each carries its object count under 91, 0 under 280,
// and under 281 either 1 for classes derived from OdDbEntity or 0.
void OdDbDxfFileWriter::writeClasses(OdDxfTextWriter& out)
{
    OdDbDxfFileDataPtr kept = OdDbDxfFileData::cast(m_contents->fileData.openObject(OdDb::kForRead));
    OdStaticRxObject<OdDbDxfRecordFiler> filer(out, m_database);
    out.writeString(0, "SECTION");
    out.writeString(2, "CLASSES");
    for (const auto& entry : m_contents->customClasses)
    {
        const OdRxClass* cls = entry.first;
        out.writeString(0, "CLASS");
        out.writeString(1, cls->dxfName());
        out.writeString(2, cls->name());
        out.writeString(3, cls->appName());
        out.writeInt(90, cls->proxyFlags());
        out.writeInt(91, entry.second);
        out.writeInt(280, 0);
        out.writeInt(281, cls->isDerivedFrom(OdDbEntity::desc()) ? 1 : 0);
    }
    // A kept entry is skipped when its code 1 name matches a counted class case-insensitively, so
    // that class appears once, with its current count. Entries without a code 1 item are always
    // written.
    if (kept)
    {
        for (const OdDxfRawItems& entry : kept->classes())
        {
            const OdDxfRawItem* dxfName = entry.find(1);
            const bool replaced = dxfName && std::any_of(m_contents->customClasses.begin(), m_contents->customClasses.end(),
                                                         [&](const auto& pair) { return pair.first->dxfName().iCompare(dxfName->text) == 0; });
            if (replaced)
                continue;
            out.writeString(0, "CLASS");
            entry.dxfOut(&filer);
        }
    }
    out.writeString(0, "ENDSEC");
}

// ---- tables ---------------------------------------------------------------------------------------

void OdDbDxfFileWriter::writeTable(OdDxfTextWriter& out, const OdString& tableName, const OdDbObjectId& tableId)
{
    OdStaticRxObject<OdDbDxfRecordFiler> filer(out, m_database);
    OdDbSymbolTablePtr table = OdDbSymbolTable::cast(tableId.openObject(OdDb::kForRead));
    const bool dimensionStyles = tableName.iCompare(L"DIMSTYLE") == 0;
    // A table the database lacks is written as an empty table with a new handle and owner 0, so
    // readers still find each standard table. An empty DIMSTYLE also gets its own subclass marker.
    if (table.isNull())
    {
        out.writeString(0, "TABLE");
        out.writeString(2, tableName);
        out.writeHex(5, newHandle());
        out.writeInt(330, 0);
        out.writeString(100, "AcDbSymbolTable");
        out.writeInt(70, 0);
        if (dimensionStyles)
            out.writeString(100, "AcDbDimStyleTable");
        out.writeString(0, "ENDTAB");
        return;
    }
    {
        // The table's own record is written here rather than by writeRecord because its record
        // name is TABLE and code 2 carries the table name.
        ReadAccess access(table);
        filer.wrString(0, L"TABLE");
        filer.wrString(2, tableName);
        filer.wrHandle(5, table->getDbHandle());
        filer.beginRecord();
        table->dxfOutFields(&filer);
        writeExtendedData(filer, table);
    }
    // Every record takes the table's name as its record name; for example, records of the LAYER
    // table are written as LAYER.
    const std::string recordName = tableName.toUtf8();
    for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step())
    {
        // Records that cannot be opened are left out without a message.
        OdDbObjectPtr record = it->getRecordId().openObject(OdDb::kForRead);
        if (record)
            writeRecord(filer, record, recordName, dimensionStyles ? 105 : 5);
    }
    out.writeString(0, "ENDTAB");
}

// Writes APPID like any other table. Only when needed, it then adds one record for kValueTypesApp
// to the text alone.
std::string OdDbDxfFileWriter::appIdTableText()
{
    const OdDbObjectId tableId = m_database->getRegAppTableId();
    OdDxfTextWriter out;
    writeTable(out, L"APPID", tableId);
    std::string text = out.takeText();
    OdDbSymbolTablePtr table = OdDbSymbolTable::cast(tableId.openObject(OdDb::kForRead));
    // The text is returned unchanged when no record mapped a code or the application is already
    // registered in the table.
    if (!m_valueTypesUsed || (table && table->has(kValueTypesApp)))
        return text;
    // The application of the recorded codes is written as registered; the database is not changed.
    // The record count of the TABLE record is informative only: readers take the records they meet.
    OdDxfTextWriter extra;
    OdStaticRxObject<OdDbDxfRecordFiler> filer(extra, m_database);
    writeRecordStart(filer, L"APPID", newHandle());
    // The added record's owner is the APPID table, or 0 when the table was written empty.
    extra.writeHex(330, table ? OdUInt64(table->getDbHandle()) : 0);
    extra.writeString(100, "AcDbSymbolTableRecord");
    extra.writeString(100, "AcDbRegAppTableRecord");
    extra.writeString(2, OdString(kValueTypesApp));
    extra.writeInt(70, 0);
    // The record is inserted before the last ENDTAB pair, so it lands after the table's other
    // records.
    text.insert(text.rfind("  0\nENDTAB\n"), extra.text());
    return text;
}

// ---- blocks and entities --------------------------------------------------------------------------

void OdDbDxfFileWriter::writeBlocks(OdDxfTextWriter& out)
{
    // Each block table record gives a BLOCK record and an ENDBLK record, both with new handles.
    // Between them come the block's entities, except for model space.
    OdStaticRxObject<OdDbDxfRecordFiler> filer(out, m_database);
    out.writeString(0, "SECTION");
    out.writeString(2, "BLOCKS");
    OdDbSymbolTablePtr table = OdDbSymbolTable::cast(m_database->getBlockTableId().openObject(OdDb::kForRead));
    const OdDbObjectId modelSpace = m_database->getModelSpaceId();
    // Without a block table there is no iterator, and the section is written empty.
    for (OdDbSymbolTableIteratorPtr it = table ? table->newIterator() : OdDbSymbolTableIteratorPtr(); it && !it->done();
         it->step())
    {
        const OdDbObjectId id = it->getRecordId();
        OdDbBlockTableRecord* block = OdDbBlockTableRecord::cast(id.openObject(OdDb::kForRead)).get();
        if (!block)
            continue;
        ReadAccess access(block);
        writeRecordStart(filer, L"BLOCK", newHandle());
        block->dxfOutBlockBegin(&filer);
        // Model space entities go to ENTITIES; every other block lists its own.
        if (id != modelSpace)
            for (OdDbObjectIteratorPtr entities = block->newIterator(); !entities->done(); entities->step())
                writeEntity(filer, entities->objectId());
        writeRecordStart(filer, L"ENDBLK", newHandle());
        block->dxfOutBlockEnd(&filer);
    }
    out.writeString(0, "ENDSEC");
}

void OdDbDxfFileWriter::writeEntities(OdDxfTextWriter& out)
{
    OdStaticRxObject<OdDbDxfRecordFiler> filer(out, m_database);
    out.writeString(0, "SECTION");
    out.writeString(2, "ENTITIES");
    // A model space that is missing or is not a block table record leaves ENTITIES empty.
    OdDbObjectPtr opened = m_database->getModelSpaceId().openObject(OdDb::kForRead);
    if (const OdDbBlockTableRecord* modelSpace = OdDbBlockTableRecord::cast(opened).get())
        for (OdDbObjectIteratorPtr entities = modelSpace->newIterator(); !entities->done(); entities->step())
            writeEntity(filer, entities->objectId());
    out.writeString(0, "ENDSEC");
}

const OdDbObject* OdDbDxfFileWriter::liveObject(const OdDbObjectId& id)
{
    // Removed objects count as missing, just as erased ones do.
    const OdDbStub* stub = id.stub();
    if (!stub || !stub->object || (stub->flags & (OdDbStub::kErased | OdDbStub::kRemoved)) != 0)
        return nullptr;
    return stub->object;
}

void OdDbDxfFileWriter::writeEntity(OdDbDxfRecordFiler& filer, const OdDbObjectId& id)
{
    // Ids of objects that are not live are skipped silently, while entities without a DXF record
    // name are reported and left out.
    const OdDbObject* entity = liveObject(id);
    if (!entity)
        return;
    std::string storage;
    const std::string_view name = recordNameOf(entity, storage);
    if (name.empty())
    {
        note(OdDbDrawingMessage::kLeftOut, entity->getDbHandle(),
             L"its class " + entity->isA()->name() + L" has no DXF name");
        return;
    }
    writeRecord(filer, entity, name);
    const OdDbDxfClassInfo::Info& info = m_classes.of(entity);
    // A vertex polyline writes its own vertices and SEQEND, and never has the followers handled
    // below.
    if (info.is(OdDbDxfClassInfo::kVertexPolyline))
    {
        writeVertices(filer, static_cast<const OdDbVertexPolyline*>(entity));
        return;
    }
    const bool reference = info.is(OdDbDxfClassInfo::kBlockReference);
    // Only block references and unknown entities can have followers; every other entity ends here.
    if (!reference && !info.is(OdDbDxfClassInfo::kUnknownEntity))
        return;
    ReadAccess access(entity);
    // Records that follow their owner in the file, up to a SEQEND.
    std::vector<OdDbObjectId> followers;
    if (reference)
    {
        for (OdDbObjectIteratorPtr it = static_cast<const OdDbBlockReference*>(entity)->attributeIterator(); !it->done();
             it->step())
            followers.push_back(it->objectId());
    }
    else
        followers = static_cast<const OdDbDxfUnknownEntity*>(entity)->subEntityIds();
    bool followed = false;
    // Followers that are no longer live are skipped. storage can be reused because the entity's
    // own name was needed only by the writeRecord call above.
    for (const OdDbObjectId& followerId : followers)
    {
        const OdDbObject* follower = liveObject(followerId);
        if (!follower)
            continue;
        writeRecord(filer, follower, recordNameOf(follower, storage));
        followed = true;
    }
    // There is no SEQEND without a written follower, so a block reference without attributes ends
    // with its own record.
    if (!followed)
        return;
    writeRecordStart(filer, L"SEQEND", newHandle());
    if (reference)
        static_cast<const OdDbBlockReference*>(entity)->dxfOutSequenceEnd(&filer);
    else
    {
        // The unknown entity's SEQEND names the entity as its owner and repeats the entity's
        // layer.
        filer.wrObjectId(330, entity->objectId());
        filer.wrSubclassMarker(L"AcDbEntity");
        filer.wrString(8, static_cast<const OdDbEntity*>(entity)->layer());
    }
}

void OdDbDxfFileWriter::writeVertices(OdDbDxfRecordFiler& filer, const OdDbVertexPolyline* polyline)
{
    ReadAccess access(polyline);
    // The vertices are the polyline's data: their records get handles of this writing.
    for (unsigned int i = 0; i < polyline->numVertices(); ++i)
    {
        writeRecordStart(filer, L"VERTEX", newHandle());
        polyline->dxfOutVertex(&filer, i);
    }
    writeRecordStart(filer, L"SEQEND", newHandle());
    polyline->dxfOutSequenceEnd(&filer);
}

// ---- objects and kept sections --------------------------------------------------------------------

void OdDbDxfFileWriter::writeObjects(OdDxfTextWriter& out)
{
    OdStaticRxObject<OdDbDxfRecordFiler> filer(out, m_database);
    out.writeString(0, "SECTION");
    out.writeString(2, "OBJECTS");
    // Readers take the first object of the section as the root of the named objects.
    if (OdDbObjectPtr namedObjects = m_database->getNamedObjectsDictionaryId().openObject(OdDb::kForRead))
        writeRecord(filer, namedObjects, "DICTIONARY");
    // Objects are written in the order scanObjects met them; those without a DXF record name are
    // reported and left out.
    for (const OdDbObject* object : m_contents->objects)
    {
        std::string storage;
        const std::string_view name = recordNameOf(object, storage);
        if (name.empty())
        {
            note(OdDbDrawingMessage::kLeftOut, object->getDbHandle(),
                 L"its class " + object->isA()->name() + L" has no DXF name");
            continue;
        }
        writeRecord(filer, object, name);
    }
    out.writeString(0, "ENDSEC");
}

// Kept sections follow OBJECTS in their kept order, each wrapped in SECTION and ENDSEC. Without
// file data nothing is written.
void OdDbDxfFileWriter::writeKeptSections(OdDxfTextWriter& out)
{
    OdDbDxfFileDataPtr kept = OdDbDxfFileData::cast(m_contents->fileData.openObject(OdDb::kForRead));
    if (kept.isNull())
        return;
    OdStaticRxObject<OdDbDxfRecordFiler> filer(out, m_database);
    for (const OdDbDxfFileData::Section& section : kept->sections())
    {
        out.writeString(0, "SECTION");
        out.writeString(2, section.name);
        section.items.dxfOut(&filer);
        out.writeString(0, "ENDSEC");
    }
}
