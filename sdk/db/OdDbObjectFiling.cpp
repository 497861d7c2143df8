// Filing a whole object's state through the database's binary filer.
#include "db/OdDbObjectFiling.h"

#include "db/OdDbObjectAccess.h"
#include "filer/OdDbBinaryFiler.h"

#include <optional>

void OdDbObjectFiling::write(const OdDbObject* object, OdStreamBuf* stream, OdDb::FilerType type,
                             OdDbDatabase* database)
{
    OdStaticRxObject<OdDbBinaryFiler> filer(stream, type, database);
    object->dwgOutFields(&filer);
}

OdResult OdDbObjectFiling::read(OdDbObject* object, OdStreamBuf* stream, OdDb::FilerType type, OdDbDatabase* database)
{
    OdStaticRxObject<OdDbBinaryFiler> filer(stream, type, database);
    std::optional<OdDbObjectAccess::InternalWrite> access;
    if (object->isDBRO())
        access.emplace(object);
    try
    {
        return object->dwgInFields(&filer);
    }
    catch (const OdError& error)
    {
        // Truncated or malformed bytes: the filer's error becomes the answer of the read.
        return error.code();
    }
}
