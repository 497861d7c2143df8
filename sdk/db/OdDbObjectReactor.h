// Transient reactors: objects told about the life of the database objects they are attached to.
#pragma once

#include "db/OdDbObjectId.h"
#include "rx/OdRxObject.h"

class OdDbObject;

/// Receives notifications from the objects it is attached to (OdDbObject::addReactor). Every
/// notification does nothing in this class. Notifications arrive in the order the reactors were
/// added; a reactor may add or remove reactors while it is notified.
class OdDbObjectReactor : public OdRxObject
{
    OD_RX_DECLARE_MEMBERS(OdDbObjectReactor);

public:
    /// A non-resident copy of object was made (OdDbObject::clone).
    virtual void copied(const OdDbObject* object, const OdDbObject* newObject);
    /// The object was erased (erasing) or unerased.
    virtual void erased(const OdDbObject* object, bool erasing = true);
    /// The object is about to be deleted from memory.
    virtual void goodbye(const OdDbObject* object);
    /// The object is about to be changed for the first time in this open.
    virtual void openedForModify(const OdDbObject* object);
    /// The object was changed in the open that is closing (sent on close, after subClose).
    virtual void modified(const OdDbObject* object);
    /// The object's extended data was changed.
    virtual void modifiedXData(const OdDbObject* object);
    /// Undo or a transaction abort put the object back into an earlier state.
    virtual void modifyUndone(const OdDbObject* object);
    /// Undo or a transaction abort removed the object from its database (it was made inside).
    virtual void unappended(const OdDbObject* object);
    /// The object was closed (sent last on every close).
    virtual void objectClosed(const OdDbObjectId& objectId);
};

using OdDbObjectReactorPtr = OdSmartPtr<OdDbObjectReactor>;
