// The envelope every element is filed in: base fields, class name, the element's own bytes and its
// object ids kept apart. An element whose class cannot be created stays a proxy and is written back
// unchanged.
#pragma once

#include "database/FxCustBlockElement.h"

#include "base/OdBinaryData.h"

class CFxCustBlockProxyElementImpl;

/// The filed form of an element. Registered as "CFxCustBlockProxyElement".
class CFxCustBlockProxyElement : public CFxCustBlockElement
{
    OD_RX_DECLARE_MEMBERS(CFxCustBlockProxyElement);

public:
    CFxCustBlockProxyElement();

    /// The proxy form of element: its base fields, its class name and what its dwgOutFields writes
    /// (bytes and ids apart). An element that is a proxy already is its own proxy form; a null element
    /// gives a null proxy. An SDK error raised by the element's writing keeps what was written so far.
    static OdSmartPtr<CFxCustBlockProxyElement> CreateProxyFromElement(CFxCustBlockElementPtr element,
                                                                       const CFxDbCustBlockGraph* graph);
    /// A new element of the proxy's class, read from the proxy's data and given its base fields; null
    /// when the class is unknown, is no element class, or the element cannot read the data.
    CFxCustBlockElementPtr CreateElement(CFxDbCustBlockGraph* graph) const;

    /// Run-time class name of the element the proxy stands for.
    const OdString& GetOriginalClassName() const;
    /// The element's own bytes (without base fields and ids).
    const OdBinaryData& GetData() const;
    const OdArray<OdDbObjectId>& GetSoftOwnershipIds() const;
    const OdArray<OdDbObjectId>& GetHardOwnershipIds() const;
    const OdArray<OdDbObjectId>& GetSoftPointerIds() const;
    const OdArray<OdDbObjectId>& GetHardPointerIds() const;

protected:
    OdResult dwgInFields(OdDbDwgFiler* filer, CFxDbCustBlockGraph* graph) override;
    void dwgOutFields(OdDbDwgFiler* filer, const CFxDbCustBlockGraph* graph) const override;
    OdResult dxfInFields(OdDbDxfFiler* filer, CFxDbCustBlockGraph* graph) override;
    void dxfOutFields(OdDbDxfFiler* filer, const CFxDbCustBlockGraph* graph) const override;

private:
    CFxCustBlockProxyElementImpl* proxyImpl() const;
};

using CFxCustBlockProxyElementPtr = OdSmartPtr<CFxCustBlockProxyElement>;
