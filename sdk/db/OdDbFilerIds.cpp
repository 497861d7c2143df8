// Resolving handles read by filers into ids of the filer's database.
#include "db/OdDbFilerIds.h"

#include "db/OdDbDatabase.h"

OdDbObjectId OdDbFilerIds::resolve(OdDbDatabase* database, const OdDbHandle& handle)
{
    if (handle.isNull() || !database)
        return OdDbObjectId::kNull;
    return database->getOdDbObjectId(handle, true);
}
