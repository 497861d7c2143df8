// Filing of the block graph object: its own fields and its elements, each in proxy form, in DWG
// and DXF, with the format version deciding what is present.
#include "database/FxDbCustBlockGraph.h"

#include "database/FxCustBlockProxyElement.h"
#include "database/FxCustBlockElementImpl.h"
#include "database/FxDbCustBlockGraphImpl.h"

#include "FxAssertReporter.h"
#include "FxCustBlockUtils.h"

#include "db/OdDbDwgFiler.h"
#include "db/OdDbDxfFiler.h"
#include "rx/OdRxClass.h"

namespace
{
/// Warning bit: the drawing holds customizable blocks of a more recent format version.
constexpr unsigned int kWarningNewerVersion = 1;

bool isNewerThanCurrent(int major, int minor)
{
    return major > CFxDbCustBlockGraph::kCurrentMajorVersion ||
           (major == CFxDbCustBlockGraph::kCurrentMajorVersion && minor > CFxDbCustBlockGraph::kCurrentMinorVersion);
}

// Accepts only group code 90. On any other code it returns false and leaves value untouched, and
// the DXF readers turn that into eBadDxfSequence.
bool readDxfInt32(OdDbDxfFiler* filer, int& value)
{
    if (filer->nextItem() != 90)
        return false;
    value = filer->rdInt32();
    return true;
}

/// Change records made while the graph reads itself (orders composed, an upgrade) are no user's
/// changes: the records from before the read are put back when it ends.
class PendingChangesKeeper
{
public:
    // Copies the records at construction. The destructor swaps that copy back in, so records added
    // during the read are discarded on every return path, including the early error returns.
    explicit PendingChangesKeeper(CFxDbCustBlockGraphImpl* data) : m_data(data), m_saved(data->m_pendingChanges) {}
    ~PendingChangesKeeper() { m_data->m_pendingChanges.swap(m_saved); }
    PendingChangesKeeper(const PendingChangesKeeper&) = delete;
    PendingChangesKeeper& operator=(const PendingChangesKeeper&) = delete;

private:
    CFxDbCustBlockGraphImpl* m_data;
    std::vector<CFxDbCustBlockGraphImpl::ChangeRecord> m_saved;
};
} // namespace

// Prefers the database the graph belongs to and falls back to the filer's database while the
// object is not yet in one. Nothing happens when the utility service is not available.
void CFxDbCustBlockGraph::WarnOfNewerVersion(OdDbDatabase* filerDatabase) const
{
    const CFxDbCustBlockGraphImpl* data = impl();
    if (!isNewerThanCurrent(data->m_majorVersion, data->m_minorVersion))
        return;
    if (CFxCustBlockUtils* service = CFxCustBlockUtils::Get())
        service->SetWarning(database() ? database() : filerDatabase, kWarningNewerVersion);
}

// A proxy kept from the read is reused, so an element loaded from an older version is written back
// from the proxy that was read. Otherwise a proxy is built from the live element for this write.
CFxCustBlockProxyElementPtr CFxDbCustBlockGraph::ProxyFormOf(CFxCustBlockElement* element) const
{
    const CFxCustBlockElementPtr kept = CFxCustBlockElementImpl::GetImpl(element)->m_pProxy;
    if (!kept.isNull())
        return CFxCustBlockProxyElement::cast(kept);
    return CFxCustBlockProxyElement::CreateProxyFromElement(element, this);
}

// Clears the graph pointer of every element before the map releases them.
void CFxDbCustBlockGraph::DropAllNodes()
{
    CFxDbCustBlockGraphImpl* data = impl();
    // Elements held elsewhere outlive the map: they must not keep pointing at this graph.
    for (const auto& node : data->m_nodes)
        CFxCustBlockElementImpl::GetImpl(node.second.get())->m_pGraph = nullptr;
    data->m_nodes.clear();
    // Indexed again when names are next asked for: copies made for evaluation never ask.
    data->m_names.Invalidate();
}

// When the proxy yields no element, the proxy itself becomes the node and is written back as it
// was read. For a non-current version the proxy is kept beside the element for ProxyFormOf.
void CFxDbCustBlockGraph::AdoptReadElement(CFxCustBlockProxyElement* proxy)
{
    CFxDbCustBlockGraphImpl* data = impl();
    CFxCustBlockElementPtr element = proxy->CreateElement(this);
    if (element.isNull())
        element = proxy;
    else if (!data->IsVersion(kCurrentMajorVersion, kCurrentMinorVersion))
        CFxCustBlockElementImpl::GetImpl(element.get())->m_pProxy = proxy;

    CFxCustBlockElementImpl* elementImpl = CFxCustBlockElementImpl::GetImpl(element.get());
    // Ids are positive and unique; an element read with another id is dropped.
    const int id = elementImpl->m_elementId;
    // The first element read with a given id wins, and later duplicates are not adopted.
    if (id <= 0 || data->FindNode(id))
        return;
    elementImpl->m_pGraph = this;
    data->m_nodes[id] = element;
}

// Runs only after every element has been adopted. It resets with a null block id, then composes.
void CFxDbCustBlockGraph::FinishReadingNodes()
{
    Reset(OdDbObjectId(), false);
    ComposeOnLoad();
}

// ---- DWG ------------------------------------------------------------------------------------------

void CFxDbCustBlockGraph::dwgOutFields(OdDbDwgFiler* filer) const
{
    OdDbObject::dwgOutFields(filer);
    const CFxDbCustBlockGraphImpl* data = impl();
    filer->wrInt32(data->m_majorVersion);
    filer->wrInt32(data->m_minorVersion);
    filer->wrInt32(data->m_lastElementId);
    filer->wrSoftPointerId(data->m_blockDefinitionId);
    NodeDwgOutFields(filer);
    // The GUID exists from version 0.2 onward, and dwgInFields checks the same condition in the
    // same position.
    if (data->IsVersionAtLeast(0, 2))
        filer->wrString(data->m_guid);
    // Only versions 0.3 to 0.5 write the cycling list here, as a count followed by that many ids.
    if (data->IsCyclingListInGraph())
    {
        filer->wrInt32(static_cast<OdInt32>(data->m_cyclingList.size()));
        for (int id : data->m_cyclingList)
            filer->wrInt32(id);
    }
}

// Reads fields in exactly the order dwgOutFields writes them; any change to one must be mirrored
// in the other.
OdResult CFxDbCustBlockGraph::dwgInFields(OdDbDwgFiler* filer)
{
    const OdResult baseResult = OdDbObject::dwgInFields(filer);
    if (baseResult != eOk)
        return baseResult;
    CFxDbCustBlockGraphImpl* data = impl();
    PendingChangesKeeper keepPendingChanges(data);
    data->m_cyclingList.clear();
    data->m_majorVersion = filer->rdInt32();
    data->m_minorVersion = filer->rdInt32();
    // The warning is raised only for file reads, not for undo, copy or other filer types.
    if (filer->filerType() == OdDb::kFileFiler)
        WarnOfNewerVersion(filer->database());
    // A stored counter below 1 is raised to 1, so a read 0 becomes 1.
    data->m_lastElementId = std::max<OdInt32>(filer->rdInt32(), 1);
    data->m_blockDefinitionId = filer->rdSoftPointerId();
    const OdResult nodesResult = NodeDwgInFields(filer);
    if (nodesResult != eOk)
        return nodesResult;
    // Graphs older than 0.2 carry no GUID, so each read of one gets a fresh identity.
    data->m_guid = data->IsVersionAtLeast(0, 2) ? filer->rdString() : CFxDbCustBlockGraphImpl::NewGuid();
    if (data->IsCyclingListInGraph())
    {
        const OdInt32 count = filer->rdInt32();
        // A negative count fails the read, and the cycling list stays empty.
        if (count < 0)
            return eInvalidData;
        // These versions keep the list here; one a settings element brought along is not added to it.
        data->m_cyclingList.clear();
        for (OdInt32 i = 0; i < count; ++i)
            data->m_cyclingList.append(filer->rdInt32());
        // The upgrade runs after the list is read. Change records it makes are dropped by the
        // keeper when this method returns.
        UpdateToCurrentVersion();
    }
    return eOk;
}

void CFxDbCustBlockGraph::NodeDwgOutFields(OdDbDwgFiler* filer) const
{
    // Runs before anything is written, because it fills the parameter order the elements write
    // out.
    DecomposeOnSave();
    const CFxDbCustBlockGraphImpl* data = impl();
    // The count comes first so the reader knows how many proxies follow.
    filer->wrInt32(static_cast<OdInt32>(data->m_nodes.size()));
    for (const auto& node : data->m_nodes)
    {
        const CFxCustBlockProxyElementPtr proxy = ProxyFormOf(node.second.get());
        static_cast<const CFxCustBlockElement*>(proxy.get())->dwgOutFields(filer, this);
    }
}

OdResult CFxDbCustBlockGraph::NodeDwgInFields(OdDbDwgFiler* filer)
{
    // Elements read before a failing one stay adopted. FinishReadingNodes is then skipped.
    DropAllNodes();
    const OdInt32 count = filer->rdInt32();
    for (OdInt32 i = 0; i < count; ++i)
    {
        CFxCustBlockProxyElementPtr proxy = OdRxObjectImpl<CFxCustBlockProxyElement>::createObject();
        const OdResult result = static_cast<CFxCustBlockElement*>(proxy.get())->dwgInFields(filer, this);
        if (result != eOk)
            return result;
        AdoptReadElement(proxy.get());
    }
    FinishReadingNodes();
    return eOk;
}

// ---- DXF ------------------------------------------------------------------------------------------

void CFxDbCustBlockGraph::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbObject::dxfOutFields(filer);
    const CFxDbCustBlockGraphImpl* data = impl();
    // Uses the class name when a description exists, and the literal name otherwise; dxfInFields
    // checks the same marker.
    filer->wrSubclassMarker(desc() ? desc()->name() : OdString(L"FxDbCustBlockGraph"));
    filer->wrInt32(90, data->m_majorVersion);
    filer->wrInt32(90, data->m_minorVersion);
    filer->wrInt32(90, data->m_lastElementId);
    filer->wrObjectId(330, data->m_blockDefinitionId);
    NodeDxfOutFields(filer);
    if (data->IsVersionAtLeast(0, 2))
        filer->wrString(100, data->m_guid);
}

OdResult CFxDbCustBlockGraph::dxfInFields(OdDbDxfFiler* filer)
{
    const OdResult baseResult = OdDbObject::dxfInFields(filer);
    if (baseResult != eOk)
        return baseResult;
    // A mismatched marker only reports an assertion, and reading continues.
    if (!filer->atSubclassData(desc() ? desc()->name() : OdString(L"FxDbCustBlockGraph")))
        FX_ASSERT(0);
    CFxDbCustBlockGraphImpl* data = impl();
    PendingChangesKeeper keepPendingChanges(data);
    data->m_cyclingList.clear();
    int lastElementId = 0;
    if (!readDxfInt32(filer, data->m_majorVersion) || !readDxfInt32(filer, data->m_minorVersion))
        return eBadDxfSequence;
    // DXF is the drawing format users open most: they are warned as for the binary format.
    if (filer->filerType() == OdDb::kFileFiler)
        WarnOfNewerVersion(filer->database());
    if (!readDxfInt32(filer, lastElementId))
        return eBadDxfSequence;
    data->m_lastElementId = std::max(lastElementId, 1);
    // The block definition must follow under group 330, right after the three integers.
    if (filer->nextItem() != 330)
        return eBadDxfSequence;
    data->m_blockDefinitionId = filer->rdObjectId();
    const OdResult nodesResult = NodeDxfInFields(filer);
    if (nodesResult != eOk)
        return nodesResult;
    // Pre-0.2 graphs stop here with a new GUID, because no group 100 follows the elements.
    if (!data->IsVersionAtLeast(0, 2))
    {
        data->m_guid = CFxDbCustBlockGraphImpl::NewGuid();
        return eOk;
    }
    if (filer->nextItem() != 100)
        return eBadDxfSequence;
    data->m_guid = filer->rdString();
    return eOk;
}

void CFxDbCustBlockGraph::NodeDxfOutFields(OdDbDxfFiler* filer) const
{
    DecomposeOnSave();
    const CFxDbCustBlockGraphImpl* data = impl();
    filer->wrInt32(90, static_cast<OdInt32>(data->m_nodes.size()));
    for (const auto& node : data->m_nodes)
    {
        const CFxCustBlockProxyElementPtr proxy = ProxyFormOf(node.second.get());
        static_cast<const CFxCustBlockElement*>(proxy.get())->dxfOutFields(filer, this);
    }
}

// Same element reading as NodeDwgInFields, except that the count must be a group-90 item.
OdResult CFxDbCustBlockGraph::NodeDxfInFields(OdDbDxfFiler* filer)
{
    DropAllNodes();
    int count = 0;
    if (!readDxfInt32(filer, count))
        return eBadDxfSequence;
    for (int i = 0; i < count; ++i)
    {
        CFxCustBlockProxyElementPtr proxy = OdRxObjectImpl<CFxCustBlockProxyElement>::createObject();
        const OdResult result = static_cast<CFxCustBlockElement*>(proxy.get())->dxfInFields(filer, this);
        if (result != eOk)
            return result;
        AdoptReadElement(proxy.get());
    }
    FinishReadingNodes();
    return eOk;
}
