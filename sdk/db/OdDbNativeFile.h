// The native binary drawing file: a whole database through the binary filer of file kind.
#pragma once

#include "db/OdDbDatabase.h"

/// Layout (every value in the flat filer's form):
///
///     8 bytes  "MCELLDB" and 0x1A
///     UInt32   format version (2; 1 had no block insertion units and flags)
///     handle   handle seed
///     handle   named objects dictionary
///     handle   registered-application table
///     UInt32   number of objects
///     per object, in ascending handle order:
///         String  class name (the original one for a proxy)
///         handle  the object's handle
///         UInt32  number of bytes, then the bytes its dwgOutFields wrote (file filer)
///
/// Erased objects are not written. Reading checks everything it meets: the magic and version
/// (eInvalidFileFormat), counts and lengths against the bytes left (eEndOfFile when data is
/// missing), handles (non-null, strictly ascending, below the seed), that each object reads
/// exactly its bytes and that nothing follows the last object (eInvalidData).
class OdDbNativeFile
{
public:
    static OdResult write(const OdDbDatabase* database, OdStreamBuf* stream);
    static OdResult read(OdStreamBuf* stream, OdDbDatabasePtr& database);
};
