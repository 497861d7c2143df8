// The visibility grip: its type and base name.
#include "database/FxCustBlockVisibilityGrip.h"

#include "database/FxCustBlockStateGripImpl.h"

#include "CFxTranslate.h"

#include "rx/OdRxClass.h"

OD_RX_CONS_DEFINE_MEMBERS(CFxCustBlockVisibilityGrip, CFxCustBlockGrip)

CFxCustBlockVisibilityGrip::CFxCustBlockVisibilityGrip() : CFxCustBlockStateGrip(new CFxCustBlockStateGripImpl) {}

OdString CFxCustBlockVisibilityGrip::GetBaseName() const
{
    return CFxTranslate::TrOd("custblock_element", "VisibilityGrip");
}

CFxCustBlockGrip::Type CFxCustBlockVisibilityGrip::GetType() const
{
    return kTypeList;
}

bool CFxCustBlockVisibilityGrip::NeedEvaluate() const
{
    return false;
}

bool CFxCustBlockVisibilityGrip::IsAlwaysVisible() const
{
    return true;
}
