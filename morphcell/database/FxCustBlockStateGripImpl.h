// The data of the grips that carry a chosen state (list grips and the alignment grip).
#pragma once

#include "database/FxCustBlockGripImpl.h"

/// Grip data plus a state chosen at the grip. Neither filed nor kept per insertion.
class CFxCustBlockStateGripImpl : public CFxCustBlockGripImpl
{
public:
    /// Whether a state was chosen at the grip since it was last reset.
    bool m_bStateSet = false;
    OdUInt32 m_state = 0;
};
