// Filing a whole object's state through the database's binary filer: undo snapshots, copies and
// records of the native file.
#pragma once

#include "base/OdResult.h"
#include "db/OdDb.h"

class OdDbDatabase;
class OdDbObject;
class OdStreamBuf;

class OdDbObjectFiling
{
public:
    /// Writes the object's fields (dwgOutFields) at the stream's position; a resident object is
    /// given read access for the write whatever its open state.
    static void write(const OdDbObject* object, OdStreamBuf* stream, OdDb::FilerType type, OdDbDatabase* database);
    /// Reads the object's fields (dwgInFields) from the stream's position; a resident object is
    /// given write access for the read whatever its open state. Answers what dwgInFields answers,
    /// or the code of the OdError the filer threw (truncated or malformed data).
    static OdResult read(OdDbObject* object, OdStreamBuf* stream, OdDb::FilerType type, OdDbDatabase* database);
};
