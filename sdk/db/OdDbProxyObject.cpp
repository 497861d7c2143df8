// Objects of unknown classes: the kept class name and bytes, written back unchanged.
#include "db/OdDbProxyObject.h"

#include "db/OdDbDwgFiler.h"
#include "db/OdDbObjectAccess.h"
#include "rx/OdRxClass.h"

namespace
{
// Holds the proxy's kept class name and bytes beside the base fields; the OdDbProxyObject
// constructor creates it.
class OdDbProxyObjectImpl : public OdDbObjectImpl
{
public:
    OdString m_className;
    OdBinaryData m_data;
};

// The static_cast holds because every OdDbProxyObject hands an OdDbProxyObjectImpl to the base
// constructor.
OdDbProxyObjectImpl* impl(const OdDbProxyObject* proxy)
{
    return static_cast<OdDbProxyObjectImpl*>(OdDbObjectAccess::impl(proxy));
}
} // namespace

// The pseudo-constructor attaches the new object, so its count starts at one.
OD_RX_DEFINE_MEMBERS_EX(OdDbProxyObject, OdDbObject,
                        []() -> OdRxObjectPtr { return OdRxObjectPtr(new OdDbProxyObject, kOdRxObjAttach); }, 0, 0, 0,
                        OdString(), OdString(), 0)

OdDbProxyObject::OdDbProxyObject() : OdDbObject(new OdDbProxyObjectImpl) {}

OdString OdDbProxyObject::originalClassName() const
{
    assertReadEnabled();
    return impl(this)->m_className;
}

OdBinaryData OdDbProxyObject::originalData() const
{
    assertReadEnabled();
    return impl(this)->m_data;
}

void OdDbProxyObject::setOriginal(const OdString& className, const OdBinaryData& data)
{
    assertWriteEnabled();
    impl(this)->m_className = className;
    impl(this)->m_data = data;
}

void OdDbProxyObject::dwgOutFields(OdDbDwgFiler* filer) const
{
    OdDbObject::dwgOutFields(filer);
    const OdDbProxyObjectImpl* data = impl(this);
    // For the native file only the kept bytes follow the base fields, raw, with no class name or
    // length; an empty buffer writes nothing.
    if (filer->filerType() == OdDb::kFileFiler)
    {
        if (!data->m_data.isEmpty())
            filer->wrBytes(data->m_data.getPtr(), data->m_data.size());
        return;
    }
    // Other filers (undo, copy) get the name and length-prefixed data, which dwgInFields reads
    // back in the same order.
    filer->wrString(data->m_className);
    filer->wrBinaryData(data->m_data);
}

OdResult OdDbProxyObject::dwgInFields(OdDbDwgFiler* filer)
{
    const OdResult answer = OdDbObject::dwgInFields(filer);
    // A failed base read returns before the proxy fields are touched; a file filer reads no proxy
    // fields, so the name and data stay as they were.
    if (answer != eOk || filer->filerType() == OdDb::kFileFiler)
        return answer;
    impl(this)->m_className = filer->rdString();
    impl(this)->m_data = filer->rdBinaryData();
    return eOk;
}
