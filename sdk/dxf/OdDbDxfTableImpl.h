// The data of a symbol table kept for DXF files: its table name and the items after its count.
#pragma once

#include "db/OdDbSymbolTableImpl.h"
#include "dxf/OdDxfRawItems.h"

class OdDbDxfTableImpl : public OdDbSymbolTableImpl
{
public:
    OdString m_tableName;
    OdDxfRawItems m_items;
};
