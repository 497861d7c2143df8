// Named records of symbol tables (registered applications now; blocks, layers and others build on
// the same base).
#pragma once

#include "db/OdDbObject.h"

class OdDbSymbolTableRecordImpl;

/// A record with a name that is unique (case ignored) among the visible records of its table.
class OdDbSymbolTableRecord : public OdDbObject
{
    OD_RX_DECLARE_MEMBERS(OdDbSymbolTableRecord);

public:
    OdString getName() const;
    /// Renames the record. Throws OdError(eInvalidInput) for an empty name and
    /// OdError(eDuplicateKey) when another visible record of its table has it. Needs write access.
    virtual void setName(const OdString& name);

    OdResult dwgInFields(OdDbDwgFiler* filer) override;
    void dwgOutFields(OdDbDwgFiler* filer) const override;
    /// Reads the AcDbSymbolTableRecord subclass marker after the object's fields.
    OdResult dxfInFields(OdDbDxfFiler* filer) override;
    void dxfOutFields(OdDbDxfFiler* filer) const override;

protected:
    explicit OdDbSymbolTableRecord(OdDbSymbolTableRecordImpl* impl);

    /// For derived records, after their subclass marker: 2 name, 70 flags (0).
    void dxfOutName(OdDbDxfFiler* filer) const;
    /// Reads 2 name and an optional 70; eBadDxfSequence when the name is missing.
    OdResult dxfInName(OdDbDxfFiler* filer);
};

using OdDbSymbolTableRecordPtr = OdSmartPtr<OdDbSymbolTableRecord>;
