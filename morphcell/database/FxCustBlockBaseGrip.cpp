// The base grip: its type and base name.
#include "database/FxCustBlockBaseGrip.h"

#include "database/FxCustBlockGripImpl.h"

#include "CFxTranslate.h"

#include "rx/OdRxClass.h"

// Registers the class with the runtime type system together with a default constructor, so a base
// grip can be created from its registered name.
OD_RX_CONS_DEFINE_MEMBERS(CFxCustBlockBaseGrip, CFxCustBlockGrip)

CFxCustBlockBaseGrip::CFxCustBlockBaseGrip() : CFxCustBlockGrip(new CFxCustBlockGripImpl) {}

OdString CFxCustBlockBaseGrip::GetBaseName() const
{
    // The name is looked up through the translation layer, so it follows the current
    // user-interface language.
    return CFxTranslate::TrOd("custblock_element", "BaseGrip");
}

CFxCustBlockGrip::Type CFxCustBlockBaseGrip::GetType() const
{
    return kTypePoint;
}
