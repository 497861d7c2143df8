// The graph element: connections, names, visibility, base filing, audit and per-insertion values.
#include "database/FxCustBlockElement.h"

#include "rx/OdRxClass.h"

#include "FxCustBlockResBuf.h"
#include "database/FxCustBlockElementImpl.h"
#include "database/FxDbCustBlockGraph.h"
#include "database/FxDbCustBlockGraphImpl.h"

#include "CFxNumberFormatter.h"
#include "CFxTranslate.h"
#include "FxAssertReporter.h"

#include "db/OdDbAuditInfo.h"
#include "db/OdDbDwgFiler.h"
#include "db/OdDbDxfFiler.h"
#include "db/OdResBuf.h"
#include "ge/OdGeMatrix3d.h"
#include "ge/OdGeVector3d.h"

#include <typeinfo>

// Registered without a constructor: a plain element cannot be created from its class name, only
// its subclasses can.
OD_RX_NO_CONS_DEFINE_MEMBERS(CFxCustBlockElement, OdRxObject)

namespace
{
/// Reads an Int32 count and that many Int32 ids. The ids are appended one by one, so that a count
/// larger than the data runs into the end of the data instead of allocating for the count.
OdResult readDwgIdList(OdDbDwgFiler* filer, OdArray<int>& ids)
{
    // Cleared first, so the list holds only ids from this read.
    ids.clear();
    const OdInt32 count = filer->rdInt32();
    // A negative count is rejected; a count of zero gives an empty list.
    if (count < 0)
        return eInvalidData;
    for (OdInt32 i = 0; i < count; ++i)
        ids.append(filer->rdInt32());
    return eOk;
}

void writeDwgIdList(OdDbDwgFiler* filer, const OdArray<int>& ids)
{
    // The count comes first, as readDwgIdList expects it.
    filer->wrInt32(static_cast<OdInt32>(ids.size()));
    for (int id : ids)
        filer->wrInt32(id);
}

/// Reads the next item as an Int32 when it carries groupCode.
bool readDxfInt32(OdDbDxfFiler* filer, int groupCode, int& value)
{
    // The next item's group code is read first; on a mismatch the value is not read and the answer
    // is false.
    if (filer->nextItem() != groupCode)
        return false;
    value = filer->rdInt32();
    return true;
}

OdResult readDxfIdList(OdDbDxfFiler* filer, OdArray<int>& ids)
{
    ids.clear();
    int count = 0;
    // The count and every id share group code 90; e.g. ids {3,7} are read as 90:2, 90:3, 90:7.
    if (!readDxfInt32(filer, 90, count))
        return eBadDxfSequence;
    if (count < 0)
        return eInvalidData;
    for (int i = 0; i < count; ++i)
    {
        int id = 0;
        if (!readDxfInt32(filer, 90, id))
            return eBadDxfSequence;
        ids.append(id);
    }
    return eOk;
}

void writeDxfIdList(OdDbDxfFiler* filer, const OdArray<int>& ids)
{
    // Written in the same form that readDxfIdList reads: e.g. {3,7} becomes 90:2, 90:3, 90:7.
    filer->wrInt32(90, static_cast<OdInt32>(ids.size()));
    for (int id : ids)
        filer->wrInt32(90, id);
}

/// The base fields of an element whose filing leaves them out: a fresh element's.
void clearBaseFields(CFxCustBlockElementImpl* impl)
{
    // Id 0, visible, no name and no connections are the state a fresh element starts in.
    impl->m_elementId = 0;
    impl->m_bVisible = true;
    impl->StoreName(OdString());
    impl->m_inConnections.clear();
    impl->m_outConnections.clear();
}
} // namespace

CFxCustBlockElement::CFxCustBlockElement() : m_pImpl(new CFxCustBlockElementImpl) {}

// The element takes ownership of impl and deletes it in its destructor.
CFxCustBlockElement::CFxCustBlockElement(CFxCustBlockElementImpl* impl) : m_pImpl(impl) {}

CFxCustBlockElement::~CFxCustBlockElement()
{
    delete m_pImpl;
}

// ---- virtual interface ----------------------------------------------------------------------------

OdString CFxCustBlockElement::GetBaseName() const
{
    return CFxTranslate::TrOd("custblock_element", "Element");
}

bool CFxCustBlockElement::BeginEvaluate(CFxDbCustBlockGraphEvaluationContext*)
{
    // The evaluation steps succeed and do nothing unless a subclass overrides them.
    return true;
}

bool CFxCustBlockElement::Evaluate(CFxDbCustBlockGraphEvaluationContext*)
{
    return true;
}

bool CFxCustBlockElement::EndEvaluate(CFxDbCustBlockGraphEvaluationContext*)
{
    return true;
}

bool CFxCustBlockElement::Reset(CFxDbCustBlockGraphEvaluationContext*)
{
    return true;
}

bool CFxCustBlockElement::Transform(const OdGeMatrix3d&, bool)
{
    return true;
}

bool CFxCustBlockElement::StretchPoints(const OdArray<int>& indices, const OdGeVector3d& offset, bool flag)
{
    // An empty index list or a zero offset succeeds without calling Transform.
    if (indices.isEmpty() || offset.isZeroLength())
        return true;
    // Which indices were given does not matter: any non-empty list moves the whole element; e.g.
    // offset (1,2,0) becomes a translation by (1,2,0), with flag passed on as currentOnly.
    return Transform(OdGeMatrix3d::translation(offset), flag);
}

OdArray<OdGePoint3d> CFxCustBlockElement::GetStretchPoints()
{
    return OdArray<OdGePoint3d>();
}

void CFxCustBlockElement::ComposeInstanceForLoad() {}

void CFxCustBlockElement::DecomposeInstanceForSave() {}

bool CFxCustBlockElement::LoadInstance(OdResBufPtr& chain, CFxDbCustBlockGraphInstanceContext*)
{
    bool visible = true;
    // When no value can be read, the stored visibility is kept and the answer is false.
    if (!FxCustBlockResBuf::ReadBool(chain, visible))
        return false;
    m_pImpl->m_bVisible = visible;
    return true;
}

OdResBufPtr CFxCustBlockElement::SaveInstance(CFxDbCustBlockGraphInstanceContext*) const
{
    OdResBufPtr chain;
    // Visibility is the first value of the chain; subclasses append theirs after it, and
    // LoadInstance reads them back in the same order.
    FxCustBlockResBuf::AppendBool(chain, m_pImpl->m_bVisible);
    return chain;
}

bool CFxCustBlockElement::IsConnectionSuppressed(int) const
{
    return false;
}

bool CFxCustBlockElement::NeedEvaluate() const
{
    return false;
}

bool CFxCustBlockElement::IsValid() const
{
    // A plain element reports itself invalid; subclasses that can be valid override this.
    return false;
}

bool CFxCustBlockElement::IsUnique() const
{
    return false;
}

bool CFxCustBlockElement::IsVisible() const
{
    AssertReadEnabled();
    // An always-visible element reports visible whatever its stored flag holds.
    return IsAlwaysVisible() || m_pImpl->m_bVisible;
}

bool CFxCustBlockElement::IsAlwaysVisible() const
{
    return false;
}

const OdString& CFxCustBlockElement::GetName() const
{
    AssertReadEnabled();
    return m_pImpl->m_name;
}

void CFxCustBlockElement::SetName(const OdString& name)
{
    // An unchanged name returns before the write check, so it also works on an element opened only
    // for read.
    if (name == m_pImpl->m_name)
        return;
    AssertWriteEnabled();
    m_pImpl->StoreName(name);
}

void CFxCustBlockElement::ValidateAndUpdateName(const CFxDbCustBlockGraph* graph)
{
    // An empty name, or one already carried by another element, is replaced with a generated name.
    if (!ValidateName(GetName(), graph, this))
        SetName(GenerateName(graph));
}

bool CFxCustBlockElement::IsProxy() const
{
    return false;
}

CFxCustBlockElement::Priority CFxCustBlockElement::GetPriority() const
{
    return kPriorityNormal;
}

// ---- filing ---------------------------------------------------------------------------------------

OdResult CFxCustBlockElement::dwgInFields(OdDbDwgFiler* filer, CFxDbCustBlockGraph*)
{
    CFxCustBlockElementImpl* impl = m_pImpl;
    if (impl->BlockHeader())
    {
        // With BlockHeader set, the base fields are not in the data, so they take the values of a
        // fresh element.
        clearBaseFields(impl);
        return eOk;
    }
    impl->m_elementId = filer->rdInt32();
    impl->m_bVisible = filer->rdBool();
    impl->StoreName(filer->rdString());
    // The order is id, visibility, name, in-connections, out-connections; the out list is not read
    // when the in list fails.
    const OdResult inResult = readDwgIdList(filer, impl->m_inConnections);
    if (inResult != eOk)
        return inResult;
    return readDwgIdList(filer, impl->m_outConnections);
}

void CFxCustBlockElement::dwgOutFields(OdDbDwgFiler* filer, const CFxDbCustBlockGraph*) const
{
    const CFxCustBlockElementImpl* impl = m_pImpl;
    if (impl->BlockHeader())
        return;
    // Same order as dwgInFields; with BlockHeader set nothing is written, which matches the read.
    filer->wrInt32(impl->m_elementId);
    filer->wrBool(impl->m_bVisible);
    filer->wrString(impl->m_name);
    writeDwgIdList(filer, impl->m_inConnections);
    writeDwgIdList(filer, impl->m_outConnections);
}

OdResult CFxCustBlockElement::dxfInFields(OdDbDxfFiler* filer, CFxDbCustBlockGraph*)
{
    CFxCustBlockElementImpl* impl = m_pImpl;
    if (impl->BlockHeader())
    {
        clearBaseFields(impl);
        return eOk;
    }
    if (!readDxfInt32(filer, 90, impl->m_elementId))
        return eBadDxfSequence;
    // Visibility must come as group 290 and the name as group 100; any other code ends the read
    // with eBadDxfSequence.
    if (filer->nextItem() != 290)
        return eBadDxfSequence;
    impl->m_bVisible = filer->rdBool();
    if (filer->nextItem() != 100)
        return eBadDxfSequence;
    impl->StoreName(filer->rdString());
    const OdResult inResult = readDxfIdList(filer, impl->m_inConnections);
    if (inResult != eOk)
        return inResult;
    return readDxfIdList(filer, impl->m_outConnections);
}

void CFxCustBlockElement::dxfOutFields(OdDbDxfFiler* filer, const CFxDbCustBlockGraph*) const
{
    const CFxCustBlockElementImpl* impl = m_pImpl;
    if (impl->BlockHeader())
        return;
    filer->wrInt32(90, impl->m_elementId);
    filer->wrBool(290, impl->m_bVisible);
    filer->wrString(100, impl->m_name);
    writeDxfIdList(filer, impl->m_inConnections);
    writeDxfIdList(filer, impl->m_outConnections);
}

// ---- audit and removal ----------------------------------------------------------------------------

void CFxCustBlockElement::Audit(OdDbAuditInfo* auditInfo)
{
    const bool fix = auditInfo->fixErrors();
    if (fix && IsAlwaysVisible() && !m_pImpl->m_bVisible)
        m_pImpl->m_bVisible = true;
    // Without a graph the producers cannot be looked up, so the connections go unchecked.
    if (!m_pImpl->m_pGraph)
        return;

    const CFxDbCustBlockGraphImpl* graphImpl = CFxDbCustBlockGraphImpl::GetImpl(m_pImpl->m_pGraph);
    int errors = 0;
    int fixes = 0;
    // A copy is walked because RemoveConnection changes m_inConnections during the walk.
    const OdArray<int> inConnections = m_pImpl->m_inConnections;
    for (int id : inConnections)
    {
        const CFxCustBlockElement* producer = graphImpl->FindNode(id);
        // An in-connection holds only when its producer exists and lists this element back; e.g.
        // element 4 with in-connection 2 needs element 2 to list 4 among its out-connections.
        if (producer && producer->m_pImpl->m_outConnections.contains(m_pImpl->m_elementId))
            continue;
        ++errors;
        if (fix)
        {
            // Also takes this element's id from the producer's out-connections when it is there.
            RemoveConnection(id, true, false);
            ++fixes;
        }
    }
    if (errors)
        auditInfo->errorsFound(errors);
    if (fixes)
        auditInfo->errorsFixed(fixes);
}

void CFxCustBlockElement::Cleanup() {}

void CFxCustBlockElement::OnRemoved()
{
    CFxCustBlockElementImpl* impl = m_pImpl;
    const int ownId = impl->m_elementId;
    OdArray<int> neighbours = impl->m_inConnections;
    // An id that is both an in- and an out-connection appears twice and is notified twice.
    neighbours.append(impl->m_outConnections);
    for (int id : neighbours)
    {
        // Both sides are told: this element about each neighbour, and each neighbour found in the
        // graph about this element.
        OnElementRemoved(id);
        if (impl->m_pGraph)
        {
            if (CFxCustBlockElement* neighbour = CFxDbCustBlockGraphImpl::GetImpl(impl->m_pGraph)->FindNode(id))
                neighbour->OnElementRemoved(ownId);
        }
    }
    // Connections that no member held are taken apart too: left in place they would name an element
    // that is gone (in the neighbours) and unrelated elements of the next graph (in this element).
    const OdArray<int> inConnections = impl->m_inConnections;
    // Copies are walked because RemoveConnection changes the lists it reads.
    for (int id : inConnections)
        RemoveConnection(id, true, false);
    const OdArray<int> outConnections = impl->m_outConnections;
    for (int id : outConnections)
        RemoveConnection(id, false, true);
    impl->m_inConnections.clear();
    impl->m_outConnections.clear();
    impl->m_elementId = 0;
    // With the graph cleared, later AddConnection and RemoveConnection calls return at once, and
    // the read and write checks do nothing.
    impl->m_pGraph = nullptr;
}

// ---- connections ----------------------------------------------------------------------------------

int CFxCustBlockElement::GetElementId() const
{
    AssertReadEnabled();
    return m_pImpl->m_elementId;
}

void CFxCustBlockElement::AddConnection(int id, bool bIn, bool bOut)
{
    // A null id, a missing graph or an id that no element of the graph carries returns without a
    // change.
    if (IsNullId(id) || !m_pImpl->m_pGraph)
        return;
    CFxCustBlockElement* other = CFxDbCustBlockGraphImpl::GetImpl(m_pImpl->m_pGraph)->FindNode(id);
    if (!other)
        return;
    AssertWriteEnabled();
    // Each call is meant to set exactly one direction.
    FX_ASSERT(bIn != bOut);
    if (bIn)
    {
        // Both sides are updated: for element 3 adding in-connection 5, element 3 lists 5 as in
        // and element 5 lists 3 as out.
        m_pImpl->AddConnection(id, true);
        other->m_pImpl->AddConnection(m_pImpl->m_elementId, false);
    }
    if (bOut)
    {
        m_pImpl->AddConnection(id, false);
        other->m_pImpl->AddConnection(m_pImpl->m_elementId, true);
    }
}

void CFxCustBlockElement::RemoveConnection(int id, bool bIn, bool bOut)
{
    if (IsNullId(id) || !m_pImpl->m_pGraph)
        return;
    // Unlike AddConnection this goes on when no element carries the id, so a dangling id can still
    // be taken from this element's own list, which Audit needs.
    CFxCustBlockElement* other = CFxDbCustBlockGraphImpl::GetImpl(m_pImpl->m_pGraph)->FindNode(id);
    AssertWriteEnabled();
    FX_ASSERT(bIn != bOut);
    if (bIn)
    {
        m_pImpl->RemoveConnection(id, true);
        if (other)
            other->m_pImpl->RemoveConnection(m_pImpl->m_elementId, false);
    }
    if (bOut)
    {
        m_pImpl->RemoveConnection(id, false);
        if (other)
            other->m_pImpl->RemoveConnection(m_pImpl->m_elementId, true);
    }
}

bool CFxCustBlockElement::HasConnection(int id, bool bIn, bool bOut) const
{
    AssertReadEnabled();
    // True when the id is found in either of the requested directions.
    return (bIn && m_pImpl->HasConnection(id, true)) || (bOut && m_pImpl->HasConnection(id, false));
}

void CFxCustBlockElement::GetConnections(OdArray<int>& ids, bool bIn, bool bOut) const
{
    AssertReadEnabled();
    if (bIn)
        m_pImpl->GetConnections(ids, true);
    if (bOut)
        m_pImpl->GetConnections(ids, false);
}

CFxDbCustBlockGraphPtr CFxCustBlockElement::GetBlockGraph(OdDb::OpenMode) const
{
    // The open mode is ignored; the pointer wraps the graph the element is attached to, null when
    // it has none.
    return CFxDbCustBlockGraphPtr(m_pImpl->m_pGraph);
}

OdDbObjectId CFxCustBlockElement::GetBlockGraphId() const
{
    return m_pImpl->GetGraphId();
}

// ---- names ----------------------------------------------------------------------------------------

OdString CFxCustBlockElement::GenerateName(const CFxDbCustBlockGraph* graph) const
{
    // A null graph asserts and yields an empty name.
    if (!graph)
    {
        FX_ASSERT(0);
        return OdString();
    }
    const CFxDbCustBlockGraphNameIndex& names = CFxDbCustBlockGraphImpl::GetImpl(graph)->Names();
    const OdString baseName = GetBaseName();
    const CFxNumberFormatter& formatter = CFxNumberFormatter::Get(graph->database());
    // The default formatter writes plain decimal digits, which the index can search without
    // formatting every candidate.
    if (typeid(formatter) == typeid(CFxNumberFormatter))
        return baseName + formatter.FormatInteger(names.FirstFreePlainNumber(baseName));

    // Numbers are tried from 1 upwards; the first candidate that is not empty and that no element
    // carries is returned; e.g. with Alignment1 and Alignment2 taken, Alignment3.
    for (OdInt64 number = 1;; ++number)
    {
        const OdString candidate = baseName + formatter.FormatInteger(number);
        if (!candidate.isEmpty() && names.Count(candidate) == 0)
            return candidate;
    }
}

OdString CFxCustBlockElement::GenerateName(const OdDbObjectId& graphId) const
{
    const CFxDbCustBlockGraphPtr graph = CFxDbCustBlockGraph::cast(graphId.openObject(OdDb::kForRead));
    return GenerateName(graph.get());
}

bool CFxCustBlockElement::ValidateName(const OdString& name, const CFxDbCustBlockGraph* graph,
                                       CFxCustBlockElement* self)
{
    if (name.isEmpty())
        return false;
    // Without a graph any non-empty name is accepted.
    if (!graph)
        return true;
    const std::size_t carriers = CFxDbCustBlockGraphImpl::GetImpl(graph)->Names().Count(name);
    const CFxCustBlockElementImpl* selfImpl = self ? GetImplBase(self) : nullptr;
    const bool selfCarries = selfImpl && selfImpl->m_pGraph == graph && selfImpl->m_name == name;
    // The element being named may carry the name itself: one carrier is allowed only when self is
    // in that graph with that name; e.g. a name held by self and one other gives 2 carriers and
    // fails.
    return carriers <= (selfCarries ? 1u : 0u);
}

bool CFxCustBlockElement::ValidateName(const OdString& name, const OdDbObjectId& graphId, CFxCustBlockElement* self)
{
    const CFxDbCustBlockGraphPtr graph = CFxDbCustBlockGraph::cast(graphId.openObject(OdDb::kForWrite));
    return ValidateName(name, graph.get(), self);
}

void CFxCustBlockElement::ValidateAndUpdateName(const OdDbObjectId& graphId)
{
    const CFxDbCustBlockGraphPtr graph = CFxDbCustBlockGraph::cast(graphId.openObject(OdDb::kForWrite));
    ValidateAndUpdateName(graph.get());
}

void CFxCustBlockElement::SetVisible(bool visible)
{
    const bool alwaysVisible = IsAlwaysVisible();
    const bool wanted = alwaysVisible || visible;
    const bool current = alwaysVisible || m_pImpl->m_bVisible;
    // Effective visibility is compared: for an always-visible element SetVisible(false) returns
    // here without a write check, and the stored flag is not changed.
    if (wanted == current)
        return;
    AssertWriteEnabled();
    m_pImpl->m_bVisible = visible;
}

// ---- graph bookkeeping ----------------------------------------------------------------------------

void CFxCustBlockElement::SetElementId(int id)
{
    // Graph bookkeeping writes the fields directly, without read or write checks.
    m_pImpl->m_elementId = id;
}

void CFxCustBlockElement::SetGraph(CFxDbCustBlockGraphPtr graph)
{
    m_pImpl->m_pGraph = graph.get();
}

void CFxCustBlockElement::SetProxyElement(CFxCustBlockElementPtr proxy)
{
    m_pImpl->m_pProxy = proxy;
}

CFxCustBlockElementPtr CFxCustBlockElement::GetProxyElement() const
{
    return m_pImpl->m_pProxy;
}

void CFxCustBlockElement::OnElementRemoved(int id)
{
    m_pImpl->OnConnectionRemoved(id);
}

void CFxCustBlockElement::AssertReadEnabled() const
{
    // An element outside any graph has no read check.
    if (m_pImpl->m_pGraph)
        m_pImpl->m_pGraph->AssertNodeReadEnabled(this);
}

void CFxCustBlockElement::AssertWriteEnabled()
{
    if (m_pImpl->m_pGraph)
        m_pImpl->m_pGraph->AssertNodeWriteEnabled(this);
}
