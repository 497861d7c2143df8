// Symbol tables of drawing files that this library keeps without modelling their records (VPORT,
// LTYPE, LAYER, STYLE, VIEW, UCS, DIMSTYLE and tables of other programs).
#pragma once

#include "db/OdDbSymbolTable.h"
#include "dxf/OdDbDxfTableRecord.h"
#include "dxf/OdDxfRawItems.h"

/// A symbol table known by its DXF table name ("LAYER"), holding OdDbDxfTableRecord records. Its
/// records are looked up by name like those of any table. The items of the TABLE record after the
/// record count (such as DIMSTYLE's "100 AcDbDimStyleTable") are kept.
///
/// Such tables are owned by nobody (DXF writes their owner as 0); the drawing file writer finds
/// them among the database's objects (find).
class OdDbDxfTable : public OdDbSymbolTable
{
    OD_RX_DECLARE_MEMBERS(OdDbDxfTable);

public:
    OdDbDxfTable();

    /// The table in database with that DXF name (case ignored) that is not erased, or null.
    static OdDbObjectId find(OdDbDatabase* database, const OdString& tableName);

    /// The DXF name of the table ("LAYER").
    OdString tableName() const;
    void setTableName(const OdString& name);
    /// The items after the record count.
    const OdDxfRawItems& items() const;
    void setItems(const OdDxfRawItems& items);

    OdResult dwgInFields(OdDbDwgFiler* filer) override;
    void dwgOutFields(OdDbDwgFiler* filer) const override;
    /// The table's fields (AcDbSymbolTable, count), then the items up to extended data. The table
    /// name is not part of them: the file reader sets it.
    OdResult dxfInFields(OdDbDxfFiler* filer) override;
    void dxfOutFields(OdDbDxfFiler* filer) const override;

protected:
    OdRxClass* recordClass() const override;
};

using OdDbDxfTablePtr = OdSmartPtr<OdDbDxfTable>;
