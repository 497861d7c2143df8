// The data of a symbol table record kept for DXF files.
#pragma once

#include "db/OdDbSymbolTableRecordImpl.h"
#include "dxf/OdDxfRawItems.h"

class OdDbDxfTableRecordImpl : public OdDbSymbolTableRecordImpl
{
public:
    OdString m_subclass;
    OdInt16 m_flags = 0;
    OdDxfRawItems m_items;
};
