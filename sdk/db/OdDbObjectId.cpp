// Object ids: the shared null id and opening objects by id.
#include "db/OdDbObjectId.h"

#include "db/OdDbObjectAccess.h"

const OdDbObjectId OdDbObjectId::kNull;

OdSmartPtr<OdDbObject> OdDbObjectId::openObject(OdDb::OpenMode mode, bool openErased) const
{
    // A missing object or a removed stub (made in an aborted transaction) answers null even with
    // openErased; only a merely erased object can be opened with it.
    if (!m_stub || !m_stub->object || (m_stub->flags & OdDbStub::kRemoved))
        return OdDbObjectPtr();
    if ((m_stub->flags & OdDbStub::kErased) && !openErased)
        return OdDbObjectPtr();
    // Answers null when subOpen refuses the mode.
    return OdDbObjectAccess::open(m_stub->object, mode);
}

OdSmartPtr<OdDbObject> OdDbObjectId::safeOpenObject(OdDb::OpenMode mode, bool openErased) const
{
    // Only the null id throws eNullObjectId; every other failure below, a subOpen refusal
    // included, becomes eWasErased.
    if (isNull())
        throw OdError(eNullObjectId);
    OdDbObjectPtr object = openObject(mode, openErased);
    if (object.isNull())
        throw OdError(eWasErased);
    return object;
}
