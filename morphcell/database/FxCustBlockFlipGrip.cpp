// The flip grip: its type, base name and click.
#include "database/FxCustBlockFlipGrip.h"

#include "database/FxCustBlockFlipGripImpl.h"

#include "CFxTranslate.h"

#include "rx/OdRxClass.h"

// Registered with CFxCustBlockGrip as parent, so class checks and casts treat a flip grip as a
// grip.
OD_RX_CONS_DEFINE_MEMBERS(CFxCustBlockFlipGrip, CFxCustBlockGrip)

CFxCustBlockFlipGrip::CFxCustBlockFlipGrip() : CFxCustBlockGrip(new CFxCustBlockFlipGripImpl) {}

// The constructor always passes a CFxCustBlockFlipGripImpl, and this cast depends on that.
CFxCustBlockFlipGripImpl* CFxCustBlockFlipGrip::flipImpl() const
{
    return static_cast<CFxCustBlockFlipGripImpl*>(gripImpl());
}

OdString CFxCustBlockFlipGrip::GetBaseName() const
{
    return CFxTranslate::TrOd("custblock_element", "MirrorGrip");
}

CFxCustBlockGrip::Type CFxCustBlockFlipGrip::GetType() const
{
    return kTypeFlip;
}

// Unlike IsFlipped, no access check runs here.
bool CFxCustBlockFlipGrip::NeedEvaluate() const
{
    return flipImpl()->m_bFlipped;
}

bool CFxCustBlockFlipGrip::IsFlipped() const
{
    AssertReadEnabled();
    return flipImpl()->m_bFlipped;
}

void CFxCustBlockFlipGrip::SetFlipped(bool flipped)
{
    // Because only a read check runs, the click can be stored while the graph is open only for
    // read.
    AssertReadEnabled();
    flipImpl()->m_bFlipped = flipped;
}
