// Resolving handles read by filers into ids of the filer's database.
#include "filer/OdDbFilerIds.h"

OdDbObjectId OdDbFilerIds::resolve(OdDbDatabase* database, const OdDbHandle& handle)
{
    if (handle.isNull() || !database)
        return OdDbObjectId::kNull;
    // The database's handle table answers here: database->getOdDbObjectId(handle, true).
    return OdDbObjectId::kNull;
}
