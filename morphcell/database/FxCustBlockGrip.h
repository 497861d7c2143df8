// The base of every grip element: where a parameter's key point is shown as a handle and where the
// user moved it. Holds what the graph relies on of all grips (position, insertion-point cycling).
#pragma once

#include "database/FxCustBlockElement.h"

class CFxCustBlockGripImpl;

/// Base class of the grip kinds. Registered as "CFxCustBlockGrip" (not creatable).
class CFxCustBlockGrip : public CFxCustBlockElement
{
    OD_RX_DECLARE_MEMBERS(CFxCustBlockGrip);

public:
    /// Where the user dragged the key point to.
    const OdGePoint3d& GetUpdatedPosition() const;
    /// Per-evaluation data: only a read check.
    void SetUpdatedPosition(const OdGePoint3d& position);
    /// Whether the grip takes part in insertion-point cycling (default true).
    bool IsInsertionPointCyclingEnabled() const;
    /// Opens for write only when the flag changes.
    void SetInsertionPointCyclingEnabled(bool enabled);

protected:
    /// A grip owning impl (a data object of the grip's kind).
    explicit CFxCustBlockGrip(CFxCustBlockGripImpl* impl);

private:
    CFxCustBlockGripImpl* gripImpl() const;
};

using CFxCustBlockGripPtr = OdSmartPtr<CFxCustBlockGrip>;
