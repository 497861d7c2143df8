// The block table of a database: its block table records (model space, paper space, named and
// anonymous blocks).
#pragma once

#include "db/OdDbBlockTableRecord.h"
#include "db/OdDbSymbolTable.h"

/// Holds the OdDbBlockTableRecord of every block by name (case ignored). A new database has one
/// with "*Model_Space" and "*Paper_Space" (OdDbDatabase::getBlockTableId()). Erased records are not
/// found by name unless asked for (getAt(name, true)).
class OdDbBlockTable : public OdDbSymbolTable
{
    OD_RX_DECLARE_MEMBERS(OdDbBlockTable);

public:
    OdDbBlockTable();

    /// Adds a block table record as OdDbSymbolTable::add does. A record whose name is a bare
    /// anonymous prefix ("*U", see OdDbBlockTableRecord::isAnonymousPrefix) gets a fresh anonymous
    /// name first ("*U1", "*U2", ..., unique in the database).
    OdDbObjectId add(OdDbSymbolTableRecord* record);

    /// Reads as OdDbSymbolTable does; a table read from a file becomes its database's block table.
    OdResult dwgInFields(OdDbDwgFiler* filer) override;
    OdResult dxfInFields(OdDbDxfFiler* filer) override;

protected:
    OdRxClass* recordClass() const override;

private:
    void registerWithDatabase(OdDb::FilerType type);
};

using OdDbBlockTablePtr = OdSmartPtr<OdDbBlockTable>;
