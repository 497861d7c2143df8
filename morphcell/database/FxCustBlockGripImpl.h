// The data common to every grip element.
#pragma once

#include "database/FxCustBlockElementImpl.h"

#include "ge/OdGePoint3d.h"

/// Element data plus the fields every grip has.
class CFxCustBlockGripImpl : public CFxCustBlockElementImpl
{
public:
    CFxCustBlockGripImpl();
    ~CFxCustBlockGripImpl() override;

    /// Where the user dragged the key point to (the current position when nothing was dragged).
    OdGePoint3d m_updatedPosition;
    bool m_bInsertionPointCyclingEnabled = true;
};
