// Writes a whole database as an ASCII DXF file of a current release (AC1032): header, classes,
// tables, blocks, entities, objects and the sections kept from the file it was read from.
#pragma once

#include "db/OdDbDatabase.h"
#include "dxf/OdDbDrawingMessage.h"
#include "dxf/OdDbDxfClassInfo.h"
#include "io/OdDxfTextWriter.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

class OdDbDxfRecordFiler;
class OdDbObject;
class OdDbVertexPolyline;

/// Writes the DXF text of a database as it is (OdDbDxfFile::write first completes the database
/// with what other readers need: see OdDbDxfStandardObjects).
///
/// - HEADER: $ACADVER AC1032, $INSBASE the origin of the model space, the header variables kept
///   from the file the database was read from (OdDbDxfFileData) or their defaults, and $HANDSEED
///   above every handle of the file.
/// - CLASSES: one entry per registered class with a DXF name and an application name that has
///   objects in the database, and the entries kept from the file for other names.
/// - TABLES: VPORT, LTYPE, LAYER, STYLE, VIEW, UCS (OdDbDxfTable), APPID (the registered
///   applications), DIMSTYLE (records with handle code 105), BLOCK_RECORD (the block table), then
///   other kept tables. A standard table the database lacks is written empty.
/// - BLOCKS: BLOCK, the block's entities, ENDBLK for every block table record; ENTITIES: the model
///   space entities. A block reference with attributes is followed by its ATTRIB records and a
///   SEQEND; so is a kept entity with sub-entities.
/// - OBJECTS: the named objects dictionary, then every other object that is not an entity, table
///   or table record, in handle order.
/// - Sections kept from the file, then EOF.
///
/// Every object is written as "0 NAME", "5 handle" and its dxfOutFields, then its extended data
/// (1001 groups). Items under codes DXF cannot hold are written under legal codes with a group of
/// the application kValueTypesApp in the extended data listing (1071 position, 1071 code) pairs, so
/// that the reader gives the codes back. BLOCK, ENDBLK and SEQEND records and tables written empty
/// get handles of the writer, above the handles of the objects written; $HANDSEED follows them.
/// The text depends only on what is written: a database read from a file writes that file again.
class OdDbDxfFileWriter
{
public:
    /// The application of the extended data that records original group codes.
    static const wchar_t* const kValueTypesApp;

    OdDbDxfFileWriter(OdDbDatabase* database, OdDbDrawingMessages& messages);
    ~OdDbDxfFileWriter();

    /// Writes the file as pieces of text, to be put one after the other. Answers eOk, or the
    /// code of an error met (with a message); objects that cannot be written are left out with a
    /// message.
    OdResult write(std::vector<std::string>& pieces);

private:
    struct Contents;

    void scanObjects();
    void writeHeader(OdDxfTextWriter& out);
    /// $INSBASE: the origin of the model space (the base point wblock gives a drawing).
    OdGePoint3d insertionBase() const;
    void writeClasses(OdDxfTextWriter& out);
    void writeTable(OdDxfTextWriter& out, const OdString& tableName, const OdDbObjectId& tableId);
    /// The APPID table, with the application of recorded codes when it is needed and not registered.
    std::string appIdTableText();
    void writeBlocks(OdDxfTextWriter& out);
    void writeEntities(OdDxfTextWriter& out);
    /// Writes the entity, then the records it owns in the file (attributes, kept sub-entities) and a
    /// SEQEND after them.
    void writeEntity(OdDbDxfRecordFiler& filer, const OdDbObjectId& id);
    /// Writes a VERTEX record per vertex of polyline and the SEQEND after them.
    void writeVertices(OdDbDxfRecordFiler& filer, const OdDbVertexPolyline* polyline);
    void writeObjects(OdDxfTextWriter& out);
    void writeKeptSections(OdDxfTextWriter& out);

    /// Writes "0 name", the handle under handleCode, the object's fields and extended data.
    void writeRecord(OdDbDxfRecordFiler& filer, const OdDbObject* object, std::string_view name, int handleCode = 5);
    /// The object of id when it exists and is not erased, else null.
    static const OdDbObject* liveObject(const OdDbObjectId& id);
    /// "0 name", "5 handle" of a record that is not an object.
    void writeRecordStart(OdDbDxfRecordFiler& filer, const wchar_t* name, OdDbHandle handle);
    void writeExtendedData(OdDbDxfRecordFiler& filer, const OdDbObject* object);
    /// The DXF record name of object (UTF-8): the kept name of an unknown object or entity (held in
    /// storage), else that of its class or of its nearest parent; empty when there is none.
    std::string_view recordNameOf(const OdDbObject* object, std::string& storage);
    /// A handle above those of every object written and of the writer's records so far.
    OdDbHandle newHandle();
    void note(OdDbDrawingMessage::Kind kind, OdDbHandle handle, const OdString& detail);

    OdDbDatabase* m_database;
    OdDbDrawingMessages& m_messages;
    std::unique_ptr<Contents> m_contents;
    OdDbDxfClassInfo m_classes;
    OdDbHandle m_nextHandle;
    bool m_valueTypesUsed = false;
};
