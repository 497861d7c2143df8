// The data of the flip grip.
#pragma once

#include "database/FxCustBlockGripImpl.h"

/// Grip data plus the click of a flip grip.
class CFxCustBlockFlipGripImpl : public CFxCustBlockGripImpl
{
public:
    /// Set when the grip was clicked; the flip parameter clears it when it commits. Neither filed
    /// nor kept per insertion.
    bool m_bFlipped = false;
};
