// The data of the polar-stretch action.
#pragma once

#include "database/FxCustBlockActionImpl.h"

/// Action data with two sets (stretched and turned; only turned) and the turn in progress.
class CFxCustBlockPolarStretchActionImpl : public CFxCustBlockActionImpl
{
public:
    CFxCustBlockPolarStretchActionImpl()
        : CFxCustBlockActionImpl(2, CFxCustBlockAction::kAngleOffsetAndDistanceMultiplier)
    {
    }

    /// True only while Evaluate turns the sets, so that nothing is stretched then; never filed.
    bool m_bRotating = false;
};
