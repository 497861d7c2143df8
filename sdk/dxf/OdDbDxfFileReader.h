// Reads a whole ASCII DXF file into a new database: sections, tables, blocks, entities, objects
// and extended data; what is not modelled is kept or reported, never dropped silently.
#pragma once

#include "db/OdDbDatabase.h"
#include "db/OdDbObject.h"
#include "dxf/OdDbDrawingMessage.h"
#include "dxf/OdDbDrawingReadMode.h"
#include "dxf/OdDbDxfClassInfo.h"
#include "ge/OdGePoint3d.h"
#include "io/OdDxfTextReader.h"

#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

class OdDbBlockTable;
class OdDbBlockTableRecord;
class OdDbDxfRecordFiler;
class OdDbDxfFileData;
class OdDbObject;
class OdDbVertexPolyline;

/// Reads DXF text into a new database (the objects keep the handles of the file).
///
/// - HEADER: $HANDSEED sets the handle seed; $INSBASE the origin of the model space (over that of
///   its BLOCK record); every other variable is kept (OdDbDxfFileData) and written back by the file
///   writer.
/// - CLASSES: kept as they are.
/// - TABLES: APPID into the registered-application table, BLOCK_RECORD into the block table, the
///   others into OdDbDxfTable tables of OdDbDxfTableRecord records.
/// - BLOCKS, ENTITIES: entities of registered classes (by DXF name) are read by their class;
///   others become OdDbDxfUnknownEntity. Entities go to the block they are listed in; those of
///   ENTITIES go to the block of their owner (330) when it is one, else to paper space when
///   flagged "67 1", else to model space. ATTRIB records after an INSERT become its attributes;
///   records after an unknown entity flagged "66 1" its sub-entities, up to SEQEND.
/// - OBJECTS: objects of registered classes are read by their class, others become
///   OdDbDxfUnknownObject. The first dictionary of the section is the named objects dictionary.
/// - Other sections are kept as they are.
///
/// A record that its class cannot read is kept as an unknown object or entity and reported; items
/// a class leaves unread are reported. Every message has its kind, line and, where it concerns one
/// record, the record's name and handle (OdDbDrawingMessage). Extended data (1001 groups) is set on its object at the end
/// (applications not registered by the file are registered). Codes recorded by the writer's
/// OdDbDxfFileWriter::kValueTypesApp group are given back before the object reads its items.
///
/// Files of releases before AC1021 (2007) hold text in the code page their $DWGCODEPAGE names
/// (UTF-8 when they name none and the bytes are UTF-8; ANSI_1252 else) with \U+XXXX escapes for
/// other characters: the text is turned into UTF-8 before it is read (OdDxfCodePage), line for
/// line. Records written the release 12 way (no subclass markers, or entity properties before
/// them) get the markers of the current release before their class reads them
/// (OdDbDxfRecordLayout); BLOCK names $Model_Space and $Paper_Space are the layouts' blocks. The
/// handle seed passes every handle the file defines or refers to, so that a new object never takes
/// a handle an old reference holds.
///
/// Malformed text (a group code that is not a number, a value line missing, a section without
/// ENDSEC, records outside sections) ends the reading with an error and a kFatal message naming the
/// line; no database is answered then. So does a file that ends before its EOF record (an empty
/// one too), unless it is read in OdDbDrawingReadMode::kRecover: then what is there is read and
/// the cut is reported as repaired.
class OdDbDxfFileReader
{
public:
    OdDbDxfFileReader(std::string_view text, OdDbDrawingMessages& messages,
                      OdDbDrawingReadMode mode = OdDbDrawingReadMode::kStrict);
    ~OdDbDxfFileReader();

    /// Reads the text. Answers eOk and the database, or the error met (eInvalidData,
    /// eEndOfFile, eBadDxfSequence) with a message; never throws OdError.
    OdResult read(OdDbDatabasePtr& database);

private:
    struct Record;
    struct PendingXData;
    enum class Kind
    {
        kObject,
        kEntity,
        kTable,
        kTableRecord
    };

    /// Turns the text of a file before release 2007 into UTF-8 (see the class notes).
    void decodeText();
    /// The end of the text inside a section: an error, or in recovery the section's end.
    void sectionCut(const OdString& name);
    /// Raises the highest handle referred to by the items (pointer and handle group codes).
    void noteReferences(const std::vector<OdDxfItem>& items);
    void readSections();
    void readHeader();
    /// Takes $INSBASE from its value items (one point), or reports why not.
    void readInsertionBase(const std::vector<OdDxfItem>& values, OdUInt32 line);
    void readClasses();
    void readTables();
    /// The table of name read before, if any.
    OdDbObjectId tableNamed(const OdString& name) const;
    void readBlocks();
    void readEntities();
    void readObjects();
    void keepSection(const OdString& name);
    /// Skips a TABLE standing outside any section, with its records up to its ENDTAB.
    void skipStrayTable(OdUInt32 line);
    void finish();

    /// Reads an entity record into block (null: the block of ENTITIES that the entity names), or
    /// into the entity before it that owns the records up to SEQEND.
    void readEntity(Record& record, OdDbBlockTableRecord* block);
    /// Reads a record owned by m_owner (ATTRIB of an INSERT, sub-entity of a kept entity, SEQEND);
    /// false when the record is not one.
    bool readFollower(Record& record);
    /// Appends the vertex of a VERTEX record to the polyline before it.
    void readVertex(Record& record, OdDbVertexPolyline* polyline);
    /// The block name a BLOCK record's name item stands for ($Model_Space of old files: *Model_Space).
    std::string_view blockName(std::string_view value) const;
    /// Makes the block record of every BLOCK record of the section ahead, by name.
    void declareBlocks();
    /// The block record a BLOCK record opens (made when it has none).
    OdDbBlockTableRecord* beginBlock(Record& record);
    /// The block table (made when the file has none).
    OdDbBlockTable* blockTable();
    /// The block record of that name; with create, made when missing.
    OdDbBlockTableRecord* blockNamed(const OdString& name, bool create);
    /// Model space or paper space (made when missing).
    OdDbBlockTableRecord* space(bool paper);
    /// Model space, looked up once.
    OdDbBlockTableRecord* modelSpace();
    static OdDbBlockTableRecord* blockTableRecord(const OdDbObjectId& id);
    /// Whether record holds the item code with the value 1 before its extended data.
    static bool hasFlag(const Record& record, int code);
    /// The value of the first integer item code before the extended data, else otherwise.
    static int intItem(const Record& record, int code, int otherwise);
    /// Whether an INSERT record repeats its block in rows and columns.
    static bool isGridInsert(const Record& record);
    /// The class of a POLYLINE record by its flags, or null for the meshes (kept as read).
    static const OdRxClass* polylineClass(const Record& record);
    /// Dimensions read with a block name get the id of that block.
    void resolveDimensionBlocks();
    /// Notes insertions of blocks that do not exist and insertions that make a block contain itself.
    void checkInsertions();

    /// Reads the next record of the current section into record: false at its ENDSEC.
    bool nextRecord(Record& record);
    /// Reads one object from the items of record after first: its handle, fields and extended
    /// data. cls is the class to read it with (null: kept as unknown). Answers the object, bound to
    /// the database, or null when it could not be kept (reported).
    OdDbObject* readObject(Record& record, std::size_t first, const OdRxClass* cls, Kind kind);
    /// Binds object to handle (a new handle when it is null or taken).
    void bind(OdDbObject* object, OdDbHandle handle, const Record& record);
    /// Replaces the object bound to the stub of old by replacement.
    void rebind(OdDbObject* old, OdDbObject* replacement);
    /// Reads the fields of object from the filer's record; answers whether it read them, and when
    /// not, why (the error met) and the line where it went wrong.
    bool readFields(OdDbObject* object, OdString& reason, OdUInt32& line);
    /// Parses extended data items into a chain, giving back recorded codes of the items before.
    OdResBufPtr readExtendedData(Record& record, std::size_t first, std::size_t xdataStart, OdDbHandle handle);

    /// The class of an entity record, or null when it is not modelled.
    const OdRxClass* entityClass(const Record& record);
    /// The class of an object record of OBJECTS, or null when it is not modelled.
    const OdRxClass* objectClass(const Record& record);
    /// The registered class with the DXF name of record (remembered per name), or null.
    const OdRxClass* classByDxfName(const Record& record);

    [[noreturn]] void fail(OdResult code, OdUInt32 line, const std::string& text);
    void note(OdDbDrawingMessage::Kind kind, OdUInt32 line, const OdString& detail);
    void note(OdDbDrawingMessage::Kind kind, OdUInt32 line, const Record& record, OdDbHandle handle,
              const OdString& detail);
    /// Counts a record kept as unknown; reported once per record name at the end.
    void noteUnknown(const OdString& name, OdUInt32 line);
    /// Counts an item a class did not read; reported once per record name and code at the end.
    void noteUnread(const OdString& name, int code, OdUInt32 line);

    std::string_view m_textView;
    /// The text in UTF-8 when the file's was not (decodeText).
    std::string m_decoded;
    OdDxfTextReader m_text;
    OdDbDrawingReadMode m_mode;
    /// The file's release ($ACADVER) is before AC1015: BLOCK names of the layouts start with '$'.
    bool m_oldRelease = false;
    /// The highest handle the file refers to.
    OdUInt64 m_maxReferenced = 0;
    OdDbDrawingMessages& m_messages;
    OdDbDatabasePtr m_database;
    std::unique_ptr<OdDbDxfRecordFiler> m_filer;
    OdString m_section;
    OdUInt32 m_sectionLine = 0;

    OdDbHandle m_handseed;
    /// $INSBASE, set on the model space at the end.
    std::optional<OdGePoint3d> m_insertionBase;
    OdDbObjectId m_namedObjectsId;
    OdDbObjectId m_regAppTableId;
    std::vector<PendingXData> m_pendingXData;
    /// The entity whose owned records (attributes, vertices) are being read, up to SEQEND.
    OdDbObject* m_owner = nullptr;
    std::vector<OdDbObjectId> m_dimensions;
    /// The block references read, with their lines.
    std::vector<std::pair<OdDbObjectId, OdUInt32>> m_insertions;
    OdDbBlockTableRecord* m_modelSpace = nullptr;
    OdDbDxfClassInfo m_classes;
    std::vector<std::pair<std::string, const OdRxClass*>> m_classesByName;
    std::map<OdString, std::pair<OdUInt32, OdUInt32>> m_unknownRecords;     // name -> count, first line
    std::map<std::pair<OdString, int>, std::pair<OdUInt32, OdUInt32>> m_unreadItems;
    // What is kept for the writer (OdDbDxfFileData).
    struct Kept;
    std::unique_ptr<Kept> m_kept;
};
