// Symbol tables: containers of named records, owned by the database (registered applications now;
// blocks and others build on the same base).
#pragma once

#include "db/OdDbSymbolTableRecord.h"

#include <vector>

class OdDbSymbolTableImpl;
class OdDbSymbolTableIterator;
using OdDbSymbolTableIteratorPtr = OdSmartPtr<OdDbSymbolTableIterator>;

/// Records by name (case ignored) in the order they were added. Erased records stay in the table,
/// hidden from lookups unless asked for; a visible record's name is unique.
class OdDbSymbolTable : public OdDbObject
{
    OD_RX_DECLARE_MEMBERS(OdDbSymbolTable);

public:
    /// The id of the visible record with that name; with getErased, an erased one when no visible
    /// one has it. The null id when there is none.
    OdDbObjectId getAt(const OdString& name, bool getErased = false) const;
    /// Opens the record with that name (see getAt); null when there is none.
    OdDbSymbolTableRecordPtr getAt(const OdString& name, OdDb::OpenMode mode, bool getErased = false) const;
    bool has(const OdString& name) const;
    bool has(const OdDbObjectId& id) const;
    /// Adds a record (added to the database when it is not resident; the table becomes its owner)
    /// and answers its id. Throws OdError(eNullObjectPointer) for a null record,
    /// OdError_NotThatKindOfClass for a record of another kind than the table takes,
    /// OdError(eInvalidInput) for an empty name, OdError(eDuplicateKey) when the name is taken and
    /// OdError(eNullObjectId) when the table is not resident. Needs write access.
    OdDbObjectId add(OdDbSymbolTableRecord* record);
    /// An iterator over the records as they are now, in the order they were added.
    OdDbSymbolTableIteratorPtr newIterator(bool skipErased = true) const;

    OdResult dwgInFields(OdDbDwgFiler* filer) override;
    void dwgOutFields(OdDbDwgFiler* filer) const override;
    /// Reads the AcDbSymbolTable subclass marker and the record count (records carry their owner).
    OdResult dxfInFields(OdDbDxfFiler* filer) override;
    void dxfOutFields(OdDbDxfFiler* filer) const override;

protected:
    explicit OdDbSymbolTable(OdDbSymbolTableImpl* impl);
    /// The class of the records this table takes.
    virtual OdRxClass* recordClass() const;

private:
    friend class OdDbSymbolTableRecord;
    /// Renames the entry of a record; throws OdError(eDuplicateKey) when the name is taken.
    void renameRecord(const OdDbObjectId& recordId, const OdString& name);
};

using OdDbSymbolTablePtr = OdSmartPtr<OdDbSymbolTable>;
