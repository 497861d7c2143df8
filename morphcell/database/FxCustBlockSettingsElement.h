// The settings element: files the graph-level lists (insertion-point cycling, parameter order and the
// current visibility parameter) inside the graph's element list.
#pragma once

#include "database/FxCustBlockElement.h"

/// At most one per graph. Has no fields of its own: its filing carries the graph's cycling list, its
/// parameter order map (format 1.2 and later) and its current visibility parameter (1.3 and later).
/// Registered as "CFxCustBlockSettingsElement".
class CFxCustBlockSettingsElement : public CFxCustBlockElement
{
    OD_RX_DECLARE_MEMBERS(CFxCustBlockSettingsElement);

public:
    CFxCustBlockSettingsElement();

    bool IsUnique() const override;

protected:
    OdResult dwgInFields(OdDbDwgFiler* filer, CFxDbCustBlockGraph* graph) override;
    void dwgOutFields(OdDbDwgFiler* filer, const CFxDbCustBlockGraph* graph) const override;
};

using CFxCustBlockSettingsElementPtr = OdSmartPtr<CFxCustBlockSettingsElement>;
