// The data of a database object: the fields every object files, and the base class from which
// derived object classes build their own data.
#pragma once

#include "db/OdDbObjectId.h"
#include "db/OdDbXDataStore.h"

#include <vector>

/// Filed data shared by every database object. Derived classes keep their fields in a class derived
/// from this one and hand a new instance to the protected OdDbObject(OdDbObjectImpl*) constructor;
/// the object owns and deletes it.
class OdDbObjectImpl
{
public:
    OdDbObjectImpl() = default;
    OdDbObjectImpl(const OdDbObjectImpl&) = default;
    OdDbObjectImpl& operator=(const OdDbObjectImpl&) = default;
    virtual ~OdDbObjectImpl();

    OdDbObjectId m_ownerId;
    OdDbObjectId m_extensionDictionaryId;
    /// Ids of objects that follow this one (filed; the SDK carries them but sends them nothing).
    std::vector<OdDbObjectId> m_persistentReactors;
    /// Extended data by registered application.
    OdDbXDataStore m_xdata;
};
