// The database's clone operations: deep clone and write-block clone of objects.
#include "db/OdDbCloneOperation.h"
#include "db/OdDbDatabase.h"

void OdDbDatabase::deepCloneObjects(const OdDbObjectIdArray& objectIds, const OdDbObjectId& ownerId,
                                    OdDbIdMapping& idMap, bool deferXlation)
{
    OdDbCloneOperation::cloneObjects(this, objectIds, ownerId, idMap, OdDbCloneOperation::Kind::kDeepClone,
                                     OdDb::kDrcNotApplicable, OdDb::kDcCopy, deferXlation);
}

void OdDbDatabase::wblockCloneObjects(const OdDbObjectIdArray& objectIds, const OdDbObjectId& ownerId,
                                      OdDbIdMapping& idMap, OdDb::DuplicateRecordCloning duplicateRecordCloning,
                                      bool deferXlation)
{
    OdDbCloneOperation::cloneObjects(this, objectIds, ownerId, idMap, OdDbCloneOperation::Kind::kWblockClone,
                                     duplicateRecordCloning, OdDb::kDcWblkObjects, deferXlation);
}
