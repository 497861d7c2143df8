// The database object: identity, open state, filing, erasure, reactors, extension dictionary
// and extended data of every object a drawing database holds.
#pragma once

#include "base/OdArray.h"
#include "db/OdDb.h"
#include "db/OdDbObjectId.h"
#include "rx/OdRxObject.h"

#include <atomic>
#include <memory>
#include <vector>

class OdDbAuditInfo;
class OdDbDatabase;
class OdDbDwgFiler;
class OdDbDxfFiler;
class OdDbIdMapping;
class OdDbObjectImpl;
class OdDbObjectReactor;
class OdResBuf;
struct OdDbDatabaseAnchor;

using OdDbObjectReactorPtr = OdSmartPtr<OdDbObjectReactor>;
using OdDbObjectReactorArray = OdArray<OdDbObjectReactorPtr>;
using OdResBufPtr = OdSmartPtr<OdResBuf>;

/// An object that can live in a drawing database.
///
/// Objects are reference counted. A new object is not database-resident: it passes every open-state
/// check. OdDbDatabase::addOdDbObject makes it resident and open for write. A resident object is
/// opened through its id (OdDbObjectId::openObject) and closed when the last reference to it is
/// released: closing runs subClose() and then the transient reactors (modified when it was
/// modified, then objectClosed). Closing does not wait for the end of a transaction.
///
/// Derived classes keep their data in a class derived from OdDbObjectImpl, pass it to the protected
/// constructor, and call the base first in every filing override. Their pseudo-constructor answers
/// OdRxObjectPtr(new Derived, kOdRxObjAttach): the count starts at one, like OdRxObjectImpl, which
/// database classes do not use (OdDbObject does its own counting).
class OdDbObject : public OdRxObject
{
    OD_RX_DECLARE_MEMBERS(OdDbObject);

public:
    ~OdDbObject() override;

    void addRef() final;
    /// Releasing the last reference closes a resident object that is open, and deletes an object
    /// that is not resident.
    void release() final;
    long numRefs() const final;

    // ---- identity -------------------------------------------------------------------------------

    /// The object's id; null while the object is not resident.
    OdDbObjectId objectId() const;
    /// The object's handle; null while the object is not resident.
    OdDbHandle getDbHandle() const;
    OdDbHandle handle() const { return getDbHandle(); }
    /// The database the object lives in; a non-resident clone answers the database of its original.
    OdDbDatabase* database() const;
    /// Whether the object is database-resident.
    bool isDBRO() const;
    OdDbObjectId ownerId() const;
    /// Sets the owner (needs write access; recorded for undo).
    virtual void setOwnerId(const OdDbObjectId& ownerId);

    // ---- open state -----------------------------------------------------------------------------

    /// The mode the object is open in (kNotOpen when it is not open or not resident).
    OdDb::OpenMode openMode() const;
    /// Open for read, write or notify (and always for a non-resident object).
    bool isReadEnabled() const;
    /// Open for write (and always for a non-resident object).
    bool isWriteEnabled() const;
    /// Open in any mode (and always for a non-resident object).
    bool isNotifyEnabled() const;
    /// Throws OdError(eNotOpenForRead) unless isReadEnabled().
    void assertReadEnabled() const;
    /// Throws OdError(eNotOpenForWrite) unless isWriteEnabled(). On a resident object it saves the
    /// object's state for undo the first time in the current transaction or undo record (autoUndo),
    /// marks the object and its database modified (recordModified), and sends openedForModify the
    /// first time in this open.
    void assertWriteEnabled(bool autoUndo = true, bool recordModified = true);
    /// Throws OdError(eNotOpenForRead) unless isNotifyEnabled().
    void assertNotifyEnabled() const;
    /// An object open for read or notify becomes open for write, in place. Throws
    /// OdError(eNotOpenForRead) when it is not open.
    void upgradeOpen();
    /// An object open for write becomes open for read, in place. Throws OdError(eNotOpenForWrite)
    /// when it is not open for write.
    void downgradeOpen();
    /// Whether the object was changed (assertWriteEnabled with recordModified) since it was opened.
    bool isModified() const;
    /// Whether the object is erased.
    bool isErased() const;
    /// Whether the object was added to its database in this open.
    bool isNewObject() const;

    /// Erases (erasing) or unerases the object: needs write access; subErase() may refuse with a
    /// code other than eOk. The extension dictionary follows. A non-resident object answers
    /// eNullObjectId; asking for the state the object is in already answers eOk and does nothing.
    OdResult erase(bool erasing = true);

    // ---- filing ---------------------------------------------------------------------------------

    /// Reads the object's own fields: owner, extension dictionary, persistent reactors, extended data.
    virtual OdResult dwgInFields(OdDbDwgFiler* filer);
    /// Writes what dwgInFields reads.
    virtual void dwgOutFields(OdDbDwgFiler* filer) const;
    /// Reads the 102 groups (persistent reactors, extension dictionary) and the 330 owner that
    /// precede the first subclass marker. Unknown 102 groups are skipped.
    virtual OdResult dxfInFields(OdDbDxfFiler* filer);
    /// Writes the 102 groups and the 330 owner.
    virtual void dxfOutFields(OdDbDxfFiler* filer) const;
    /// Checks the extension dictionary id; when fixing, a dangling one is cleared.
    virtual void audit(OdDbAuditInfo* auditInfo);

    // ---- hooks for derived classes ---------------------------------------------------------------

    /// Called when the object is closed, before the transient reactors.
    virtual void subClose();
    /// Called by erase() before the object changes state; another answer than eOk refuses.
    virtual OdResult subErase(bool erasing);
    /// Called on every open with the mode asked for; another answer than eOk refuses the open.
    virtual OdResult subOpen(OdDb::OpenMode mode);

    // ---- copies and clones ----------------------------------------------------------------------

    /// A non-resident copy made by filing this object out and a new object of the same class in
    /// (copy filer). It answers the same database() while its id is null; the owner, extension
    /// dictionary and persistent reactors are not copied. The transient reactors are told (copied).
    OdRxObjectPtr clone() const override;
    /// Copies the filed state of source (an object of the same class, else
    /// OdError_NotThatKindOfClass) into this one, keeping this object's owner, extension dictionary
    /// and persistent reactors. Needs write access.
    void copyFrom(const OdRxObject* source) override;
    /// Clones the object into owner during a clone operation with idMap (OdDbDatabase::
    /// deepCloneObjects and the others; outside one the answer is null). The default (defined in
    /// OdDbObjectCloning.cpp) makes an object of the same class, files this object's fields into it,
    /// puts it into owner, records {this, clone} in idMap (cloned; primary as given) and clones
    /// what this object owns (ownership ids) with the clone as owner, not primary. An object mapped
    /// already answers its value. Ids in the clone are translated later in the operation.
    virtual OdSmartPtr<OdDbObject> deepClone(OdDbIdMapping& idMap, OdDbObject* owner, bool primary = true) const;
    /// As deepClone, for write-block clones (possibly into another database): objects reached
    /// through hard pointers are cloned as well, each into the clone of its own owner.
    virtual OdSmartPtr<OdDbObject> wblockClone(OdDbIdMapping& idMap, OdDbObject* owner,
                                               bool primary = true) const;
    /// How a record of this object meets a record of the same name when cloned.
    virtual OdDb::DuplicateRecordCloning mergeStyle() const;

    // ---- reactors -------------------------------------------------------------------------------

    /// Adds a transient reactor (once; a second add is ignored). Transient reactors are neither
    /// filed nor copied.
    void addReactor(OdDbObjectReactor* reactor);
    void removeReactor(OdDbObjectReactor* reactor);
    /// The transient reactors in the order they were added.
    OdDbObjectReactorArray getTransientReactors() const;
    /// Adds the id of a persistent reactor (filed; needs write access).
    void addPersistentReactor(const OdDbObjectId& reactorId);
    void removePersistentReactor(const OdDbObjectId& reactorId);
    OdArray<OdDbObjectId> getPersistentReactors() const;

    // ---- extension dictionary --------------------------------------------------------------------

    /// The extension dictionary, or the null id.
    OdDbObjectId extensionDictionary() const;
    /// Makes the extension dictionary when there is none (needs write access on a resident object).
    /// Answers whether one was made.
    bool createExtensionDictionary();
    /// Erases the extension dictionary and forgets it, only when it has no entries. Answers whether
    /// it did; false also when there is none.
    bool releaseExtensionDictionary();

    // ---- extended data --------------------------------------------------------------------------

    /// The extended data of one application (its 1001 item and its items), or, for an empty name,
    /// of every application in order. Null when there is none.
    OdResBufPtr xData(const OdString& appName = OdString()) const;
    /// Sets extended data from a chain of 1001 application groups, each followed by its items. An
    /// application given without items loses its data (silently when it has none or is not
    /// registered). Items for an application that is not registered answer eKeyNotFound; items
    /// of other codes than the extended-data range answer eInvalidInput; the object is unchanged.
    /// Needs write access.
    OdResult setXData(const OdResBuf* xdata);

protected:
    /// A new object with plain object data.
    OdDbObject();
    /// A new object owning impl (a class derived from OdDbObjectImpl).
    explicit OdDbObject(OdDbObjectImpl* impl);

    /// Cloning places clone, whose owner is this object, here: an owner that keeps its children in
    /// a list of its own (a block its entities, a block reference its attributes) appends it and
    /// answers its id. The default answers the null id, and the clone operation adds the clone to
    /// the database with this object as owner. Called with this object open for write.
    virtual OdDbObjectId subAppendClone(OdDbObject* clone);

    OdDbObjectImpl* m_pImpl;

private:
    friend class OdDbObjectAccess;

    enum StateFlags : OdUInt32
    {
        kModified = 0x1,        ///< assertWriteEnabled(recordModified) in this open
        kModifyNotified = 0x2,  ///< openedForModify sent in this open
        kClosing = 0x4,         ///< subClose and the close notifications are running
        kInternalAccess = 0x8,  ///< the database reads the object in (loading, undo)
        kNewObject = 0x10,      ///< added to the database in this open
        kDeleting = 0x20,       ///< goodbye is being sent before the object is deleted
    };

    void close();
    void openInMode(OdDb::OpenMode mode);
    template <class Notify> void notifyReactors(Notify notify) const;

    std::atomic<long> m_nRefCounter{1};
    OdDbStub* m_pStub = nullptr;
    std::shared_ptr<OdDbDatabaseAnchor> m_pHomeDatabase;
    OdDb::OpenMode m_openMode = OdDb::kNotOpen;
    OdUInt32 m_stateFlags = 0;
    OdUInt64 m_undoScope = 0;
    std::vector<OdDbObjectReactorPtr> m_transientReactors;
};

using OdDbObjectPtr = OdSmartPtr<OdDbObject>;
