// The polar grip: its type and base name.
#include "database/FxCustBlockPolarGrip.h"

#include "database/FxCustBlockGripImpl.h"

#include "CFxTranslate.h"

#include "rx/OdRxClass.h"

OD_RX_CONS_DEFINE_MEMBERS(CFxCustBlockPolarGrip, CFxCustBlockGrip)

CFxCustBlockPolarGrip::CFxCustBlockPolarGrip() : CFxCustBlockGrip(new CFxCustBlockGripImpl) {}

OdString CFxCustBlockPolarGrip::GetBaseName() const
{
    return CFxTranslate::TrOd("custblock_element", "BaseGrip");
}

// The polar grip reports the plain point type, and its base name comes from the translation key
// "BaseGrip" rather than from "Polar".
CFxCustBlockGrip::Type CFxCustBlockPolarGrip::GetType() const
{
    return kTypePoint;
}
