// The table grip: its type and base name.
#include "database/FxCustBlockTableGrip.h"

#include "database/FxCustBlockStateGripImpl.h"

#include "CFxTranslate.h"

#include "rx/OdRxClass.h"

// Registered under CFxCustBlockGrip, since the state grip base has no run-time class of its own.
OD_RX_CONS_DEFINE_MEMBERS(CFxCustBlockTableGrip, CFxCustBlockGrip)

CFxCustBlockTableGrip::CFxCustBlockTableGrip() : CFxCustBlockStateGrip(new CFxCustBlockStateGripImpl) {}

OdString CFxCustBlockTableGrip::GetBaseName() const
{
    return CFxTranslate::TrOd("custblock_element", "TableGrip");
}

CFxCustBlockGrip::Type CFxCustBlockTableGrip::GetType() const
{
    // Answers the list type, like the visibility grip.
    return kTypeList;
}
