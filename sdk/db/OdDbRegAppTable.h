// The table of registered applications of a database.
#pragma once

#include "db/OdDbRegAppTableRecord.h"
#include "db/OdDbSymbolTable.h"

/// Holds the OdDbRegAppTableRecord of every application that may carry extended data.
class OdDbRegAppTable : public OdDbSymbolTable
{
    OD_RX_DECLARE_MEMBERS(OdDbRegAppTable);

public:
    OdDbRegAppTable();

protected:
    OdRxClass* recordClass() const override;
};

using OdDbRegAppTablePtr = OdSmartPtr<OdDbRegAppTable>;
