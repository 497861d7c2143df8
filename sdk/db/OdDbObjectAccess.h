// The database's side of the object life cycle: binding objects to stubs, opening, internal
// write access for loading and undo. For the SDK's own classes only.
#pragma once

#include "db/OdDbObject.h"
#include "db/OdDbObjectImpl.h"

#include <memory>

class OdDbDatabaseImpl;

class OdDbObjectAccess
{
public:
    /// Opens a resident object: asks subOpen, then combines mode with the mode it is open in
    /// (write wins; read wins over notify). Null when subOpen refuses.
    static OdDbObjectPtr open(OdDbObject* object, OdDb::OpenMode mode);
    /// Makes object the resident object of stub.
    static void bind(OdDbObject* object, OdDbStub* stub);
    /// Opens an object that was just added for write, as new and modified.
    static void openAsNew(OdDbObject* object);
    /// Takes the object out of its database: it becomes non-resident (answering home's database)
    /// and closed; an object nobody holds is deleted. With unappended, its reactors are told.
    static void unbind(OdDbObject* object, const std::shared_ptr<OdDbDatabaseAnchor>& home, bool unappended);
    /// Sets the owner of a resident or new object whatever its open state, recording it for undo
    /// (used by containers that take or give up objects).
    static void setOwner(OdDbObject* object, const OdDbObjectId& ownerId);
    /// Saves the object's state in the database's recording scope unless that scope has it.
    static void recordForUndo(OdDbObject* object, OdDbDatabaseImpl* database);
    /// Sets the database a non-resident object answers.
    static void setHomeDatabase(OdDbObject* object, OdDbDatabase* database);

    static OdDbObjectImpl* impl(const OdDbObject* object) { return object->m_pImpl; }
    /// The serial of the undo scope that last saved the object's state.
    static OdUInt64& undoScope(OdDbObject* object) { return object->m_undoScope; }
    static bool hasReactors(const OdDbObject* object) { return !object->m_transientReactors.empty(); }
    static void notifyModifyUndone(const OdDbObject* object);
    /// Asks owner to take clone into its own list of children (OdDbObject::subAppendClone).
    static OdDbObjectId appendClone(OdDbObject* owner, OdDbObject* clone)
    {
        return owner->subAppendClone(clone);
    }

    /// Gives the database access to an object whatever its open state, without undo recording,
    /// modified flags or notifications: while it reads the object's state in (kForWrite) or files
    /// it out (kForRead). The object is held meanwhile and left in its earlier open state afterwards.
    class InternalAccess
    {
    public:
        InternalAccess(OdDbObject* object, OdDb::OpenMode mode);
        ~InternalAccess();
        InternalAccess(const InternalAccess&) = delete;
        InternalAccess& operator=(const InternalAccess&) = delete;

    private:
        OdDbObject* m_object;
        OdDb::OpenMode m_mode;
        OdUInt32 m_flags;
    };
};
