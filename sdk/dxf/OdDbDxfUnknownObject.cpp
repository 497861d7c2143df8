// Objects kept from DXF files: record name and items, filed as they were read.
#include "dxf/OdDbDxfUnknownObject.h"

#include "db/OdDbDwgFiler.h"
#include "db/OdDbObjectAccess.h"
#include "dxf/OdDbDxfUnknownObjectImpl.h"
#include "rx/OdRxClass.h"

// Keeps an object whose DXF record is not modelled as its record name and raw items in an
// OdDbDxfUnknownObjectImpl. dxfInFields lets the base object read its fields and stores the rest.
// dxfInItemsOnly stores everything left, base fields included, and sets a flag. Binary filing
// writes name, flag and items after the base fields and reads them back in that order, so the flag
// survives copies and saves. The flag decides whether dxfOutFields writes the base object fields
// before the items.
OD_RX_DEFINE_MEMBERS_EX(OdDbDxfUnknownObject, OdDbObject,
                        []() -> OdRxObjectPtr { return OdRxObjectPtr(new OdDbDxfUnknownObject, kOdRxObjAttach); },
                        0, 0, 0, OdString(), OdString(), 0)

namespace
{
OdDbDxfUnknownObjectImpl* impl(const OdDbDxfUnknownObject* object)
{
    return static_cast<OdDbDxfUnknownObjectImpl*>(OdDbObjectAccess::impl(object));
}
} // namespace

OdDbDxfUnknownObject::OdDbDxfUnknownObject() : OdDbObject(new OdDbDxfUnknownObjectImpl) {}

OdString OdDbDxfUnknownObject::dxfName() const
{
    assertReadEnabled();
    return impl(this)->m_dxfName;
}

void OdDbDxfUnknownObject::setDxfName(const OdString& name)
{
    assertWriteEnabled();
    impl(this)->m_dxfName = name;
}

const OdDxfRawItems& OdDbDxfUnknownObject::items() const
{
    assertReadEnabled();
    return impl(this)->m_items;
}

void OdDbDxfUnknownObject::setItems(const OdDxfRawItems& items)
{
    assertWriteEnabled();
    impl(this)->m_items = items;
}

OdResult OdDbDxfUnknownObject::dwgInFields(OdDbDwgFiler* filer)
{
    const OdResult answer = OdDbObject::dwgInFields(filer);
    if (answer != eOk)
        return answer;
    OdDbDxfUnknownObjectImpl* data = impl(this);
    data->m_dxfName = filer->rdString();
    data->m_itemsOnly = filer->rdBool();
    data->m_items.dwgIn(filer);
    return eOk;
}

void OdDbDxfUnknownObject::dwgOutFields(OdDbDwgFiler* filer) const
{
    OdDbObject::dwgOutFields(filer);
    const OdDbDxfUnknownObjectImpl* data = impl(this);
    filer->wrString(data->m_dxfName);
    filer->wrBool(data->m_itemsOnly);
    data->m_items.dwgOut(filer);
}

OdResult OdDbDxfUnknownObject::dxfInFields(OdDbDxfFiler* filer)
{
    const OdResult answer = OdDbObject::dxfInFields(filer);
    if (answer != eOk)
        return answer;
    OdDbDxfUnknownObjectImpl* data = impl(this);
    // Clearing the items and resetting the flag make a reread replace earlier content instead of
    // mixing with it.
    data->m_items.clear();
    data->m_itemsOnly = false;
    data->m_items.dxfInUpToXData(filer);
    return eOk;
}

void OdDbDxfUnknownObject::dxfInItemsOnly(OdDbDxfFiler* filer)
{
    assertWriteEnabled();
    OdDbDxfUnknownObjectImpl* data = impl(this);
    data->m_items.clear();
    // Setting the flag makes dxfOutFields skip the base object fields, because they are already
    // among the items.
    data->m_itemsOnly = true;
    data->m_items.dxfInUpToXData(filer);
}

void OdDbDxfUnknownObject::dxfOutFields(OdDbDxfFiler* filer) const
{
    const OdDbDxfUnknownObjectImpl* data = impl(this);
    // Only the read check runs here; the base fields are already among the items, and writing them
    // again would duplicate them.
    if (data->m_itemsOnly)
        assertReadEnabled();
    else
        OdDbObject::dxfOutFields(filer);
    data->m_items.dxfOut(filer);
}
