// The DXF file reader: sections, records, objects bound under the file's handles, fallbacks for
// what cannot be read, and the repairs that make the database whole.
#include "dxf/OdDbDxfFileReader.h"

#include "base/OdNumberText.h"
#include "db/OdResBuf.h"
#include "db/OdDbBlockTable.h"
#include "db/OdDbDatabaseBlocks.h"
#include "db/OdDbDatabaseImpl.h"
#include "db/OdDbDictionary.h"
#include "db/OdDbObjectAccess.h"
#include "db/OdDbRegAppTable.h"
#include "dxf/OdDbDxfClassInfo.h"
#include "dxf/OdDbDxfFileData.h"
#include "dxf/OdDbDxfFileWriter.h"
#include "dxf/OdDbDxfRecordFiler.h"
#include "dxf/OdDbDxfRecordLayout.h"
#include "dxf/OdDbDxfTable.h"
#include "dxf/OdDbDxfUnknownEntity.h"
#include "dxf/OdDbDxfUnknownObject.h"
#include "db/OdDxfResBufItems.h"
#include "entities/OdDbAttribute.h"
#include "entities/OdDb2dPolyline.h"
#include "entities/OdDb3dPolyline.h"
#include "entities/OdDbBlockReference.h"
#include "entities/OdDbMInsertBlock.h"
#include "entities/OdDbDimension.h"
#include "io/OdDxfCodePage.h"
#include "io/OdDxfError.h"
#include "io/OdDxfTextValue.h"
#include "rx/OdRxClass.h"

#include <algorithm>

namespace
{
using Message = OdDbDrawingMessage;

std::string_view trimmed(std::string_view text)
{
    return OdNumberText::trim(text);
}

OdString wide(std::string_view text)
{
    return OdDxfTextValue::toString(text);
}

OdString number(OdInt64 value)
{
    return OdString::fromUtf8(OdNumberText::intToText(value));
}

// What an error says, without the line an OdDxfError names (messages carry lines as data).
OdString reasonOf(const OdError& error)
{
    // An OdDxfError's own message is used; any other error falls back to what().
    if (const OdDxfError* dxf = dynamic_cast<const OdDxfError*>(&error))
        return wide(dxf->message());
    return wide(error.what());
}

// The line an error names, else the line reading had come to.
OdUInt32 lineOf(const OdError& error, OdUInt32 reached)
{
    const OdDxfError* dxf = dynamic_cast<const OdDxfError*>(&error);
    // reached is the fallback for errors that carry no line of their own.
    return dxf ? dxf->line() : reached;
}

// Object kinds every current DXF file holds that are kept as read without a note (the file's own
// structure, not content this library leaves aside).
bool isQuietlyKept(std::string_view name)
{
    static const std::string_view kinds[] = {"ACDBDICTIONARYWDFLT", "ACDBPLACEHOLDER", "CELLSTYLEMAP", "DICTIONARYVAR",
                                             "LAYOUT", "MATERIAL", "MLEADERSTYLE", "MLINESTYLE", "PLOTSETTINGS", "SCALE",
                                             "SUN", "TABLESTYLE", "VISUALSTYLE"};
    // Exact, case-sensitive comparison against the trimmed record name; a name not listed is
    // reported as unknown by readObject.
    return std::find(std::begin(kinds), std::end(kinds), name) != std::end(kinds);
}

// Handles from here up are not taken from a file: the database and the writer hand out the handles
// after the highest one, and from the top of the range those would wrap to 0 and repeat.
constexpr OdUInt64 kFirstRefusedHandle = 0xFFFFFFFF00000000ull;

std::string narrow(const OdString& text)
{
    return text.toUtf8();
}

// Write access to an object being read, without undo, notifications or modified flags.
class WriteAccess
{
public:
    // Access lasts for this object's lifetime, so the callers put it in a block that ends right
    // after the writes that need it.
    explicit WriteAccess(OdDbObject* object) : m_access(object, OdDb::kForWrite) {}

private:
    OdDbObjectAccess::InternalAccess m_access;
};

OdDbObjectPtr newObject(const OdRxClass* cls)
{
    // A null class gives a null pointer, which readObject replaces with a placeholder (or a null
    // result for tables); cast also gives null if the created object is no OdDbObject.
    if (!cls)
        return OdDbObjectPtr();
    return OdDbObject::cast(cls->create());
}
} // namespace

struct OdDbDxfFileReader::Record
{
    // A view, not a copy; classByDxfName copies it into a std::string before keeping it.
    std::string_view name;
    OdUInt32 line = 0;
    std::vector<OdDxfItem> items;

    OdString wideName() const { return wide(name); }
};

struct OdDbDxfFileReader::PendingXData
{
    // Extended data waits here until finish, after the APPID table exists, registers its
    // applications and sets it on the object found by id.
    OdDbObjectId id;
    OdResBufPtr chain;
    OdUInt32 line = 0;
};

struct OdDbDxfFileReader::Kept
{
    // Gathered while reading; finish makes an OdDbDxfFileData from them only if at least one list
    // is non-empty.
    std::vector<OdDbDxfFileData::Variable> variables;
    std::vector<OdDxfRawItems> classes;
    std::vector<OdDbDxfFileData::Section> sections;
};

OdDbDxfFileReader::OdDbDxfFileReader(std::string_view text, OdDbDrawingMessages& messages, OdDbDrawingReadMode mode)
    : m_textView(text), m_text(text), m_mode(mode), m_messages(messages), m_kept(std::make_unique<Kept>())
{
}

OdDbDxfFileReader::~OdDbDxfFileReader() = default;

// ---- messages -------------------------------------------------------------------------------------

void OdDbDxfFileReader::fail(OdResult code, OdUInt32 line, const std::string& text)
{
    // Every fatal stop passes here; read catches the OdDxfError, turns it into a kFatal message
    // and returns its code.
    throw OdDxfError(code, line, text);
}

void OdDbDxfFileReader::note(Message::Kind kind, OdUInt32 line, const OdString& detail)
{
    m_messages.push_back(Message::make(kind, line, detail));
}

void OdDbDxfFileReader::note(Message::Kind kind, OdUInt32 line, const Record& record, OdDbHandle handle,
                             const OdString& detail)
{
    m_messages.push_back(Message::about(kind, line, record.wideName(), handle, detail));
}

void OdDbDxfFileReader::noteUnknown(const OdString& name, OdUInt32 line)
{
    auto inserted = m_unknownRecords.emplace(name, std::make_pair(0u, line));
    ++inserted.first->second.first;
}

void OdDbDxfFileReader::noteUnread(const OdString& name, int code, OdUInt32 line)
{
    // Keyed by record name and group code, with the same first-line rule as noteUnknown.
    auto inserted = m_unreadItems.emplace(std::make_pair(name, code), std::make_pair(0u, line));
    ++inserted.first->second.first;
}

// ---- the whole file -------------------------------------------------------------------------------

OdResult OdDbDxfFileReader::read(OdDbDatabasePtr& database)
{
    // The caller's pointer is cleared first, so on any failure it is left null.
    database.release();
    m_database = OdRxObjectImpl<OdDbDatabase>::createObject();
    m_filer = std::make_unique<OdStaticRxObject<OdDbDxfRecordFiler>>(m_database.get());
    try
    {
        decodeText();
        // Only the recover mode turns allowCutEnd on; in the other modes it stays off.
        m_text.allowCutEnd(m_mode == OdDbDrawingReadMode::kRecover);
        readSections();
        // finish runs only after every section is read, since its repairs need all objects and
        // handles in place.
        finish();
    }
    catch (const OdDxfError& error)
    {
        note(Message::kFatal, error.line(), wide(error.message()));
        m_database.release();
        return error.code();
    }
    catch (const OdError& error)
    {
        // A non-DXF error has no line of its own; the line the text reader had come to is used.
        note(Message::kFatal, m_text.line(), L"the file could not be read: " + wide(error.what()));
        m_database.release();
        return error.code();
    }
    // The result goes to the caller and the reader drops its own reference.
    database = m_database;
    m_database.release();
    return eOk;
}

void OdDbDxfFileReader::decodeText()
{
    // The release and code page come from the header, which leads the file; an error met here is
    // met again, and reported, when the file is read.
    std::string_view version, codePage, variable;
    // A separate reader over the raw text, so m_text keeps its start; the scan stops at the first
    // ENDSEC, which ends the header.
    OdDxfTextReader header(m_textView);
    OdDxfItem item;
    try
    {
        while (header.next(item) && !(item.code == 0 && trimmed(item.value) == "ENDSEC"))
        {
            // Group code 9 names the variable; a following 1 or 3 item is taken as its value only
            // while that variable is the current one.
            if (item.code == 9)
                variable = trimmed(item.value);
            else if (variable == "$ACADVER" && item.code == 1)
                version = trimmed(item.value);
            else if (variable == "$DWGCODEPAGE" && item.code == 3)
                codePage = trimmed(item.value);
        }
    }
    catch (const OdDxfError&)
    {
    }
    // Release names compare as strings: "AC1014" is old, "AC1015" is not. An empty version counts
    // as not old.
    m_oldRelease = !version.empty() && version < "AC1015";
    // From release 2007 on, text is UTF-8; escapes are text then.
    if (version >= "AC1021" || !OdDxfCodePage::needsDecoding(m_textView))
        return;
    std::string name = OdDxfCodePage::iconvName(codePage);
    // An unknown or missing code page falls back to UTF-8 when the text already is UTF-8, else
    // CP1252; a notice is given only if the file named a code page.
    if (name.empty())
    {
        name = OdDxfCodePage::isUtf8(m_textView) ? "UTF-8" : "CP1252";
        if (!codePage.empty())
            note(Message::kNotice, 0,
                 L"code page " + wide(codePage) + L" ($DWGCODEPAGE) is not known; text is read as " + wide(name));
    }
    std::size_t invalid = 0;
    // If the named conversion is not available, the text is converted as UTF-8 instead.
    if (!OdDxfCodePage::toUtf8(m_textView, name, m_decoded, invalid))
    {
        note(Message::kNotice, 0,
             L"code page " + wide(codePage) + L" ($DWGCODEPAGE) is not available; text is read as UTF-8");
        OdDxfCodePage::toUtf8(m_textView, "UTF-8", m_decoded, invalid);
    }
    if (invalid > 0)
        note(Message::kRepaired, 0,
             number(static_cast<OdInt64>(invalid)) + L" bytes are no text of code page " + wide(name) +
                 L"; each reads as U+FFFD");
    // Escapes are decoded only on this path, after the bytes are UTF-8.
    OdDxfCodePage::decodeUnicodeEscapes(m_decoded);
    // m_decoded must outlive every view into the text, since records keep views into it from here
    // on.
    m_textView = m_decoded;
    m_text = OdDxfTextReader(m_textView);
}

void OdDbDxfFileReader::sectionCut(const OdString& name)
{
    // The cut line is preferred when the reader knows one; else the line reached.
    const OdUInt32 line = m_text.cutLine() ? m_text.cutLine() : m_text.line();
    // Strict mode stops here; other modes report the repair and let the caller treat the section
    // as ended.
    if (m_mode == OdDbDrawingReadMode::kStrict)
        fail(eEndOfFile, line, "the file ends inside section " + narrow(name) + " (no ENDSEC)");
    note(Message::kRepaired, line, L"the file ends inside section " + name + L"; what it holds up to there is read");
}

void OdDbDxfFileReader::noteReferences(const std::vector<OdDxfItem>& items)
{
    for (const OdDxfItem& item : items)
    {
        const int code = item.code;
        // Items of these group codes are parsed as hex handles; values that do not parse or lie at
        // or above kFirstRefusedHandle are skipped. The maximum raises the seed in finish.
        if ((code >= 320 && code <= 369) || (code >= 390 && code <= 399) || code == 480 || code == 481 || code == 1005)
        {
            OdUInt64 handle = 0;
            if (OdNumberText::parseHex(item.value, handle) && handle < kFirstRefusedHandle && handle > m_maxReferenced)
                m_maxReferenced = handle;
        }
    }
}

void OdDbDxfFileReader::readSections()
{
    OdDxfItem item;
    bool ended = false;
    // Top level: only SECTION records are expected between sections, apart from EOF and stray
    // TABLEs.
    while (m_text.next(item))
    {
        const std::string_view value = trimmed(item.value);
        if (item.code == 0 && value == "EOF")
        {
            ended = true;
            break;
        }
        if (item.code == 0 && value == "TABLE")
        {
            skipStrayTable(item.line);
            continue;
        }
        if (item.code != 0 || value != "SECTION")
            fail(eBadDxfSequence, item.line,
                 "expected a SECTION record, found group code " + OdNumberText::intToText(item.code) + " '" +
                     OdDxfError::shown(value) + "'");
        OdDxfItem nameItem;
        if (!m_text.next(nameItem) || nameItem.code != 2)
            fail(eBadDxfSequence, item.line, "SECTION without its name (group code 2)");
        const std::string_view name = trimmed(nameItem.value);
        // m_section and m_sectionLine are read by nextRecord, sectionCut and keepSection for their
        // messages.
        m_section = wide(name);
        m_sectionLine = item.line;
        // Sections may come in any order and any number of times; names not handled here are kept
        // as read.
        if (name == "HEADER")
            readHeader();
        else if (name == "CLASSES")
            readClasses();
        else if (name == "TABLES")
            readTables();
        else if (name == "BLOCKS")
            readBlocks();
        else if (name == "ENTITIES")
            readEntities();
        else if (name == "OBJECTS")
            readObjects();
        else
            keepSection(m_section);
    }
    // Reaching the end of the text without EOF is a failure in strict mode and a repair otherwise.
    if (ended)
        return;
    const OdUInt32 line = m_text.cutLine() ? m_text.cutLine() : m_text.line();
    if (m_mode == OdDbDrawingReadMode::kStrict)
        fail(eEndOfFile, line, "the file ends without its EOF record");
    note(Message::kRepaired, line, L"the file has no EOF record; its end is taken as one");
}

bool OdDbDxfFileReader::nextRecord(Record& record)
{
    // Returns false at ENDSEC or at a cut end (after sectionCut, which throws in strict mode). EOF
    // or SECTION inside a section is fatal in any mode.
    OdDxfItem item;
    if (!m_text.next(item))
    {
        sectionCut(m_section);
        return false;
    }
    if (item.code != 0)
        fail(eBadDxfSequence, item.line,
             "expected a record (group code 0) in section " + narrow(m_section) + ", found group code " +
                 OdNumberText::intToText(item.code));
    const std::string_view name = trimmed(item.value);
    if (name == "ENDSEC")
        return false;
    if (name == "EOF" || name == "SECTION")
        fail(eBadDxfSequence, item.line, "section " + narrow(m_section) + " has no ENDSEC");
    record.name = name;
    record.line = item.line;
    record.items.clear();
    // The items of the record up to the next group code 0 are read, and their handle references
    // counted before the record is used.
    m_text.readRecordItems(record.items);
    noteReferences(record.items);
    return true;
}

// ---- header, classes, kept sections ---------------------------------------------------------------

void OdDbDxfFileReader::readHeader()
{
    OdDbDxfRecordFiler& filer = *m_filer;
    OdDxfItem item;
    std::vector<OdDxfItem> values;
    OdString name;
    OdUInt32 nameLine = 0;
    // Handles the variable gathered so far; called on each new 9 item and once after the loop.
    // $HANDSEED, $INSBASE and $ACADVER are consumed here; every other variable is kept for the
    // writer.
    auto flush = [&]() {
        if (name.isEmpty())
            return;
        if (name.iCompare(L"$HANDSEED") == 0)
        {
            OdUInt64 seed = 0;
            // Exactly one item that parses as hex below kFirstRefusedHandle is accepted: "20000"
            // gives seed 0x20000; two items or an unparsable value leave m_handseed as it was.
            if (values.size() == 1 && OdNumberText::parseHex(values[0].value, seed) && seed < kFirstRefusedHandle)
                m_handseed = OdDbHandle(seed);
            else
                note(Message::kRepaired, nameLine,
                     L"$HANDSEED is not a handle below the end of the range; the seed follows the handles read");
        }
        else if (name.iCompare(L"$INSBASE") == 0)
            readInsertionBase(values, nameLine);
        else if (name.iCompare(L"$ACADVER") == 0)
        {
            const std::string_view version = values.empty() ? std::string_view() : trimmed(values[0].value);
            // A missing value gives an empty version, which compares below "AC1015" and is noted
            // too.
            if (version < "AC1015")
                note(Message::kNotice, nameLine,
                     L"the file is of release " + wide(version) +
                         L"; its records are read in the layout of the current release");
        }
        else
        {
            OdDbDxfFileData::Variable variable;
            variable.name = name;
            // The gathered items become the filer's record so the raw items can read them.
            filer.setRecord(values.data(), values.size());
            variable.items.dxfIn(&filer, false);
            m_kept->variables.push_back(std::move(variable));
        }
        name = OdString();
        values.clear();
    };
    for (;;)
    {
        if (!m_text.next(item))
        {
            sectionCut(L"HEADER");
            break;
        }
        if (item.code == 0)
        {
            if (trimmed(item.value) != "ENDSEC")
                fail(eBadDxfSequence, item.line, "section HEADER has no ENDSEC");
            break;
        }
        if (item.code == 9)
        {
            flush();
            name = wide(trimmed(item.value));
            nameLine = item.line;
            continue;
        }
        // Items before the first variable name have no owner and are dropped.
        if (name.isEmpty())
            note(Message::kLeftOut, item.line,
                 L"header item of group code " + number(item.code) + L" outside a variable");
        else
            values.push_back(item);
    }
    // The last variable has no following 9 item, so it is flushed here.
    flush();
    // Applied now; finish may raise the seed above it for handles referenced later.
    if (!m_handseed.isNull())
        m_database->impl()->m_handseed = m_handseed;
}

void OdDbDxfFileReader::readInsertionBase(const std::vector<OdDxfItem>& values, OdUInt32 line)
{
    OdDbDxfRecordFiler& filer = *m_filer;
    filer.setRecord(values.data(), values.size());
    OdString reason = L"it is not one point (group codes 10, 20, 30)";
    OdUInt32 at = line;
    try
    {
        // Accepted only when the items start with code 10 and the point read uses them all: 10,
        // 20, 30 gives the point; a further 40 after them rejects it.
        if (filer.nextItem() == 10)
        {
            const OdGePoint3d point = filer.rdPoint3d();
            if (filer.atEOF())
            {
                m_insertionBase = point;
                return;
            }
        }
    }
    catch (const OdError& error)
    {
        reason = reasonOf(error);
        at = lineOf(error, line);
    }
    // Reached on any rejection or error; the model space origin is left alone.
    note(Message::kLeftOut, at, L"$INSBASE: " + reason + L"; the model space keeps the origin of its block");
}

void OdDbDxfFileReader::readClasses()
{
    Record record;
    while (nextRecord(record))
    {
        if (record.name != "CLASS")
        {
            note(Message::kLeftOut, record.line, L"record " + record.wideName() + L" in section CLASSES");
            continue;
        }
        OdDxfRawItems entry;
        // Each CLASS record's items are kept raw for the writer; no class is registered from them.
        m_filer->setRecord(record.items.data(), record.items.size());
        entry.dxfIn(m_filer.get(), false);
        m_kept->classes.push_back(std::move(entry));
    }
}

void OdDbDxfFileReader::keepSection(const OdString& name)
{
    OdDbDxfFileData::Section section;
    section.name = name;
    std::vector<OdDxfItem> items;
    OdDxfItem item;
    for (;;)
    {
        // Every item up to ENDSEC is collected; a cut end is reported and what was read is kept.
        if (!m_text.next(item))
        {
            sectionCut(name);
            break;
        }
        if (item.code == 0 && trimmed(item.value) == "ENDSEC")
            break;
        items.push_back(item);
    }
    m_filer->setRecord(items.data(), items.size());
    section.items.dxfIn(m_filer.get(), false);
    m_kept->sections.push_back(std::move(section));
    // The message points at the SECTION record, not at the items.
    note(Message::kKeptAsRead, m_sectionLine, L"section " + name + L" is not read");
}

void OdDbDxfFileReader::skipStrayTable(OdUInt32 line)
{
    OdDxfItem item;
    while (m_text.next(item))
    {
        // Everything up to ENDTAB is dropped with the table.
        if (item.code != 0)
            continue;
        const std::string_view name = trimmed(item.value);
        if (name == "ENDTAB")
            break;
        // SECTION or EOF is pushed back so readSections sees it, with no ENDTAB found.
        if (name == "SECTION" || name == "EOF")
        {
            m_text.pushBack();
            break;
        }
    }
    note(Message::kLeftOut, line, L"TABLE outside any section, with its records");
}

// ---- tables ---------------------------------------------------------------------------------------

void OdDbDxfFileReader::readTables()
{
    Record record;
    OdDbSymbolTablePtr table;
    OdString tableName;
    while (nextRecord(record))
    {
        if (record.name == "TABLE")
        {
            // A new TABLE record ends the previous one, even without ENDTAB.
            table.release();
            if (record.items.empty() || record.items[0].code != 2)
            {
                note(Message::kLeftOut, record.line,
                     L"TABLE without its name (group code 2), with its records");
                tableName = OdString();
                continue;
            }
            tableName = wide(trimmed(record.items[0].value));
            // fixTable sees the items after the name; only if it changed them is the record
            // rebuilt with the name item back in front.
            std::vector<OdDxfItem> rest(record.items.begin() + 1, record.items.end());
            if (OdDbDxfRecordLayout::fixTable(rest))
            {
                rest.insert(rest.begin(), record.items[0]);
                record.items = std::move(rest);
            }
            const OdRxClass* cls = OdDbDxfTable::desc();
            // APPID and BLOCK_RECORD tables get their own classes; all others are read as generic
            // OdDbDxfTable objects.
            if (tableName.iCompare(L"APPID") == 0)
                cls = OdDbRegAppTable::desc();
            else if (tableName.iCompare(L"BLOCK_RECORD") == 0)
                cls = OdDbBlockTable::desc();
            // Looked up before this table is read and named, so it finds only a table of the same
            // name read before.
            const OdDbObjectId earlier = tableNamed(tableName);
            OdDbObject* object = readObject(record, 1, cls, Kind::kTable);
            table = OdDbSymbolTable::cast(object);
            if (table.isNull())
                continue;
            if (!earlier.isNull())
            {
                // The writer writes one table of a name: records kept in a second one would be
                // referenced (by handle or as owner) but never written.
                note(Message::kRepaired, record.line, record, table->getDbHandle(),
                     L"a second " + tableName + L" table; its records join the first one");
                // The second table is unbound and its records go to the first; for BLOCK_RECORD
                // the block table id is set back to the first one.
                rebind(table.get(), nullptr);
                table = OdDbSymbolTable::cast(earlier.openObject(OdDb::kForRead));
                if (cls == OdDbBlockTable::desc())
                    OdDbDatabaseBlocks::of(m_database).setBlockTableId(earlier);
                continue;
            }
            if (OdDbDxfTable* kept = OdDbDxfTable::cast(table).get())
            {
                WriteAccess access(kept);
                kept->setTableName(tableName);
                // iCompare is nonzero for a mismatch, so the whole condition holds only when the
                // name is none of the seven listed.
                if (tableName.iCompare(L"VPORT") && tableName.iCompare(L"LTYPE") && tableName.iCompare(L"LAYER") &&
                    tableName.iCompare(L"STYLE") && tableName.iCompare(L"VIEW") && tableName.iCompare(L"UCS") &&
                    tableName.iCompare(L"DIMSTYLE"))
                    noteUnknown(L"TABLE " + tableName, record.line);
            }
            else if (tableName.iCompare(L"APPID") == 0 && m_regAppTableId.isNull())
                m_regAppTableId = table->objectId();
            continue;
        }
        if (record.name == "ENDTAB")
        {
            table.release();
            continue;
        }
        if (table.isNull())
        {
            note(Message::kLeftOut, record.line, L"record " + record.wideName() + L" outside a table");
            continue;
        }
        // The layout fix works on the items by record name before the class reads them.
        OdDbDxfRecordLayout::fixTableRecord(record.name, record.items);
        const OdRxClass* recordClass = OdDbDxfTableRecord::desc();
        if (tableName.iCompare(L"APPID") == 0)
            recordClass = OdDbRegAppTableRecord::desc();
        else if (tableName.iCompare(L"BLOCK_RECORD") == 0)
            recordClass = odrxGetClassByDxfName(L"BLOCK_RECORD");
        OdDbObject* object = readObject(record, 0, recordClass, Kind::kTableRecord);
        OdDbSymbolTableRecord* tableRecord = object ? OdDbSymbolTableRecord::cast(object).get() : nullptr;
        // Records whose class cannot be made or cannot read them are gone by now; readObject has
        // already reported them.
        if (!tableRecord)
            continue;
        try
        {
            // Both are opened for write around add; if add throws, the record is reported and
            // unbound.
            WriteAccess tableAccess(table);
            WriteAccess recordAccess(tableRecord);
            table->add(tableRecord);
        }
        catch (const OdError& error)
        {
            note(Message::kLeftOut, record.line, record, tableRecord->getDbHandle(),
                 L"it cannot join its table (" + reasonOf(error) + L")");
            rebind(tableRecord, nullptr);
        }
    }
}

OdDbObjectId OdDbDxfFileReader::tableNamed(const OdString& name) const
{
    OdDbObjectId id;
    if (name.iCompare(L"BLOCK_RECORD") == 0)
        id = m_database->getBlockTableId();
    else if (name.iCompare(L"APPID") == 0)
        id = m_regAppTableId;
    else
        id = OdDbDxfTable::find(m_database, name);
    // An id that cannot be opened counts as no table.
    return id.openObject(OdDb::kForRead).isNull() ? OdDbObjectId() : id;
}

// ---- blocks and entities --------------------------------------------------------------------------

OdDbBlockTableRecord* OdDbDxfFileReader::blockTableRecord(const OdDbObjectId& id)
{
    const OdDbStub* stub = id.stub();
    // Null for a null id, an unbound stub or an erased record; also null when the object is no
    // block table record.
    if (!stub || !stub->object || (stub->flags & OdDbStub::kErased))
        return nullptr;
    return OdDbBlockTableRecord::cast(stub->object).get();
}

OdDbBlockTable* OdDbDxfFileReader::blockTable()
{
    OdDbBlockTable* table = OdDbBlockTable::cast(m_database->getBlockTableId().openObject(OdDb::kForRead)).get();
    if (table)
        return table;
    OdDbBlockTablePtr made = OdDbBlockTable::createObject();
    m_database->addOdDbObject(made);
    OdDbDatabaseBlocks::of(m_database).setBlockTableId(made->objectId());
    // Release 12 has no such table: making it is reading such a file, not a repair.
    note(m_oldRelease ? Message::kNotice : Message::kRepaired, 0, L"the file has no BLOCK_RECORD table; one is made");
    return made.get();
}

OdDbBlockTableRecord* OdDbDxfFileReader::blockNamed(const OdString& name, bool create)
{
    OdDbBlockTable* table = blockTable();
    const OdDbObjectId id = [&] {
        // getAt runs inside the lambda so the access ends before the block is looked at.
        WriteAccess access(table);
        return table->getAt(name);
    }();
    if (OdDbBlockTableRecord* block = blockTableRecord(id))
        return block;
    // Lookup only when create is false: resolveDimensionBlocks uses this and makes nothing.
    if (!create)
        return nullptr;
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
    block->setName(name);
    WriteAccess access(table);
    // A new block is added under write access to the table.
    table->add(block);
    return block.get();
}

OdDbBlockTableRecord* OdDbDxfFileReader::modelSpace()
{
    // Cached after the first call; space(false) looks the block up each time.
    if (!m_modelSpace)
        m_modelSpace = space(false);
    return m_modelSpace;
}

OdDbBlockTableRecord* OdDbDxfFileReader::space(bool paper)
{
    return blockNamed(paper ? L"*Paper_Space" : L"*Model_Space", true);
}

std::string_view OdDbDxfFileReader::blockName(std::string_view value) const
{
    // Old files name the layouts' blocks $Model_Space and $Paper_Space.
    if (!m_oldRelease || trimmed(value).substr(0, 1) != "$")
        return value;
    const OdString name = wide(trimmed(value));
    if (name.iCompare(L"$Model_Space") == 0)
        return "*Model_Space";
    if (name.iCompare(L"$Paper_Space") == 0)
        return "*Paper_Space";
    return value;
}

void OdDbDxfFileReader::declareBlocks()
{
    // A pre-scan: every block named by a BLOCK record (its first code 2) is made, then the
    // position is restored so the section is read normally.
    const OdDxfTextReader::Position start = m_text.position();
    OdDxfItem item;
    bool inBlock = false;
    while (m_text.next(item))
    {
        const std::string_view value = trimmed(item.value);
        if (item.code == 0 && (value == "ENDSEC" || value == "EOF"))
            break;
        if (item.code == 0)
            inBlock = value == "BLOCK";
        else if (inBlock && item.code == 2)
        {
            blockNamed(wide(trimmed(blockName(value))), true);
            inBlock = false;
        }
    }
    m_text.setPosition(start);
}

void OdDbDxfFileReader::readBlocks()
{
    // Without a BLOCK_RECORD table (release 12) blocks are named only by their BLOCK records, and
    // an insertion may come before the block it inserts: every block is made first.
    if (m_database->getBlockTableId().isNull())
        declareBlocks();
    Record record;
    OdDbBlockTableRecord* block = nullptr;
    // m_owner is cleared at each block's start and end so follower records never cross a block
    // boundary.
    m_owner = nullptr;
    while (nextRecord(record))
    {
        if (record.name == "BLOCK")
        {
            block = beginBlock(record);
            m_owner = nullptr;
            continue;
        }
        if (record.name == "ENDBLK")
        {
            if (!block)
                note(Message::kLeftOut, record.line, L"ENDBLK without BLOCK");
            block = nullptr;
            m_owner = nullptr;
            continue;
        }
        if (!block)
        {
            note(Message::kRepaired, record.line, record, OdDbHandle(),
                 L"outside a block; it goes to model space");
            // Entities outside any block go to model space.
            readEntity(record, space(false));
            continue;
        }
        readEntity(record, block);
    }
    // The line given is that of the last record the loop read.
    if (block)
        note(Message::kRepaired, record.line, L"the last block has no ENDBLK; it ends with the section");
}

OdDbBlockTableRecord* OdDbDxfFileReader::beginBlock(Record& record)
{
    // The block record is the BLOCK's owner (330), else the record of its name, else a new one.
    std::size_t first = 0;
    // A leading handle item (code 5) is skipped for the owner and name search and left out of the
    // filer's record.
    if (!record.items.empty() && record.items[0].code == 5)
        first = 1;
    OdDbBlockTableRecord* block = nullptr;
    OdString name;
    // Layout block names in codes 2 and 3 are renamed before the class reads them.
    for (OdDxfItem& item : record.items)
        if (item.code == 2 || item.code == 3)
            item.value = blockName(item.value);
    for (std::size_t i = first; i < record.items.size(); ++i)
    {
        const OdDxfItem& item = record.items[i];
        OdUInt64 handle = 0;
        // The first parseable 330 naming a live block record wins; a name is still taken from the
        // first code 2.
        if (item.code == 330 && !block && OdNumberText::parseHex(item.value, handle))
            block = blockTableRecord(m_database->getOdDbObjectId(OdDbHandle(handle)));
        if (item.code == 2 && name.isEmpty())
            name = wide(trimmed(item.value));
    }
    if (!block && name.isEmpty())
    {
        note(Message::kRepaired, record.line, L"BLOCK without name; its entities go to model space");
        return space(false);
    }
    if (!block)
        block = blockNamed(name, true);
    OdDbDxfRecordFiler& filer = *m_filer;
    // Starts after the handle item, so dxfInBlockBegin sees the BLOCK's other items.
    filer.setRecord(record.items.data() + first, record.items.size() - first);
    try
    {
        WriteAccess access(block);
        if (block->dxfInBlockBegin(&filer) != eOk)
            note(Message::kRepaired, record.line,
                 L"BLOCK " + name + L" does not match its block record; the record's name is kept");
    }
    catch (const OdError& error)
    {
        // An error keeps the block and what was read before it.
        note(Message::kLeftOut, lineOf(error, filer.currentLine()),
             L"BLOCK " + name + L" items from the error on (" + reasonOf(error) + L")");
    }
    return block;
}

void OdDbDxfFileReader::readEntities()
{
    Record record;
    m_owner = nullptr;
    // A null block lets readEntity choose the space from the entity itself.
    while (nextRecord(record))
        readEntity(record, nullptr);
}

bool OdDbDxfFileReader::readFollower(Record& record)
{
    // Returns true when the record belongs to m_owner and was consumed; false means it does not
    // fit and the caller ends the sequence. SEQEND ends any sequence.
    if (record.name == "SEQEND")
    {
        m_owner = nullptr;
        return true;
    }
    if (OdDbBlockReference* reference = OdDbBlockReference::cast(m_owner).get())
    {
        if (record.name != "ATTRIB")
            return false;
        OdDbObject* object = readObject(record, 0, entityClass(record), Kind::kEntity);
        OdDbAttribute* attribute = object ? OdDbAttribute::cast(object).get() : nullptr;
        // Anything else read from an ATTRIB record is reported and unbound.
        if (!attribute)
        {
            note(Message::kLeftOut, record.line, record, object ? object->getDbHandle() : OdDbHandle(),
                 L"it is no attribute");
            if (object)
                rebind(object, nullptr);
            return true;
        }
        WriteAccess referenceAccess(reference);
        WriteAccess attributeAccess(attribute);
        // The attribute gets the reference as owner before it is appended.
        OdDbObjectAccess::setOwner(attribute, reference->objectId());
        reference->appendAttribute(attribute);
        return true;
    }
    if (OdDbVertexPolyline* polyline = OdDbVertexPolyline::cast(m_owner).get())
    {
        if (record.name != "VERTEX")
            return false;
        readVertex(record, polyline);
        return true;
    }
    // An unknown entity takes any record as a sub-entity until SEQEND.
    OdDbDxfUnknownEntity* parent = OdDbDxfUnknownEntity::cast(m_owner).get();
    if (!parent)
        return false;
    OdDbObject* object = readObject(record, 0, entityClass(record), Kind::kEntity);
    if (OdDbEntity* entity = object ? OdDbEntity::cast(object).get() : nullptr)
    {
        WriteAccess parentAccess(parent);
        WriteAccess entityAccess(entity);
        parent->appendSubEntity(entity);
    }
    return true;
}

void OdDbDxfFileReader::readEntity(Record& record, OdDbBlockTableRecord* block)
{
    // The layout fix runs before both follower and ordinary reading.
    OdDbDxfRecordLayout::fixEntity(record.name, record.items);
    if (m_owner)
    {
        if (readFollower(record))
            return;
        // A record that does not fit ends the previous sequence and is then read as an entity of
        // its own.
        note(Message::kRepaired, record.line, record, OdDbHandle(),
             L"where the records owned by the entity before it were expected (up to SEQEND); that entity's "
             L"records end here");
        m_owner = nullptr;
    }
    // A SEQEND with no owner before it is dropped.
    if (record.name == "SEQEND")
    {
        note(Message::kLeftOut, record.line, L"SEQEND without an entity before it");
        return;
    }
    OdDbObject* object = readObject(record, 0, entityClass(record), Kind::kEntity);
    const OdDbDxfClassInfo::Info* info = object ? &m_classes.of(object) : nullptr;
    // Records that did not become an entity (for example an object class under an entity name) are
    // not added to a block.
    if (!info || !info->is(OdDbDxfClassInfo::kEntity))
        return;
    OdDbEntity* entity = static_cast<OdDbEntity*>(object);
    if (!block)
    {
        // ENTITIES: the owner tells the block (paper space entities name theirs), else the flag 67.
        block = blockTableRecord(entity->ownerId());
        if (!block)
            block = hasFlag(record, 67) ? space(true) : modelSpace();
    }
    {
        WriteAccess blockAccess(block);
        WriteAccess entityAccess(entity);
        OdDbObjectAccess::setOwner(entity, block->objectId());
        block->appendOdDbEntity(entity);
    }
    // Only block references and unknown entities with 66 set to 1 take followers.
    if (hasFlag(record, 66) && (info->is(OdDbDxfClassInfo::kBlockReference) || info->is(OdDbDxfClassInfo::kUnknownEntity)))
        m_owner = entity;
    // Vertices follow an old-style polyline whether or not it says so (66 is optional there).
    if (info->is(OdDbDxfClassInfo::kVertexPolyline))
        m_owner = entity;
    // Kept for resolveDimensionBlocks and checkInsertions in finish.
    if (info->is(OdDbDxfClassInfo::kDimension))
        m_dimensions.push_back(entity->objectId());
    if (info->is(OdDbDxfClassInfo::kBlockReference))
        m_insertions.emplace_back(entity->objectId(), record.line);
}

void OdDbDxfFileReader::readVertex(Record& record, OdDbVertexPolyline* polyline)
{
    OdDbDxfRecordFiler& filer = *m_filer;
    filer.setRecord(record.items.data(), record.items.size());
    try
    {
        WriteAccess access(polyline);
        // An error keeps the polyline and its earlier vertices and reports this vertex.
        polyline->dxfInVertex(&filer);
    }
    catch (const OdError& error)
    {
        note(Message::kLeftOut, lineOf(error, filer.currentLine()), record, OdDbHandle(),
             L"the vertex cannot be read (" + reasonOf(error) + L")");
    }
}

bool OdDbDxfFileReader::hasFlag(const Record& record, int code)
{
    for (const OdDxfItem& item : record.items)
    {
        // Only items before the extended data count; the first item of code decides, and only
        // value 1 is true: 66 with 2 gives false.
        if (item.code == OdResBuf::kDxfRegAppName)
            break;
        int value = 0;
        if (item.code == code && OdNumberText::parseInt(item.value, value))
            return value == 1;
    }
    return false;
}

const OdRxClass* OdDbDxfFileReader::classByDxfName(const Record& record)
{
    // A drawing has a few record names and many records: the class dictionary is asked once per name.
    for (const auto& known : m_classesByName)
        if (known.first == record.name)
            return known.second;
    const OdRxClass* cls = odrxGetClassByDxfName(record.wideName());
    m_classesByName.emplace_back(std::string(record.name), cls);
    return cls;
}

const OdRxClass* OdDbDxfFileReader::entityClass(const Record& record)
{
    const OdRxClass* cls = classByDxfName(record);
    if (record.name == "DIMENSION")
    {
        // One record name for several classes: the dimension type (70 of AcDbDimension) tells.
        bool inDimension = false;
        // The type is taken from the first 70 after the AcDbDimension marker; without it the class
        // is null and the record is kept as an unknown entity.
        for (const OdDxfItem& item : record.items)
        {
            if (item.code == 100)
                inDimension = trimmed(item.value) == "AcDbDimension";
            int type = 0;
            if (item.code == 70 && inDimension && OdNumberText::parseInt(item.value, type))
                return OdDbDimension::classForDxfType(type);
        }
        return nullptr;
    }
    if (record.name == "INSERT" && isGridInsert(record))
        return OdDbMInsertBlock::desc();
    if (record.name == "POLYLINE")
        return polylineClass(record);
    // Classes that are no entity or have no constructor give null, so readObject keeps the record
    // as an unknown entity.
    if (!cls || !cls->isDerivedFrom(OdDbEntity::desc()) || !cls->constructor())
        return nullptr;
    return cls;
}

int OdDbDxfFileReader::intItem(const Record& record, int code, int otherwise)
{
    // Same rules as hasFlag: extended data ends the search and the first matching item decides.
    for (const OdDxfItem& item : record.items)
    {
        if (item.code == OdResBuf::kDxfRegAppName)
            break;
        int value = 0;
        if (item.code == code && OdNumberText::parseInt(item.value, value))
            return value;
    }
    return otherwise;
}

bool OdDbDxfFileReader::isGridInsert(const Record& record)
{
    // One record name for single and repeated references: the marker or the counts tell.
    for (const OdDxfItem& item : record.items)
        if (item.code == 100 && trimmed(item.value) == "AcDbMInsertBlock")
            return true;
    // Counts default to 1: 70 of 3 (or 71 of 2) gives a repeated reference.
    return intItem(record, 70, 1) > 1 || intItem(record, 71, 1) > 1;
}

const OdRxClass* OdDbDxfFileReader::polylineClass(const Record& record)
{
    // The flags (70) tell 2D from 3D; meshes (16 polygon mesh, 64 polyface mesh) are kept as read.
    const int flags = intItem(record, 70, 0);
    // Either mesh flag gives null, so the record is kept as an unknown entity.
    if ((flags & (16 | 64)) != 0)
        return nullptr;
    return (flags & OdDbVertexPolyline::k3dPolyline) != 0 ? OdDb3dPolyline::desc() : OdDb2dPolyline::desc();
}

// ---- objects --------------------------------------------------------------------------------------

const OdRxClass* OdDbDxfFileReader::objectClass(const Record& record)
{
    const OdRxClass* cls = classByDxfName(record);
    // Entities, symbol tables, their records and classes without a constructor are refused; their
    // records are kept as unknown objects.
    if (!cls || !cls->constructor() || cls->isDerivedFrom(OdDbEntity::desc()) ||
        cls->isDerivedFrom(OdDbSymbolTable::desc()) || cls->isDerivedFrom(OdDbSymbolTableRecord::desc()))
        return nullptr;
    return cls;
}

void OdDbDxfFileReader::readObjects()
{
    Record record;
    bool first = true;
    while (nextRecord(record))
    {
        OdDbObject* object = readObject(record, 0, objectClass(record), Kind::kObject);
        const bool isDictionary = object && object->isKindOf(OdDbDictionary::desc());
        // The named objects dictionary is the section's first record if it is a dictionary, else
        // the first dictionary without owner; later ones do not replace it.
        if (isDictionary && m_namedObjectsId.isNull() && (first || object->ownerId().isNull()))
            m_namedObjectsId = object->objectId();
        first = false;
    }
}

// ---- one object -----------------------------------------------------------------------------------

void OdDbDxfFileReader::bind(OdDbObject* object, OdDbHandle handle, const Record& record)
{
    OdDbDatabaseImpl* impl = m_database->impl();
    // Handles at or above kFirstRefusedHandle are replaced by a new one from the database.
    if (handle.value() >= kFirstRefusedHandle)
    {
        impl->bind(object, OdDbHandle());
        note(Message::kRepaired, record.line, record, handle,
             L"the handle is too near the end of the handle range; it gets handle " + object->getDbHandle().ascii());
        return;
    }
    if (!handle.isNull())
    {
        // A stub that has no object yet (a handle referenced but not defined so far) is taken
        // over; one with an object makes this record get a new handle.
        const OdDbStub* taken = impl->stubOf(handle, false);
        if (!taken || !taken->object)
        {
            impl->bind(object, handle);
            return;
        }
        impl->bind(object, OdDbHandle());
        note(Message::kRepaired, record.line, record, handle,
             L"the handle is used by an earlier record; it gets handle " + object->getDbHandle().ascii());
        return;
    }
    impl->bind(object, OdDbHandle());
}

void OdDbDxfFileReader::rebind(OdDbObject* old, OdDbObject* replacement)
{
    // Precondition: old is bound. The stub's handle is kept, the old object unbound, and a
    // replacement takes the same handle, so references to it still reach the replacement.
    OdDbStub* stub = old->objectId().stub();
    const OdDbHandle handle = stub->handle;
    stub->object = nullptr;
    OdDbObjectAccess::unbind(old, m_database->impl()->m_anchor, false);
    if (replacement)
        m_database->impl()->bind(replacement, handle);
}

OdResBufPtr OdDbDxfFileReader::readExtendedData(Record& record, std::size_t first, std::size_t xdataStart,
                                                OdDbHandle handle)
{
    OdDxfItem* items = record.items.data() + first;
    const std::size_t count = record.items.size() - first;
    // No application name means no extended data.
    if (xdataStart >= count)
        return OdResBufPtr();
    OdDbDxfRecordFiler& filer = *m_filer;
    filer.setRecord(items + xdataStart, count - xdataStart);
    OdResBufPtr head, tail;
    bool valueTypes = false;
    std::vector<OdInt32> recorded;
    try
    {
        for (int code = filer.nextItem(); code != -1; code = filer.nextItem())
        {
            OdResBufPtr item = OdDxfResBufItems::read(&filer, code);
            // Each application name switches the filter, so only items under the value-types
            // application are dropped from the chain.
            if (code == OdResBuf::kDxfRegAppName)
                valueTypes = item->getString().iCompare(OdDbDxfFileWriter::kValueTypesApp) == 0;
            if (valueTypes)
            {
                // Its 1071 values are kept for restoring codes of the record's own items.
                if (code == 1071)
                    recorded.push_back(item->getInt32());
                continue;
            }
            if (tail)
                tail = tail->setNext(item);
            else
                head = tail = item;
        }
    }
    catch (const OdError& error)
    {
        note(Message::kLeftOut, lineOf(error, filer.currentLine()), record, handle,
             L"its extended data cannot be read (" + reasonOf(error) + L")");
        // The whole chain is dropped; the record's own items are still read.
        return OdResBufPtr();
    }
    OdDbDxfRecordFiler::MappedCodes codes;
    // Read as (index, code) pairs, skipping negative indexes: {3, 1010, 7} gives one pair (3,
    // 1010); an odd trailing value is ignored.
    for (std::size_t i = 0; i + 1 < recorded.size(); i += 2)
        if (recorded[i] >= 0)
            codes.emplace_back(static_cast<OdUInt32>(recorded[i]), recorded[i + 1]);
    // Applied to the record's own items, before xdataStart, which the class reads next.
    OdDbDxfRecordFiler::restoreCodes(items, xdataStart, codes);
    return head;
}

bool OdDbDxfFileReader::readFields(OdDbObject* object, OdString& reason, OdUInt32& line)
{
    OdDbDxfRecordFiler& filer = *m_filer;
    try
    {
        WriteAccess access(object);
        // A non-eOk result and a thrown error both report false, with a reason and a line.
        const OdResult answer = object->dxfInFields(&filer);
        if (answer == eOk)
            return true;
        reason = wide(OdError::description(answer));
        line = filer.currentLine();
    }
    catch (const OdError& error)
    {
        reason = reasonOf(error);
        line = lineOf(error, filer.currentLine());
    }
    return false;
}

OdDbObject* OdDbDxfFileReader::readObject(Record& record, std::size_t first, const OdRxClass* cls, Kind kind)
{
    // The handle item leads the record.
    OdDbHandle handle;
    // Only a leading code 5 or 105 item is the handle; one that does not parse is reported and the
    // object gets a new handle.
    if (first < record.items.size() && (record.items[first].code == 5 || record.items[first].code == 105))
    {
        OdUInt64 value = 0;
        if (OdNumberText::parseHex(record.items[first].value, value))
            handle = OdDbHandle(value);
        else
            note(Message::kRepaired, record.items[first].line, record, OdDbHandle(),
                 L"handle '" + wide(OdDxfError::shown(record.items[first].value)) +
                     L"' is not a handle; it gets a new one");
        ++first;
    }
    const std::size_t count = record.items.size() - first;
    // Extended data starts at its first application name; other codes of 1000 and above before it
    // are the record's own (Xrecords and other applications' objects use them).
    std::size_t xdataStart = count;
    // xdataStart is relative to first; count means no extended data.
    for (std::size_t i = 0; i < count; ++i)
        if (record.items[first + i].code == OdResBuf::kDxfRegAppName)
        {
            xdataStart = i;
            break;
        }
    // Extended data is read before the fields, since it may restore their codes.
    OdResBufPtr xdata = readExtendedData(record, first, xdataStart, handle);
    const OdDxfItem* items = record.items.data() + first;

    const bool entity = kind == Kind::kEntity;
    const bool known = cls != nullptr;
    OdDbObjectPtr object = newObject(cls);
    if (object.isNull())
    {
        // An unknown table or table record is dropped with nothing bound; other unknown records
        // get a placeholder.
        if (kind == Kind::kTable || kind == Kind::kTableRecord)
            return nullptr;
        object = entity ? OdDbObjectPtr(OdDbDxfUnknownEntity::createObject())
                        : OdDbObjectPtr(OdDbDxfUnknownObject::createObject());
    }
    // Bound under the file's handle before reading, so a failed read can be rebound under the same
    // handle.
    bind(object, handle, record);

    OdDbDxfRecordFiler& filer = *m_filer;
    filer.setRecord(items, xdataStart);
    OdString reason;
    OdUInt32 failedAt = 0;
    const bool read = readFields(object, reason, failedAt);
    // Items the class left unread before the extended data are counted per name and code.
    if (read && filer.position() < xdataStart)
    {
        for (std::size_t i = filer.position(); i < xdataStart; ++i)
            noteUnread(record.wideName(), items[i].code, items[i].line);
    }
    if (!read && (kind == Kind::kTable || kind == Kind::kTableRecord))
    {
        // Tables and table records that cannot be read are reported and unbound; the caller gets
        // null.
        note(Message::kLeftOut, failedAt, record, object->getDbHandle(),
             L"its class cannot read it (" + reason + L")");
        rebind(object, nullptr);
        return nullptr;
    }
    if (!read)
    {
        note(Message::kKeptAsRead, failedAt, record, object->getDbHandle(),
             L"its class cannot read it (" + reason + L")");
        // Kept as it was read, under the same handle.
        OdDbObjectPtr kept = entity ? OdDbObjectPtr(OdDbDxfUnknownEntity::createObject())
                                    : OdDbObjectPtr(OdDbDxfUnknownObject::createObject());
        // The placeholder takes the same handle; if it cannot read the fields either, it keeps the
        // items only.
        rebind(object, kept);
        object = kept;
        filer.setRecord(items, xdataStart);
        if (!readFields(object, reason, failedAt))
        {
            filer.setRecord(items, xdataStart);
            WriteAccess access(object);
            if (entity)
                static_cast<OdDbDxfUnknownEntity*>(object.get())->dxfInItemsOnly(&filer);
            else
                static_cast<OdDbDxfUnknownObject*>(object.get())->dxfInItemsOnly(&filer);
        }
    }
    else if (!known && (entity || !isQuietlyKept(record.name)))
        noteUnknown(record.wideName(), record.line);
    // In both cases the object is a placeholder here, so the casts hold.
    if (!known || !read)
    {
        WriteAccess access(object);
        if (entity)
            static_cast<OdDbDxfUnknownEntity*>(object.get())->setDxfName(record.wideName());
        else
            static_cast<OdDbDxfUnknownObject*>(object.get())->setDxfName(record.wideName());
    }
    if (xdata)
        m_pendingXData.push_back({object->objectId(), xdata, record.line});
    // The database holds the object now; the caller gets it without a reference of its own.
    return object.get();
}

// ---- completing the database ----------------------------------------------------------------------

void OdDbDxfFileReader::resolveDimensionBlocks()
{
    for (const OdDbObjectId& id : m_dimensions)
    {
        OdDbDimensionPtr dimension = OdDbDimension::cast(id.openObject(OdDb::kForRead));
        // Only dimensions that name a block but have no block id are changed; missing blocks are
        // not made.
        if (dimension.isNull() || !dimension->dimBlockId().isNull() || dimension->dimBlockName().isEmpty())
            continue;
        if (OdDbBlockTableRecord* block = blockNamed(dimension->dimBlockName(), false))
        {
            dimension->upgradeOpen();
            dimension->setDimBlockId(block->objectId());
        }
    }
}

void OdDbDxfFileReader::checkInsertions()
{
    // Block -> blocks it inserts; a block inserted by none of its own insertions' blocks is no cycle.
    std::map<OdDbObjectId, std::vector<OdDbObjectId>> inserts;
    // Each edge runs from the block holding a reference to the block it inserts.
    struct Insertion
    {
        OdDbObjectId owner, block;
        OdDbHandle handle;
        OdUInt32 line;
    };
    std::vector<Insertion> found;
    for (const auto& [id, line] : m_insertions)
    {
        OdDbBlockReferencePtr reference = OdDbBlockReference::cast(id.openObject(OdDb::kForRead));
        if (reference.isNull())
            continue;
        const OdDbObjectId block = reference->blockTableRecord();
        if (block.isNull())
        {
            // A reference without a block is noted and kept out of the graph.
            m_messages.push_back(Message::about(Message::kNotice, line, L"INSERT", id.getHandle(),
                                                L"the block it inserts does not exist"));
            continue;
        }
        inserts[reference->ownerId()].push_back(block);
        found.push_back({reference->ownerId(), block, id.getHandle(), line});
    }
    // A search from the inserted block: A inserts B and B inserts A, so the reference to B in A
    // finds A from B. A block inserting itself is found at once.
    auto reaches = [&inserts](OdDbObjectId from, OdDbObjectId target) {
        std::vector<OdDbObjectId> stack{from};
        std::vector<OdDbObjectId> seen;
        while (!stack.empty())
        {
            const OdDbObjectId block = stack.back();
            stack.pop_back();
            if (block == target)
                return true;
            if (std::find(seen.begin(), seen.end(), block) != seen.end())
                continue;
            seen.push_back(block);
            auto it = inserts.find(block);
            if (it != inserts.end())
                stack.insert(stack.end(), it->second.begin(), it->second.end());
        }
        return false;
    };
    for (const Insertion& insertion : found)
        if (reaches(insertion.block, insertion.owner))
            m_messages.push_back(Message::about(Message::kNotice, insertion.line, L"INSERT", insertion.handle,
                                                L"the block it inserts contains the block it stands in"));
}

void OdDbDxfFileReader::finish()
{
    OdDbDatabaseImpl* impl = m_database->impl();
    // Handles the file refers to but never defines stay free: an object made from here on must not
    // answer an old reference.
    if (m_maxReferenced >= impl->m_handseed.value())
        impl->m_handseed = OdDbHandle(m_maxReferenced + 1);
    if (m_regAppTableId.isNull())
    {
        // Made with an ACAD record when no APPID table was read, before the extended data needs
        // it.
        OdDbRegAppTablePtr table = OdDbRegAppTable::createObject();
        m_regAppTableId = m_database->addOdDbObject(table);
        OdDbRegAppTableRecordPtr acad = OdDbRegAppTableRecord::createObject();
        acad->setName(L"ACAD");
        table->add(acad);
        note(m_oldRelease ? Message::kNotice : Message::kRepaired, 0, L"the file has no APPID table; one is made");
    }
    impl->m_regAppTableId = m_regAppTableId;
    if (m_namedObjectsId.isNull())
    {
        m_namedObjectsId = m_database->addOdDbObject(OdDbDictionary::createObject());
        note(m_oldRelease ? Message::kNotice : Message::kRepaired, 0,
             L"the file has no named objects dictionary; one is made");
    }
    impl->m_namedObjectsDictionaryId = m_namedObjectsId;

    for (PendingXData& pending : m_pendingXData)
    {
        // Messages about the object that holds the extended data.
        auto noteObject = [&](Message::Kind kind, const OdString& detail) {
            m_messages.push_back(Message::about(kind, pending.line, OdString(), pending.id.getHandle(), detail));
        };
        // Each application name of the chain is checked; a nameless one drops the whole chain.
        for (const OdResBuf* item = pending.chain.get(); item; item = item->next().get())
        {
            if (item->restype() != OdResBuf::kDxfRegAppName)
                continue;
            if (item->getString().isEmpty())
            {
                noteObject(Message::kLeftOut, L"extended data of an application without name");
                pending.chain.release();
                break;
            }
            // A true result from newRegApp is reported as a repair.
            if (m_database->newRegApp(item->getString()))
                noteObject(Message::kRepaired, L"application " + item->getString() +
                                                   L" of extended data is not in the APPID table; it is registered");
        }
        OdDbObjectPtr object = pending.id.openObject(OdDb::kForWrite);
        // Objects that no longer open, or dropped chains, are skipped.
        if (!object || !pending.chain)
            continue;
        const OdResult answer = object->setXData(pending.chain);
        if (answer != eOk)
            noteObject(Message::kLeftOut,
                       L"extended data that cannot be set (" + wide(OdError::description(answer)) + L")");
    }

    // Dimension blocks and cycles are looked at only after all blocks exist.
    resolveDimensionBlocks();
    checkInsertions();
    // Both spaces are made if the file gave none.
    if (m_database->getModelSpaceId().isNull())
        space(false);
    if (m_database->getPaperSpaceId().isNull())
        space(true);
    // The header's insertion base outranks the origin of the *Model_Space BLOCK record, which
    // other writers leave at zero.
    if (m_insertionBase)
    {
        // Applied after the spaces exist, so model space is found or made.
        OdDbBlockTableRecord* model = space(false);
        WriteAccess access(model);
        model->setOrigin(*m_insertionBase);
    }

    // Made only if something was kept.
    if (!m_kept->variables.empty() || !m_kept->classes.empty() || !m_kept->sections.empty())
    {
        OdDbDxfFileDataPtr data = OdDbDxfFileData::createObject();
        data->setHeaderVariables(m_kept->variables);
        data->setClasses(m_kept->classes);
        data->setSections(m_kept->sections);
        m_database->addOdDbObject(data);
    }

    // One summary message per unknown name and per unread name and code.
    for (const auto& entry : m_unknownRecords)
        m_messages.push_back(Message::unknownRecords(entry.first, entry.second.first, entry.second.second));
    for (const auto& entry : m_unreadItems)
    {
        const auto& [name, code] = entry.first;
        m_messages.push_back(Message::unreadCode(name, code, entry.second.first, entry.second.second));
    }

    // A higher header seed wins over the computed one.
    if (m_handseed.value() > impl->m_handseed.value())
        impl->m_handseed = m_handseed;
    // A freshly read database starts unmodified.
    impl->m_modified = false;
}
