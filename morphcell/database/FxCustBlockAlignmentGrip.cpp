// The alignment grip: its type and base name.
#include "database/FxCustBlockAlignmentGrip.h"

#include "database/FxCustBlockStateGripImpl.h"

#include "CFxTranslate.h"

#include "rx/OdRxClass.h"

// Registers runtime class information and a pseudo-constructor with CFxCustBlockGrip as the parent
// class.
OD_RX_CONS_DEFINE_MEMBERS(CFxCustBlockAlignmentGrip, CFxCustBlockGrip)

CFxCustBlockAlignmentGrip::CFxCustBlockAlignmentGrip() : CFxCustBlockStateGrip(new CFxCustBlockStateGripImpl) {}

OdString CFxCustBlockAlignmentGrip::GetBaseName() const
{
    return CFxTranslate::TrOd("custblock_element", "AlignmentGrip");
}

CFxCustBlockGrip::Type CFxCustBlockAlignmentGrip::GetType() const
{
    // This lets callers tell this grip from other grips without casting.
    return kTypeAlignment;
}

bool CFxCustBlockAlignmentGrip::IsFixed() const
{
    // Answers true for every instance.
    return true;
}
