// The XY grip: its type and base name.
#include "database/FxCustBlockXYGrip.h"

#include "database/FxCustBlockGripImpl.h"

#include "CFxTranslate.h"

#include "rx/OdRxClass.h"

// Defined with a constructor, so instances can be created through the class registration.
OD_RX_CONS_DEFINE_MEMBERS(CFxCustBlockXYGrip, CFxCustBlockGrip)

CFxCustBlockXYGrip::CFxCustBlockXYGrip() : CFxCustBlockGrip(new CFxCustBlockGripImpl) {}

OdString CFxCustBlockXYGrip::GetBaseName() const
{
    return CFxTranslate::TrOd("custblock_element", "XYGrip");
}

CFxCustBlockGrip::Type CFxCustBlockXYGrip::GetType() const
{
    // Every XY grip reports the same type; which corner it drives is decided by the parameter
    // through its index.
    return kTypePoint;
}
