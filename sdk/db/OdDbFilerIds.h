// Resolving handles read by filers into ids of the filer's database.
#pragma once

#include "db/OdDbObjectId.h"

namespace OdDbFilerIds
{
/// The id of the object with that handle in database: the null id for the null handle or when
/// there is no database. The database creates the id on demand, so that an id read before its
/// object exists resolves to the id the object gets later.
OdDbObjectId resolve(OdDbDatabase* database, const OdDbHandle& handle);
} // namespace OdDbFilerIds
