// The drawing database: handles and ids of its objects, the standard objects, transactions, undo
// and the native binary file.
#pragma once

#include "db/OdDbObjectId.h"
#include "rx/OdRxObject.h"

#include <memory>

class OdDbDatabaseImpl;
class OdDbIdMapping;
class OdDbObject;
class OdDbUndoParticipant;
class OdGePoint3d;
class OdStreamBuf;

/// A drawing database. It owns its objects: each has a handle, unique in the database, and an id
/// that stays valid as long as the database lives. OdDbDatabase::createObject() answers a database
/// holding the named objects dictionary and the registered-application table (with "ACAD").
///
/// Transactions (startTransaction, endTransaction, abortTransaction; nested) and undo records
/// (startUndoRecord, undo) save the filed state of each object the first time it is written
/// inside them. Aborting or undoing puts those objects back in place (the same C++ objects), unerases
/// erased ones, removes objects added inside (their ids then open as null), and restores the
/// handle seed and the registered undo participants.
class OdDbDatabase : public OdRxObject
{
    OD_RX_DECLARE_MEMBERS(OdDbDatabase);

public:
    OdDbDatabase();
    ~OdDbDatabase() override;

    // ---- handles and ids ------------------------------------------------------------------------

    /// The id of the object with that handle. An unknown handle answers the null id, or, with
    /// createIfNotFound, a new id that the object of that handle takes when it is added or read
    /// later. The null handle always answers the null id.
    OdDbObjectId getOdDbObjectId(const OdDbHandle& handle, bool createIfNotFound = false);
    /// Makes object resident: it gets the given handle (or, for the null handle, the next handle of
    /// the seed that no id names yet),
    /// the given owner, and stays open for write until the caller's references are released.
    /// Answers the new id. Adding an object of this database again answers its id; an object of
    /// another database throws OdError(eInvalidInput), a null object OdError(eNullObjectPointer),
    /// a handle already in use OdError(eDuplicateKey).
    OdDbObjectId addOdDbObject(OdDbObject* object, const OdDbObjectId& ownerId = OdDbObjectId::kNull,
                               const OdDbHandle& handle = OdDbHandle());
    /// The next handle a new object gets.
    OdDbHandle handseed() const;

    // ---- standard objects -----------------------------------------------------------------------

    OdDbObjectId getNamedObjectsDictionaryId() const;
    OdDbObjectId getRegAppTableId() const;
    /// The block table (OdDbBlockTable), made with a new database with "*Model_Space" and
    /// "*Paper_Space"; null for a database read from a file that has none.
    OdDbObjectId getBlockTableId() const;
    /// The block table record named "*Model_Space" (null when there is none).
    OdDbObjectId getModelSpaceId() const;
    /// The block table record named "*Paper_Space" (null when there is none).
    OdDbObjectId getPaperSpaceId() const;
    /// Registers an application for extended data; answers true when it was not registered yet.
    bool newRegApp(const OdString& appName);

    // ---- state ----------------------------------------------------------------------------------

    /// Whether any object was changed, added or erased since the flag was last cleared.
    bool isModified() const;
    void setModified(bool modified);
    const OdString& getFilename() const;
    void setFilename(const OdString& filename);

    // ---- transactions ---------------------------------------------------------------------------

    void startTransaction();
    /// Commits the innermost transaction: its changes become part of the enclosing transaction, or,
    /// for the outermost one, of the current undo record. Throws OdError(eInvalidContext) when no
    /// transaction is active.
    void endTransaction();
    /// Rolls back the changes made since the innermost transaction started. Throws
    /// OdError(eInvalidContext) when no transaction is active.
    void abortTransaction();
    int numActiveTransactions() const;

    // ---- undo -----------------------------------------------------------------------------------

    /// Starts a new undo record: changes made from now on (outside transactions, or by committed
    /// outermost transactions) are undone together by the next undo().
    void startUndoRecord();
    /// Rolls back the latest undo record and drops it. Throws OdError(eInvalidContext) while a
    /// transaction is active; does nothing when there is no record.
    void undo();
    /// Whether there is an undo record to roll back.
    bool hasUndo() const;
    /// Stops (true) or resumes (false) recording into undo records. Transactions always record.
    void disableUndoRecording(bool disable);
    bool isUndoRecordingDisabled() const;
    /// Drops every undo record.
    void clearUndo();
    /// Saves the participant's state in the current transaction and undo record, once per scope;
    /// participants call it before they change.
    void recordUndoParticipant(OdDbUndoParticipant* participant);
    /// Drops every saved state of the participant (call it before the participant goes away).
    void forgetUndoParticipant(OdDbUndoParticipant* participant);

    // ---- native binary file ---------------------------------------------------------------------

    /// Writes the whole database: header, handle seed, then every object that is not erased, in
    /// handle order, with its class name and handle. The same database always gives the same bytes.
    OdResult writeBinary(OdStreamBuf* stream) const;
    /// Reads a database written by writeBinary. Answers eOk and the database, or the error met:
    /// eInvalidFileFormat (not such a file, or a version this library does not read), eEndOfFile
    /// (truncated), eInvalidData (malformed contents). Objects of classes that are not registered
    /// are kept as OdDbProxyObject records and written back unchanged.
    static OdResult readBinary(OdStreamBuf* stream, OdSmartPtr<OdDbDatabase>& database);

    // ---- cloning (OdDbDatabaseCloning.cpp) -----------------------------------------------------

    /// Clones objectIds (objects of this database) into the owner ownerId (an object of this
    /// database: a block, a table, a dictionary, ...) together with what they own, records every
    /// clone in idMap and sends the clone notifications of odrxEvent() (see OdRxEventReactor).
    /// Ids filed by the clones are translated through idMap; ids it does not hold stay as they are.
    /// With deferXlation the operation stays open after cloning: later calls with the same idMap
    /// add their objects, and the first call without it translates and ends the operation. Throws
    /// OdError(eNullObjectId) for a null owner, OdError(eWasErased) for an owner that cannot be
    /// opened, OdError(eInvalidInput) for an owner or object of another database (nothing happens
    /// then); when the operation fails (an OdError from an object or a reactor), abortDeepClone is
    /// sent, every clone is removed and the error is thrown on.
    void deepCloneObjects(const OdDbObjectIdArray& objectIds, const OdDbObjectId& ownerId, OdDbIdMapping& idMap,
                          bool deferXlation = false);
    /// As deepCloneObjects, into an owner of any database (usually another one): objects reached
    /// through hard pointers are cloned too, ids that idMap does not hold become null, and a named
    /// record meeting a record of the same name in the destination follows duplicateRecordCloning
    /// (kDrcIgnore: mapped onto the existing record, not cloned; kDrcReplace: the existing record
    /// takes the source's contents in place; the mangling policies: cloned under "$n$name").
    void wblockCloneObjects(const OdDbObjectIdArray& objectIds, const OdDbObjectId& ownerId, OdDbIdMapping& idMap,
                            OdDb::DuplicateRecordCloning duplicateRecordCloning, bool deferXlation = false);

    /// Writes the block blockId of this database into a new database and answers it: the block's
    /// entities (in order) and its own owned objects (extension dictionary) become the new
    /// database's model space, whose origin becomes the block's origin (the base point insert
    /// uses); what they point at through hard pointers comes along (nested blocks, Xrecord targets).
    /// Reactors of odrxEvent() hear beginWblock, the clone notifications, then endWblock, or
    /// abortWblock (after abortDeepClone when the clone failed). Throws OdError(eNullObjectId) for a
    /// null id, OdError(eInvalidInput) for an id of another database, OdError(eWasErased) for an
    /// erased or unknown block, OdError_NotThatKindOfClass for an object that is not a block, or the
    /// error of the failed clone.
    OdSmartPtr<OdDbDatabase> wblock(const OdDbObjectId& blockId);
    /// Writes the entities objectIds of this database (of any block) into the model space of a new
    /// database, whose origin becomes basePoint, and answers it; as wblock(blockId) otherwise
    /// (beginWblock names a null block). Throws OdError(eInvalidInput) for an id of another database
    /// and OdError_NotThatKindOfClass for an object that is not an entity (nothing happens then);
    /// erased ids are skipped.
    OdSmartPtr<OdDbDatabase> wblock(const OdDbObjectIdArray& objectIds, const OdGePoint3d& basePoint);
    /// Makes the model space of source a new block named blockName in this database and answers
    /// its id: the block takes model space's entities (in order), its own owned objects and its
    /// origin (the base point of the drawing). The other blocks of source (not the layouts) come
    /// along, with everything reached through hard pointers; every clone gets a handle of this
    /// database. A named block this database has already is kept and used instead (kDrcIgnore); an
    /// anonymous one is cloned under a fresh anonymous name. A blockName that is a bare anonymous
    /// prefix ("*U") gives a fresh anonymous name. source is never changed (preserveSourceDatabase
    /// is accepted for compatibility). Reactors of odrxEvent() hear beginInsert, the clone
    /// notifications, then endInsert, or abortInsert (after abortDeepClone when the clone failed),
    /// after which nothing of the insert is left. Throws OdError(eNullObjectPointer) for a null
    /// source, OdError(eInvalidInput) for this database itself or an empty name,
    /// OdError(eDuplicateKey) for a name this database or source has as a block (a block of that
    /// name in source would become the new block itself), OdError(eNullObjectId) when either
    /// database has no block table or source no model space, or the error of the failed clone.
    OdDbObjectId insert(const OdString& blockName, OdDbDatabase* source, bool preserveSourceDatabase = true);

    /// The database's internal state (for the SDK's own classes).
    OdDbDatabaseImpl* impl() const { return m_pImpl.get(); }

private:
    std::unique_ptr<OdDbDatabaseImpl> m_pImpl;
};

using OdDbDatabasePtr = OdSmartPtr<OdDbDatabase>;
