// The database's binary filer: undo and transaction snapshots, non-resident copies, cloning and the
// native drawing file.
#pragma once

#include "db/OdFlatFiler.h"

/// A flat filer that knows what it is used for (its filer type) and the database whose objects it
/// files. Ids are written as handles and read back through the database. When the filer type is
/// one of the cloning kinds (id translation, deep clone, write-block clone), every id read is
/// passed through translateId(), which the cloning code overrides with its id mapping.
class OdDbBinaryFiler : public OdFlatFiler
{
public:
    OdDbBinaryFiler() = default;
    OdDbBinaryFiler(OdStreamBuf* stream, OdDb::FilerType type, OdDbDatabase* database);

    /// Whether ids read by this filer go through translateId().
    bool translatesIds() const;

protected:
    OdDbObjectId rdId(OdDb::ReferenceType type) override;
    /// The id that the object being read refers to instead of id (a clone's ids refer to the other
    /// clones). The base answers id unchanged.
    virtual OdDbObjectId translateId(const OdDbObjectId& id, OdDb::ReferenceType type);
};
