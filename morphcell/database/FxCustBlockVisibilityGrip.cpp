// The visibility grip: its type, base name and the state of its parameter.
#include "database/FxCustBlockVisibilityGrip.h"

#include "database/FxCustBlockStateGripImpl.h"
#include "database/FxCustBlockVisibilityParameter.h"
#include "database/FxDbCustBlockGraphImpl.h"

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
    // Overrides the state grip base, so a state chosen here does not make the grip itself need
    // evaluation.
    return false;
}

bool CFxCustBlockVisibilityGrip::IsAlwaysVisible() const
{
    // Shown whatever state the parameter hides.
    return true;
}

OdUInt32 CFxCustBlockVisibilityGrip::OwnerState() const
{
    const CFxCustBlockElementImpl* data = CFxCustBlockElementImpl::GetImpl(this);
    const int parameterId = GetParameter();
    // The parameter is found in the graph by the grip's parameter id. A zero id, a grip outside
    // any graph or a node that is not a visibility parameter gives 0.
    const CFxCustBlockElement* element =
        parameterId && data->m_pGraph ? CFxDbCustBlockGraphImpl::GetImpl(data->m_pGraph)->FindNode(parameterId) : nullptr;
    const CFxCustBlockVisibilityParameterPtr parameter = CFxCustBlockVisibilityParameter::cast(element);
    return parameter.isNull() ? 0 : parameter->GetUpdatedState();
}
