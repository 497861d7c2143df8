// The lookup grip: its type and base name.
#include "database/FxCustBlockLookupGrip.h"

#include "database/FxCustBlockStateGripImpl.h"

#include "CFxTranslate.h"

#include "rx/OdRxClass.h"

// Registration with a creator, so the registry can construct the lookup grip.
OD_RX_CONS_DEFINE_MEMBERS(CFxCustBlockLookupGrip, CFxCustBlockGrip)

CFxCustBlockLookupGrip::CFxCustBlockLookupGrip() : CFxCustBlockStateGrip(new CFxCustBlockStateGripImpl) {}

OdString CFxCustBlockLookupGrip::GetBaseName() const
{
    // The translated display name from the "custblock_element" context.
    return CFxTranslate::TrOd("custblock_element", "TableGrip");
}

CFxCustBlockGrip::Type CFxCustBlockLookupGrip::GetType() const
{
    // Type 5, the list handle.
    return kTypeList;
}
