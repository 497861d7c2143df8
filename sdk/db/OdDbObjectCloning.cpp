// The default deep clone and write-block clone of database objects (the cloning engine does the work).
#include "db/OdDbCloneOperation.h"
#include "db/OdDbObject.h"

OdDbObjectPtr OdDbObject::deepClone(OdDbIdMapping& idMap, OdDbObject* owner, bool primary) const
{
    return OdDbCloneOperation::cloneObject(this, idMap, owner, primary, false);
}

OdDbObjectPtr OdDbObject::wblockClone(OdDbIdMapping& idMap, OdDbObject* owner, bool primary) const
{
    return OdDbCloneOperation::cloneObject(this, idMap, owner, primary, true);
}

OdDbObjectId OdDbObject::subAppendClone(OdDbObject*)
{
    return OdDbObjectId();
}
