// The database's binary filer: filer kinds and the id translation channel used by cloning.
#include "db/OdDbBinaryFiler.h"

OdDbBinaryFiler::OdDbBinaryFiler(OdStreamBuf* stream, OdDb::FilerType type, OdDbDatabase* database)
    : OdFlatFiler(stream, type, database)
{
}

bool OdDbBinaryFiler::translatesIds() const
{
    switch (filerType())
    {
    case OdDb::kIdXlateFiler:
    case OdDb::kDeepCloneFiler:
    case OdDb::kWblockCloneFiler:
        return true;
    default:
        return false;
    }
}

OdDbObjectId OdDbBinaryFiler::rdId(OdDb::ReferenceType type)
{
    const OdDbObjectId id = OdFlatFiler::rdId(type);
    return translatesIds() ? translateId(id, type) : id;
}

OdDbObjectId OdDbBinaryFiler::translateId(const OdDbObjectId& id, OdDb::ReferenceType)
{
    return id;
}
