// The block graph object: registration, elements and their ids, change records and reactors,
// version upgrade, insertion-point cycling and parameter order.
#include "database/FxDbCustBlockGraph.h"

#include "database/FxCustBlockGraphReactor.h"
#include "database/FxCustBlockGrip.h"
#include "database/FxCustBlockParameter.h"
#include "database/FxCustBlockProxyElement.h"
#include "database/FxCustBlockSettingsElement.h"
#include "database/FxCustBlockElementImpl.h"
#include "database/FxDbCustBlockGraphImpl.h"

#include "FxAssertReporter.h"

#include "ge/OdGeContext.h"
#include "rx/OdRxClass.h"

#include <QUuid>

#include <algorithm>
#include <climits>

// ---- run-time class -------------------------------------------------------------------------------
// Registered under "FxDbCustBlockGraph", not under the C++ class name, so the members are spelled out.

OdRxClass* CFxDbCustBlockGraph::g_pDesc_ = nullptr;

OdRxClass* CFxDbCustBlockGraph::desc()
{
    return g_pDesc_;
}

// Returns an empty pointer for a null object or before rxInit. Otherwise queryX yields null for
// objects not of this kind.
CFxDbCustBlockGraphPtr CFxDbCustBlockGraph::cast(const OdRxObject* pObj)
{
    if (!pObj || !g_pDesc_)
        return CFxDbCustBlockGraphPtr();
    return CFxDbCustBlockGraphPtr(static_cast<CFxDbCustBlockGraph*>(pObj->queryX(g_pDesc_)));
}

CFxDbCustBlockGraphPtr CFxDbCustBlockGraph::createObject()
{
    // Builds through the registered pseudo-constructor. detach hands over its reference and
    // kOdRxObjAttach adopts it, so the count is not raised twice.
    return CFxDbCustBlockGraphPtr(static_cast<CFxDbCustBlockGraph*>(odrxCreateObjectOfKind(g_pDesc_).detach()),
                                  kOdRxObjAttach);
}

void CFxDbCustBlockGraph::rxInit()
{
    rxInit(nullptr);
}

void CFxDbCustBlockGraph::rxInit(AppNameChangeFuncPtr appNameChangeFunc)
{
    // The new object is attached, so the returned smart pointer holds its only reference.
    const OdPseudoConstructorType construct = []() -> OdRxObjectPtr {
        return OdRxObjectPtr(new CFxDbCustBlockGraph, kOdRxObjAttach);
    };
    // Derives from OdDbObject, and the proxy flags let proxies of this class be erased and cloned
    // without a warning.
    g_pDesc_ = newOdRxClass(L"FxDbCustBlockGraph", OdDbObject::desc(), construct, 25, 55,
                            OdDbProxyFlags::kEraseAllowed | OdDbProxyFlags::kCloningAllowed |
                                OdDbProxyFlags::kDisableProxyWarning,
                            L"FX_BLOCK_GRAPH", L"FXDBCB Classes", appNameChangeFunc, 128);
}

void CFxDbCustBlockGraph::rxUninit()
{
    // Unregistering twice throws. Clearing the descriptor makes cast and desc yield null again.
    if (!g_pDesc_)
        throw OdError(eNotRegistered);
    deleteOdRxClass(g_pDesc_);
    g_pDesc_ = nullptr;
}

OdRxClass* CFxDbCustBlockGraph::isA() const
{
    return g_pDesc_;
}

OdRxObject* CFxDbCustBlockGraph::queryX(const OdRxClass* protocolClass) const
{
    // Answers for this class first and only then asks OdDbObject.
    if (OdRxObject* answer = odrxQueryXOwnClass(this, g_pDesc_, protocolClass))
        return answer;
    return OdDbObject::queryX(protocolClass);
}

// ---- data -----------------------------------------------------------------------------------------

CFxDbCustBlockGraphImpl::CFxDbCustBlockGraphImpl()
    : m_majorVersion(CFxDbCustBlockGraph::kCurrentMajorVersion),
      m_minorVersion(CFxDbCustBlockGraph::kCurrentMinorVersion), m_guid(NewGuid())
{
}

CFxDbCustBlockGraphImpl::~CFxDbCustBlockGraphImpl() = default;

CFxDbCustBlockGraphImpl* CFxDbCustBlockGraphImpl::GetImpl(CFxDbCustBlockGraph* graph)
{
    return graph->impl();
}

const CFxDbCustBlockGraphImpl* CFxDbCustBlockGraphImpl::GetImpl(const CFxDbCustBlockGraph* graph)
{
    return graph->impl();
}

// The name index is rebuilt lazily from every element's name whenever it is not marked built.
// Elements without an impl add nothing.
const CFxDbCustBlockGraphNameIndex& CFxDbCustBlockGraphImpl::Names() const
{
    if (!m_names.IsBuilt())
    {
        m_names.Clear();
        for (const auto& node : m_nodes)
        {
            if (const CFxCustBlockElementImpl* element = CFxCustBlockElementImpl::GetImpl(node.second.get()))
                m_names.Add(element->m_name);
        }
    }
    return m_names;
}

OdString CFxDbCustBlockGraphImpl::NewGuid()
{
    // Each new graph gets a fresh random UUID as its identity.
    return OdString(QUuid::createUuid().toString().toStdWString());
}

namespace
{
/// The id after candidate: ids are positive, so the count starts again at 1 past the largest.
int nextElementId(int candidate)
{
    // With candidate 5 this gives 6. With 0 or INT_MAX it gives 1, so the count wraps instead of
    // overflowing.
    return (candidate <= 0 || candidate == INT_MAX) ? 1 : candidate + 1;
}

/// Whether object's class is the registered class of that name or derives from it (false while no
/// class of that name is registered).
bool isKindOfRegisteredClass(const OdRxObject* object, const OdRxClass* registeredClass)
{
    return registeredClass && object->isKindOf(registeredClass);
}
} // namespace

// The impl is handed to OdDbObject, which keeps it in m_pImpl; impl() casts it back.
CFxDbCustBlockGraph::CFxDbCustBlockGraph() : OdDbObject(new CFxDbCustBlockGraphImpl) {}

CFxDbCustBlockGraph::~CFxDbCustBlockGraph()
{
    // Elements keep a plain pointer to their graph; those that outlive it become free.
    for (const auto& node : impl()->m_nodes)
        CFxCustBlockElementImpl::GetImpl(node.second.get())->m_pGraph = nullptr;
}

CFxDbCustBlockGraphImpl* CFxDbCustBlockGraph::impl() const
{
    return static_cast<CFxDbCustBlockGraphImpl*>(m_pImpl);
}

// ---- elements -------------------------------------------------------------------------------------

bool CFxDbCustBlockGraph::AppendNode(CFxCustBlockElementPtr element)
{
    // A null element is refused, and an element already in this graph is accepted unchanged. One
    // owned by another graph is first removed there, opening that graph for write (erased ones
    // too) when it is database-resident. If that open fails, the raw pointer is used.
    if (element.isNull())
        return false;
    assertWriteEnabled(true, true);
    CFxCustBlockElementImpl* elementImpl = CFxCustBlockElementImpl::GetImpl(element.get());
    if (elementImpl->m_pGraph == this)
        return true;
    if (CFxDbCustBlockGraph* previousGraph = elementImpl->m_pGraph)
    {
        const int previousId = elementImpl->m_elementId;
        const CFxDbCustBlockGraphPtr opened =
            previousGraph->isDBRO() ? cast(previousGraph->objectId().openObject(OdDb::kForWrite, true))
                                    : CFxDbCustBlockGraphPtr(previousGraph);
        (opened.isNull() ? previousGraph : opened.get())->RemoveNode(previousId);
    }
    // The name is settled against this graph before insertion, so the name index receives the
    // final name.
    element->ValidateAndUpdateName(this);
    const int id = InsertNode(element.get());
    RecordChange(kChangeAppended, id);
    return true;
}

// Ids continue after the last one issued and skip ids in use: last 7 with 8 taken gives 9. Storing
// m_lastElementId keeps a just-removed id from being handed out again at once.
int CFxDbCustBlockGraph::InsertNode(CFxCustBlockElement* element)
{
    CFxDbCustBlockGraphImpl* data = impl();
    int id = nextElementId(data->m_lastElementId);
    while (data->FindNode(id))
        id = nextElementId(id);
    data->m_lastElementId = id;
    CFxCustBlockElementImpl* elementImpl = CFxCustBlockElementImpl::GetImpl(element);
    elementImpl->m_elementId = id;
    elementImpl->m_pGraph = this;
    data->m_nodes[id] = element;
    data->m_names.Add(elementImpl->m_name);
    return id;
}

// The read check comes first, so an unknown id returns false without opening for write. OnRemoved
// runs while the element is still in the graph. The local pointer keeps the element alive through
// the erase.
bool CFxDbCustBlockGraph::RemoveNode(int id)
{
    assertReadEnabled();
    const CFxCustBlockElementPtr element = impl()->FindNode(id);
    if (element.isNull())
        return false;
    assertWriteEnabled(true, true);
    element->OnRemoved();
    impl()->m_nodes.erase(id);
    impl()->m_names.Remove(CFxCustBlockElementImpl::GetImpl(element.get())->m_name);
    RecordChange(kChangeRemoved, id);
    return true;
}

CFxCustBlockElementPtr CFxDbCustBlockGraph::GetNode(int id) const
{
    assertReadEnabled();
    // Null ids give an empty pointer quietly. An unknown non-null id asserts, then also yields an
    // empty pointer.
    if (CFxCustBlockElement::IsNullId(id))
        return CFxCustBlockElementPtr();
    CFxCustBlockElement* element = impl()->FindNode(id);
    if (!element)
        FX_ASSERT(0);
    return CFxCustBlockElementPtr(element);
}

bool CFxDbCustBlockGraph::HasNode(int id) const
{
    assertReadEnabled();
    return impl()->FindNode(id) != nullptr;
}

OdArray<int> CFxDbCustBlockGraph::GetAllNodeIds() const
{
    assertReadEnabled();
    OdArray<int> ids;
    ids.reserve(static_cast<unsigned int>(impl()->m_nodes.size()));
    for (const auto& node : impl()->m_nodes)
        ids.append(node.first);
    return ids;
}

// Refuses a null class, and any class of which an existing element (of it or a derived class)
// reports itself unique.
bool CFxDbCustBlockGraph::CanNodeBeAdded(OdRxClass* elementClass) const
{
    if (!elementClass)
        return false;
    assertReadEnabled();
    for (const auto& node : impl()->m_nodes)
    {
        if (node.second->isKindOf(elementClass) && node.second->IsUnique())
            return false;
    }
    return true;
}

// Only parameters and proxy elements count. A graph holding only elements of other kinds, such as
// the settings element, is reported empty.
bool CFxDbCustBlockGraph::IsEmpty() const
{
    assertReadEnabled();
    for (const auto& node : impl()->m_nodes)
    {
        if (isKindOfRegisteredClass(node.second.get(), CFxCustBlockParameter::desc()) ||
            isKindOfRegisteredClass(node.second.get(), CFxCustBlockProxyElement::desc()))
            return false;
    }
    return true;
}

// Forwards to every element without opening the graph for write.
void CFxDbCustBlockGraph::Cleanup()
{
    for (const auto& node : impl()->m_nodes)
        node.second->Cleanup();
}

// Records wait in m_pendingChanges until subClose delivers them to the reactors.
void CFxDbCustBlockGraph::RecordChange(int kind, int elementId)
{
    impl()->m_pendingChanges.push_back({kind, elementId});
}

void CFxDbCustBlockGraph::AssertNodeReadEnabled(const CFxCustBlockElement*) const
{
    assertReadEnabled();
}

// Each write access to an element adds a modified record, so an element touched twice is reported
// twice.
void CFxDbCustBlockGraph::AssertNodeWriteEnabled(const CFxCustBlockElement* element)
{
    assertWriteEnabled(true, true);
    RecordChange(kChangeModified, CFxCustBlockElementImpl::GetImpl(element)->m_elementId);
}

// ---- graph data -----------------------------------------------------------------------------------

OdDbObjectId CFxDbCustBlockGraph::GetBlockDefinitionId() const
{
    assertReadEnabled();
    return impl()->m_blockDefinitionId;
}

void CFxDbCustBlockGraph::SetBlockDefinitionId(const OdDbObjectId& blockId)
{
    assertWriteEnabled(true, true);
    impl()->m_blockDefinitionId = blockId;
}

int CFxDbCustBlockGraph::GetCurrentVisibilityParameter() const
{
    assertReadEnabled();
    return impl()->m_currentVisibilityParameter;
}

// Setting a visibility parameter ensures the graph has a settings element.
void CFxDbCustBlockGraph::SetCurrentVisibilityParameter(int parameterId)
{
    assertWriteEnabled(true, true);
    impl()->m_currentVisibilityParameter = parameterId;
    EnsureSettingsElement();
}

int CFxDbCustBlockGraph::GetMajorVersion() const
{
    assertReadEnabled();
    return impl()->m_majorVersion;
}

int CFxDbCustBlockGraph::GetMinorVersion() const
{
    assertReadEnabled();
    return impl()->m_minorVersion;
}

OdString CFxDbCustBlockGraph::GetGuid() const
{
    assertReadEnabled();
    return impl()->m_guid;
}

// Appends a settings element only when none exists; AppendNode records it as appended.
void CFxDbCustBlockGraph::EnsureSettingsElement()
{
    for (const auto& node : impl()->m_nodes)
    {
        if (!CFxCustBlockSettingsElement::cast(node.second.get()).isNull())
            return;
    }
    AppendNode(OdRxObjectImpl<CFxCustBlockSettingsElement>::createObject());
}

// ---- closing and version upgrade ------------------------------------------------------------------

void CFxDbCustBlockGraph::subClose()
{
    // The base close runs first. A graph that is neither erased nor modified has nothing to
    // deliver.
    OdDbObject::subClose();
    const bool erased = isErased();
    if (!erased && !isModified())
        return;
    CFxDbCustBlockGraphImpl* data = impl();

    // Only transient reactors that are graph reactors are notified.
    std::vector<CFxCustBlockGraphReactorPtr> reactors;
    for (const OdDbObjectReactorPtr& reactor : getTransientReactors())
    {
        if (CFxCustBlockGraphReactorPtr graphReactor = CFxCustBlockGraphReactor::cast(reactor.get()))
            reactors.push_back(graphReactor);
    }

    // Handlers may open the graph again and change it: the records are taken out first.
    std::vector<CFxDbCustBlockGraphImpl::ChangeRecord> changes;
    changes.swap(data->m_pendingChanges);
    // For each record in turn, every reactor hears of it.
    if (isModified())
    {
        for (const CFxDbCustBlockGraphImpl::ChangeRecord& change : changes)
        {
            const CFxCustBlockElementPtr element = data->FindNode(change.elementId);
            // Appended or modified records of elements no longer present are dropped. Removed
            // records are sent by id, since the element is gone.
            if (change.kind != kChangeRemoved && element.isNull())
                continue;
            for (const CFxCustBlockGraphReactorPtr& reactor : reactors)
            {
                switch (change.kind)
                {
                case kChangeAppended:
                    reactor->OnElementAppended(this, element.get());
                    break;
                case kChangeModified:
                    reactor->OnElementModified(this, element.get());
                    break;
                case kChangeRemoved:
                    reactor->OnElementRemoved(this, change.elementId);
                    break;
                default:
                    FX_ASSERT(0);
                    break;
                }
            }
        }
        // Each changed id is re-checked against the explicit cycling list. No list means the order
        // is derived from the grips, so nothing needs keeping.
        if (!data->m_cyclingList.isEmpty())
        {
            for (const CFxDbCustBlockGraphImpl::ChangeRecord& change : changes)
                KeepCyclingListInStep(change.elementId);
        }
    }
    // An erased graph tells every reactor that each remaining element was removed.
    if (erased)
    {
        for (const CFxCustBlockGraphReactorPtr& reactor : reactors)
        {
            for (const auto& node : data->m_nodes)
                reactor->OnElementRemoved(this, node.first);
        }
    }
    // The version upgrade runs only after a close that delivered changes on a graph that is not
    // erased.
    if (!changes.empty() && !erased)
    {
        UpdateToCurrentVersion();
        // Change records live only while the graph is open for write; the upgrade is no user's change.
        data->m_pendingChanges.clear();
    }
}

// A grip not yet listed is appended at the end. An id that is no grip, including a removed one
// (FindNode finds nothing), loses every occurrence.
void CFxDbCustBlockGraph::KeepCyclingListInStep(int elementId)
{
    OdArray<int>& cyclingList = impl()->m_cyclingList;
    const bool isGrip = !CFxCustBlockGrip::cast(impl()->FindNode(elementId)).isNull();
    if (isGrip && !cyclingList.contains(elementId))
        cyclingList.append(elementId);
    else if (!isGrip)
    {
        // remove reports whether it found an occurrence; looping clears duplicates.
        while (cyclingList.remove(elementId))
        {
        }
    }
}

// Does nothing at the current version. Otherwise it ensures a settings element when an explicit
// cycling list exists and IsCyclingListInGraph holds, stamps the current version and drops every
// element's proxy.
void CFxDbCustBlockGraph::UpdateToCurrentVersion()
{
    CFxDbCustBlockGraphImpl* data = impl();
    if (data->IsVersion(kCurrentMajorVersion, kCurrentMinorVersion))
        return;
    if (!data->m_cyclingList.isEmpty() && data->IsCyclingListInGraph())
        EnsureSettingsElement();
    data->m_majorVersion = kCurrentMajorVersion;
    data->m_minorVersion = kCurrentMinorVersion;
    for (const auto& node : data->m_nodes)
        CFxCustBlockElementImpl::GetImpl(node.second.get())->m_pProxy = nullptr;
}

// ---- insertion-point cycling ----------------------------------------------------------------------

OdArray<int> CFxDbCustBlockGraph::GetCyclingOrder(bool enabledOnly) const
{
    assertReadEnabled();
    const CFxDbCustBlockGraphImpl* data = impl();
    OdArray<int> order;
    if (!data->m_cyclingList.isEmpty())
        order = data->m_cyclingList;
    else
    {
        for (const auto& node : data->m_nodes)
        {
            if (!CFxCustBlockGrip::cast(node.second.get()).isNull())
                order.append(node.first);
        }
    }
    if (!enabledOnly)
        return order;
    OdArray<int> enabled;
    for (int id : order)
    {
        const CFxCustBlockGripPtr grip = CFxCustBlockGrip::cast(data->FindNode(id));
        if (!grip.isNull() && grip->IsInsertionPointCyclingEnabled())
            enabled.append(id);
    }
    return enabled;
}

void CFxDbCustBlockGraph::MoveCyclingOrder(unsigned int from, unsigned int to)
{
    // Indexes beyond the end are clamped. Example: [a,b,c] moving 2 to 0 gives [c,a,b].
    OdArray<int> order = GetCyclingOrder(false);
    from = std::min(from, order.size());
    to = std::min(to, order.size());
    if (from != to)
    {
        const int moved = order.at(from);
        order.removeAt(from);
        // After the removal the list is one shorter: a move to the end lands at its new end.
        order.insertAt(std::min(to, order.size()), moved);
    }
    // The list is stored even when from equals to, so a derived order becomes explicit.
    assertWriteEnabled(true, true);
    EnsureSettingsElement();
    impl()->m_cyclingList = order;
}

// The first point is always the origin with id 0. Enabled grips follow in cycling order, and grips
// at an alignment grip's position collapse into one point under that alignment grip's id. Example:
// g1 at P, alignment a2 at P, g3 at Q gives [origin, P, Q] with ids [0, a2, g3].
OdArray<OdGePoint3d> CFxDbCustBlockGraph::GetCyclingPoints(OdArray<int>* ids) const
{
    if (ids)
        ids->clear();
    OdArray<OdGePoint3d> points;
    points.append(OdGePoint3d::kOrigin);
    if (ids)
        ids->append(0);

    const OdArray<int> order = GetCyclingOrder(true);
    // The lookup may yield null; then no grip counts as an alignment grip and nothing is merged.
    const OdRxClass* alignmentGripClass = odrxGetClass(L"CFxCustBlockAlignmentGrip");
    struct AlignmentPlace
    {
        OdGePoint3d position;
        int id;
        bool listed;
    };
    std::vector<AlignmentPlace> alignmentPlaces;
    std::vector<CFxCustBlockGripPtr> grips;
    for (int id : order)
    {
        CFxCustBlockGripPtr grip = CFxCustBlockGrip::cast(impl()->FindNode(id));
        grips.push_back(grip);
        if (!isKindOfRegisteredClass(grip.get(), alignmentGripClass))
            continue;
        const OdGePoint3d& position = grip->GetUpdatedPosition();
        const bool known = std::any_of(alignmentPlaces.begin(), alignmentPlaces.end(),
                                       [&](const AlignmentPlace& place) { return place.position.isEqualTo(position); });
        // Of several alignment grips at one position, the first in cycling order names the place.
        if (!known)
            alignmentPlaces.push_back({position, id, false});
    }
    for (std::size_t i = 0; i < grips.size(); ++i)
    {
        const OdGePoint3d& position = grips[i]->GetUpdatedPosition();
        const auto place = std::find_if(alignmentPlaces.begin(), alignmentPlaces.end(),
                                        [&](const AlignmentPlace& p) { return p.position.isEqualTo(position); });
        if (place == alignmentPlaces.end())
        {
            points.append(position);
            if (ids)
                ids->append(order[static_cast<unsigned int>(i)]);
        }
        else if (!place->listed)
        {
            place->listed = true;
            points.append(place->position);
            if (ids)
                ids->append(place->id);
        }
    }
    return points;
}

// ---- parameter order ------------------------------------------------------------------------------

void CFxDbCustBlockGraph::SyncParametersOrder(int parameterId)
{
    // Collects parameters that support ordering and leaves things alone when all orders are 0. The
    // given parameter is taken out, and the rest are stable-sorted with visibility parameters
    // first among equal orders. It is then reinserted at its order, and all are renumbered from 1.
    // Example: A1, B2, C3 with C moved to 1 gives C1, A2, B3.
    std::vector<CFxCustBlockParameterPtr> parameters;
    bool anyOrder = false;
    for (const auto& node : impl()->m_nodes)
    {
        CFxCustBlockParameterPtr parameter = CFxCustBlockParameter::cast(node.second.get());
        if (parameter.isNull() || !parameter->IsOrderSupported())
            continue;
        anyOrder = anyOrder || parameter->GetOrder() != 0;
        parameters.push_back(parameter);
    }
    if (!anyOrder)
        return;

    const auto given = std::find_if(parameters.begin(), parameters.end(), [&](const CFxCustBlockParameterPtr& p) {
        return CFxCustBlockElementImpl::GetImpl(p.get())->m_elementId == parameterId;
    });
    CFxCustBlockParameterPtr moved;
    if (given != parameters.end())
    {
        moved = *given;
        parameters.erase(given);
    }

    const OdRxClass* visibilityClass = odrxGetClass(L"CFxCustBlockVisibilityParameter");
    std::stable_sort(parameters.begin(), parameters.end(),
                     [&](const CFxCustBlockParameterPtr& a, const CFxCustBlockParameterPtr& b) {
                         const int orderA = a->GetOrder();
                         const int orderB = b->GetOrder();
                         if (orderA != orderB)
                             return orderA < orderB;
                         return isKindOfRegisteredClass(a.get(), visibilityClass) &&
                                !isKindOfRegisteredClass(b.get(), visibilityClass);
                     });
    if (!moved.isNull())
    {
        // Positions count from 1; the last place (after every other parameter) is a valid one.
        const std::size_t wanted = static_cast<std::size_t>(std::max(moved->GetOrder(), 1));
        // An order of 0 or less goes first, and one past the end goes last: with two others, order
        // 9 becomes place 3.
        const std::size_t position = std::min(wanted, parameters.size() + 1);
        parameters.insert(parameters.begin() + static_cast<std::ptrdiff_t>(position - 1), moved);
    }
    int order = 1;
    for (const CFxCustBlockParameterPtr& parameter : parameters)
        parameter->SetOrder(order++);
}

// Copies the saved order map onto the parameters from version 2.0 on. Ids that are not parameters
// are ignored.
void CFxDbCustBlockGraph::ComposeOnLoad()
{
    const CFxDbCustBlockGraphImpl* data = impl();
    if (!data->IsVersionAtLeast(2, 0))
        return;
    for (const auto& entry : data->m_parameterOrder)
    {
        const CFxCustBlockParameterPtr parameter = CFxCustBlockParameter::cast(data->FindNode(entry.first));
        if (!parameter.isNull())
            parameter->SetOrder(entry.second);
    }
}

// Although const, it rewrites m_parameterOrder. It is cleared first, so versions before 2.0 save
// no orders, and only parameters with a non-zero order are stored.
void CFxDbCustBlockGraph::DecomposeOnSave() const
{
    const CFxDbCustBlockGraphImpl* data = impl();
    data->m_parameterOrder.clear();
    if (!data->IsVersionAtLeast(2, 0))
        return;
    for (const auto& node : data->m_nodes)
    {
        const CFxCustBlockParameterPtr parameter = CFxCustBlockParameter::cast(node.second.get());
        if (!parameter.isNull() && parameter->GetOrder() != 0)
            data->m_parameterOrder[node.first] = parameter->GetOrder();
    }
}
