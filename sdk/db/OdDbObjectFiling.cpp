// Filing a whole object's state through the database's binary filer.
#include "db/OdDbObjectFiling.h"

#include "db/OdDbBinaryFiler.h"
#include "db/OdDbDatabase.h"
#include "db/OdDbObjectAccess.h"

#include <optional>

namespace
{
// Ids read back resolve through the database's handle table (created on demand, so that
// references to objects read later resolve too).
class DatabaseFiler : public OdDbBinaryFiler
{
public:
    using OdDbBinaryFiler::OdDbBinaryFiler;

protected:
    OdDbObjectId resolveId(const OdDbHandle& handle) override
    {
        OdDbDatabase* db = database();
        return db ? db->getOdDbObjectId(handle, true) : OdDbObjectId();
    }
};
} // namespace

void OdDbObjectFiling::write(const OdDbObject* object, OdStreamBuf* stream, OdDb::FilerType type,
                             OdDbDatabase* database)
{
    OdStaticRxObject<DatabaseFiler> filer(stream, type, database);
    // Undo saves and file writes read objects whatever their open state.
    std::optional<OdDbObjectAccess::InternalAccess> access;
    if (object->isDBRO())
        access.emplace(const_cast<OdDbObject*>(object), OdDb::kForRead);
    object->dwgOutFields(&filer);
}

OdResult OdDbObjectFiling::read(OdDbObject* object, OdStreamBuf* stream, OdDb::FilerType type, OdDbDatabase* database)
{
    OdStaticRxObject<DatabaseFiler> filer(stream, type, database);
    std::optional<OdDbObjectAccess::InternalAccess> access;
    if (object->isDBRO())
        access.emplace(object, OdDb::kForWrite);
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
