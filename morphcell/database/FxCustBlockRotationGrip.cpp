// The rotation grip: its type and base name.
#include "database/FxCustBlockRotationGrip.h"

#include "database/FxCustBlockGripImpl.h"

#include "CFxTranslate.h"

#include "rx/OdRxClass.h"

// Registers the grip with the run-time class system, so it can be created by class name and cast
// from the base grip type.
OD_RX_CONS_DEFINE_MEMBERS(CFxCustBlockRotationGrip, CFxCustBlockGrip)

CFxCustBlockRotationGrip::CFxCustBlockRotationGrip() : CFxCustBlockGrip(new CFxCustBlockGripImpl) {}

// The text is passed through the translator under the custblock_element context.
OdString CFxCustBlockRotationGrip::GetBaseName() const
{
    return CFxTranslate::TrOd("custblock_element", "RotationGrip");
}

CFxCustBlockGrip::Type CFxCustBlockRotationGrip::GetType() const
{
    // A fixed answer that no state of the grip changes.
    return kTypeRotation;
}
