// The data of a proxy element: the class it stands for, that element's filed bytes and its ids.
#pragma once

#include "database/FxCustBlockElementImpl.h"

#include "base/OdBinaryData.h"

/// Element data plus the filed form of the element a proxy stands for.
class CFxCustBlockProxyElementImpl : public CFxCustBlockElementImpl
{
public:
    CFxCustBlockProxyElementImpl();
    ~CFxCustBlockProxyElementImpl() override;

    /// Run-time class name of the element the proxy stands for.
    OdString m_className;
    /// What that element's dwgOutFields wrote after its base fields.
    OdBinaryData m_data;
    OdArray<OdDbObjectId> m_softOwnershipIds;
    OdArray<OdDbObjectId> m_hardOwnershipIds;
    OdArray<OdDbObjectId> m_softPointerIds;
    OdArray<OdDbObjectId> m_hardPointerIds;
};
