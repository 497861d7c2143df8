// Settings element: filing of the graph's cycling list, parameter order map and visibility parameter.
#include "database/FxCustBlockSettingsElement.h"

#include "rx/OdRxClass.h"

#include "database/FxDbCustBlockGraph.h"
#include "database/FxDbCustBlockGraphImpl.h"

#include "db/OdDbDwgFiler.h"

OD_RX_CONS_DEFINE_MEMBERS(CFxCustBlockSettingsElement, CFxCustBlockElement)

CFxCustBlockSettingsElement::CFxCustBlockSettingsElement() = default;

bool CFxCustBlockSettingsElement::IsUnique() const
{
    return true;
}

OdResult CFxCustBlockSettingsElement::dwgInFields(OdDbDwgFiler* filer, CFxDbCustBlockGraph* graph)
{
    const OdResult baseResult = CFxCustBlockElement::dwgInFields(filer, graph);
    if (baseResult != eOk)
        return baseResult;
    // The values belong to the graph, which takes them only once all of them were read: a settings
    // element that fails half-way (and stays a proxy) leaves the graph's list and orders alone.
    // Without a graph the values are read and dropped, so that the filer stays in step.
    CFxDbCustBlockGraphImpl* data = graph ? CFxDbCustBlockGraphImpl::GetImpl(graph) : nullptr;
    const bool hasOrders = !data || data->IsVersionAtLeast(1, 2);
    const bool hasVisibility = !data || data->IsVersionAtLeast(1, 3);

    OdArray<int> cyclingList;
    const OdInt32 cyclingCount = filer->rdInt32();
    if (cyclingCount < 0)
        return eInvalidData;
    for (OdInt32 i = 0; i < cyclingCount; ++i)
        cyclingList.append(filer->rdInt32());

    std::map<int, int> parameterOrder;
    if (hasOrders)
    {
        const OdInt32 orderCount = filer->rdInt32();
        if (orderCount < 0)
            return eInvalidData;
        for (OdInt32 i = 0; i < orderCount; ++i)
        {
            const OdInt32 parameterId = filer->rdInt32();
            parameterOrder[parameterId] = filer->rdInt32();
        }
    }
    int visibilityParameter = 0;
    if (hasVisibility)
        visibilityParameter = filer->rdInt32();

    if (data)
    {
        data->m_cyclingList = cyclingList;
        data->m_parameterOrder = parameterOrder;
        if (hasVisibility)
            data->m_currentVisibilityParameter = visibilityParameter;
    }
    return eOk;
}

void CFxCustBlockSettingsElement::dwgOutFields(OdDbDwgFiler* filer, const CFxDbCustBlockGraph* graph) const
{
    CFxCustBlockElement::dwgOutFields(filer, graph);
    const CFxDbCustBlockGraphImpl scratch;
    const CFxDbCustBlockGraphImpl* impl = graph ? CFxDbCustBlockGraphImpl::GetImpl(graph) : &scratch;

    filer->wrInt32(static_cast<OdInt32>(impl->m_cyclingList.size()));
    for (int id : impl->m_cyclingList)
        filer->wrInt32(id);
    if (impl->IsVersionAtLeast(1, 2))
    {
        filer->wrInt32(static_cast<OdInt32>(impl->m_parameterOrder.size()));
        for (const auto& entry : impl->m_parameterOrder)
        {
            filer->wrInt32(entry.first);
            filer->wrInt32(entry.second);
        }
    }
    if (impl->IsVersionAtLeast(1, 3))
        filer->wrInt32(impl->m_currentVisibilityParameter);
}
