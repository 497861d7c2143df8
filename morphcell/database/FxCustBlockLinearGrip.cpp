// The linear grip: its type and base name.
#include "database/FxCustBlockLinearGrip.h"

#include "database/FxCustBlockGripImpl.h"

#include "CFxTranslate.h"

#include "rx/OdRxClass.h"

// Registration with a creator, so the registry can construct this grip kind.
OD_RX_CONS_DEFINE_MEMBERS(CFxCustBlockLinearGrip, CFxCustBlockGrip)

CFxCustBlockLinearGrip::CFxCustBlockLinearGrip() : CFxCustBlockGrip(new CFxCustBlockGripImpl) {}

OdString CFxCustBlockLinearGrip::GetBaseName() const
{
    // The translated display name from the "custblock_element" context.
    return CFxTranslate::TrOd("custblock_element", "LinearGrip");
}

CFxCustBlockGrip::Type CFxCustBlockLinearGrip::GetType() const
{
    // Type 1, the arrow handle.
    return kTypeLinear;
}
