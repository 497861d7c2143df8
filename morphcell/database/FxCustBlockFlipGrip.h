// The flip grip: a handle clicked to mirror the block about its flip parameter's line.
#pragma once

#include "database/FxCustBlockGrip.h"

class CFxCustBlockFlipGripImpl;

/// A handle that is clicked rather than dragged (type 4). Registered as "CFxCustBlockFlipGrip";
/// needs evaluation while it is flipped.
class CFxCustBlockFlipGrip : public CFxCustBlockGrip
{
    OD_RX_DECLARE_MEMBERS(CFxCustBlockFlipGrip);

public:
    CFxCustBlockFlipGrip();

    /// "MirrorGrip" (translation context "custblock_element").
    OdString GetBaseName() const override;
    Type GetType() const override;
    bool NeedEvaluate() const override;

    /// Whether the grip was clicked since its parameter last committed.
    bool IsFlipped() const;
    /// Per-evaluation data: only a read check.
    void SetFlipped(bool flipped);

private:
    CFxCustBlockFlipGripImpl* flipImpl() const;
};

using CFxCustBlockFlipGripPtr = OdSmartPtr<CFxCustBlockFlipGrip>;
