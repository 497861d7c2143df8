// Objects of DXF record types this library does not model, kept as read so that saving writes
// them back.
#pragma once

#include "db/OdDbObject.h"
#include "dxf/OdDxfRawItems.h"

/// An object read from a DXF file whose record type (its DXF name, such as "IMAGEDEF") has no class
/// here, or whose class could not read it. It knows its owner, extension dictionary, persistent
/// reactors and extended data like any object; every item after the owner is kept (ids as ids) and
/// written back in order under the original record name. A record whose object fields cannot be
/// read is kept whole (dxfInItemsOnly).
class OdDbDxfUnknownObject : public OdDbObject
{
    OD_RX_DECLARE_MEMBERS(OdDbDxfUnknownObject);

public:
    OdDbDxfUnknownObject();

    /// The DXF record name the object is written under.
    OdString dxfName() const;
    void setDxfName(const OdString& name);
    /// The items after the owner (330), in file order.
    const OdDxfRawItems& items() const;
    void setItems(const OdDxfRawItems& items);

    OdResult dwgInFields(OdDbDwgFiler* filer) override;
    void dwgOutFields(OdDbDwgFiler* filer) const override;
    /// The object's fields, then every item up to extended data.
    OdResult dxfInFields(OdDbDxfFiler* filer) override;
    /// Keeps every item left in filer as it is, the object's own fields included (for records whose
    /// fields cannot be read); they are written back alone. Needs write access.
    void dxfInItemsOnly(OdDbDxfFiler* filer);
    void dxfOutFields(OdDbDxfFiler* filer) const override;
};

using OdDbDxfUnknownObjectPtr = OdSmartPtr<OdDbDxfUnknownObject>;
