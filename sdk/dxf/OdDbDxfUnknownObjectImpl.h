// The data of an object kept from a DXF file: its record name and items.
#pragma once

#include "db/OdDbObjectImpl.h"
#include "dxf/OdDxfRawItems.h"

class OdDbDxfUnknownObjectImpl : public OdDbObjectImpl
{
public:
    OdString m_dxfName;
    OdDxfRawItems m_items;
    /// The items are the whole record (the object's own fields could not be read from it).
    bool m_itemsOnly = false;
};
