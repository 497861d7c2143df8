// The data of a symbol table record: its name.
#pragma once

#include "db/OdDbObjectImpl.h"

class OdDbSymbolTableRecordImpl : public OdDbObjectImpl
{
public:
    OdString m_name;
};
