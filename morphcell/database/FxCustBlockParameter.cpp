// Parameter base: points and their grips, values and definition values, evaluation, transforms,
// naming of value descriptions, filing and per-insertion values.
#include "database/FxCustBlockParameter.h"

#include "FxCustBlockResBuf.h"
#include "database/FxCustBlockAction.h"
#include "database/FxCustBlockGrip.h"
#include "database/FxCustBlockParameterImpl.h"
#include "database/FxCustBlockParameterValueInfo.h"
#include "database/FxCustBlockParameterValueInfoImpl.h"
#include "database/FxDbCustBlockGraph.h"
#include "database/FxDbCustBlockGraphEvaluationContext.h"
#include "database/FxDbCustBlockGraphImpl.h"

#include "db/OdDbDwgFiler.h"
#include "db/OdResBuf.h"
#include "ge/OdGeMatrix3d.h"
#include "rx/OdRxClass.h"

#include <algorithm>
#include <unordered_map>

// Runtime class registration without a creator, so the base parameter cannot be instantiated
// through the class registry.
OD_RX_NO_CONS_DEFINE_MEMBERS(CFxCustBlockParameter, CFxCustBlockElement)

namespace
{
/// The element with that id in the graph of data, or null (no assertion for unknown ids: a dangling
/// connection is the audit's business).
CFxCustBlockElement* findElement(const CFxCustBlockElementImpl* data, int id)
{
    // A null id or an element without a graph gives null without any lookup.
    if (CFxCustBlockElement::IsNullId(id) || !data->m_pGraph)
        return nullptr;
    return CFxDbCustBlockGraphImpl::GetImpl(data->m_pGraph)->FindNode(id);
}

CFxCustBlockGrip* findGrip(const CFxCustBlockElementImpl* data, int id)
{
    CFxCustBlockElement* element = findElement(data, id);
    // An element that is not a grip also gives null.
    return element ? CFxCustBlockGrip::cast(element).get() : nullptr;
}

/// Whether the graph (the current format when there is none) is of format major.minor or later.
bool isVersionAtLeast(const CFxDbCustBlockGraph* graph, int major, int minor)
{
    // A missing graph passes every at-least test.
    return !graph || CFxDbCustBlockGraphImpl::GetImpl(graph)->IsVersionAtLeast(major, minor);
}

bool isVersion(const CFxDbCustBlockGraph* graph, int major, int minor)
{
    // Without a graph the exact test compares against the current format constants.
    if (!graph)
        return major == CFxDbCustBlockGraph::kCurrentMajorVersion && minor == CFxDbCustBlockGraph::kCurrentMinorVersion;
    return CFxDbCustBlockGraphImpl::GetImpl(graph)->IsVersion(major, minor);
}

/// Puts the updated positions back when it goes out of scope, however the scope is left.
class UpdatedPositionsKeeper
{
public:
    // Snapshots every updated position when the keeper is made.
    explicit UpdatedPositionsKeeper(std::vector<CFxCustBlockParameterImpl::PointRecord>& points) : m_points(points)
    {
        m_saved.reserve(points.size());
        for (const auto& point : points)
            m_saved.push_back(point.updated);
    }
    ~UpdatedPositionsKeeper()
    {
        // Restores by index, bounded by both sizes in case the vector changed size meanwhile.
        for (std::size_t i = 0; i < m_points.size() && i < m_saved.size(); ++i)
            m_points[i].updated = m_saved[i];
    }
    // Not copyable: a copy would restore the positions a second time.
    UpdatedPositionsKeeper(const UpdatedPositionsKeeper&) = delete;
    UpdatedPositionsKeeper& operator=(const UpdatedPositionsKeeper&) = delete;

private:
    std::vector<CFxCustBlockParameterImpl::PointRecord>& m_points;
    std::vector<OdGePoint3d> m_saved;
};
} // namespace

// ---- data -----------------------------------------------------------------------------------------

CFxCustBlockParameterImpl::CFxCustBlockParameterImpl(unsigned int pointCount) : m_points(pointCount) {}

// Copies the point records and flags as they are, then deep-copies the value descriptions below.
CFxCustBlockParameterImpl::CFxCustBlockParameterImpl(const CFxCustBlockParameterImpl& other)
    : CFxCustBlockElementImpl(other), m_points(other.m_points), m_bChain(other.m_bChain),
      m_bPropertyVisible(other.m_bPropertyVisible), m_order(other.m_order),
      m_activityIconPosition(other.m_activityIconPosition)
{
    // Parents are made before their children, so each parent's copy exists when its child is copied.
    std::unordered_map<const CFxCustBlockParameterValueInfo*, CFxCustBlockParameterValueInfo*> copies;
    for (const auto& info : other.m_valueInfos)
    {
        const CFxCustBlockParameterValueInfo* parent = info->GetParent();
        auto copy = std::make_unique<CFxCustBlockParameterValueInfo>(*info);
        // Only a parent already copied is relinked; otherwise the copy keeps whatever parent the
        // info's copy constructor gave it.
        if (parent && copies.count(parent))
        {
            CFxCustBlockParameterValueInfo* parentCopy = copies[parent];
            CFxCustBlockParameterValueInfoImpl::GetImpl(copy.get())->m_pParent = parentCopy;
            parentCopy->GetChildrenForModify().push_back(copy.get());
        }
        // Records original to copy, so later children in the list can find their parent's copy.
        copies[info.get()] = copy.get();
        m_valueInfos.push_back(std::move(copy));
    }
}

CFxCustBlockParameterImpl::~CFxCustBlockParameterImpl() = default;

void CFxCustBlockParameterImpl::OnConnectionRemoved(int id)
{
    // Each point's grip link is handed to RemoveValueFrom with the removed id.
    for (PointRecord& point : m_points)
        RemoveValueFrom(id, point.grip);
}

unsigned int CFxCustBlockParameterImpl::GetValueInfoCount() const
{
    return static_cast<unsigned int>(m_valueInfos.size());
}

CFxCustBlockParameterValueInfo* CFxCustBlockParameterImpl::GetValueInfo(unsigned int index) const
{
    // An out-of-range index gives null.
    return index < m_valueInfos.size() ? m_valueInfos[index].get() : nullptr;
}

void CFxCustBlockParameterImpl::ResetPointPositions()
{
    // Both current and updated go back to the definition.
    for (PointRecord& point : m_points)
        point.current = point.updated = point.defined;
}

CFxCustBlockParameterValueInfo* CFxCustBlockParameterImpl::CreateValueInfo(
    CFxCustBlockParameterValueInfo::ValueType type, CFxCustBlockParameterValueInfo* parent)
{
    // Appended, so a description's index is its creation order, which value indexes rely on (the
    // linear parameter's Distance is index 0).
    m_valueInfos.push_back(std::make_unique<CFxCustBlockParameterValueInfo>(type, parent));
    return m_valueInfos.back().get();
}

// ---- parameter ------------------------------------------------------------------------------------

CFxCustBlockParameter::CFxCustBlockParameter(CFxCustBlockParameterImpl* impl) : CFxCustBlockElement(impl) {}

CFxCustBlockParameterImpl* CFxCustBlockParameter::parameterImpl() const
{
    return static_cast<CFxCustBlockParameterImpl*>(GetImplBase(const_cast<CFxCustBlockParameter*>(this)));
}

bool CFxCustBlockParameter::IsValidParameter() const
{
    // At least one connected action is needed first.
    if (!IsValid())
        return false;
    const unsigned int count = GetPointCount();
    for (unsigned int i = 0; i < count; ++i)
    {
        // Every point that has a grip must have an action driving it; the parameter's own
        // visibility is not checked here.
        if (GetGrip(i) != 0 && !IsGripVisible(i, false))
            return false;
    }
    return true;
}

OdResBufPtr CFxCustBlockParameter::GetValue(unsigned int)
{
    // The base has no values and returns null.
    return OdResBufPtr();
}

bool CFxCustBlockParameter::SetValue(unsigned int index, OdResBufPtr value)
{
    // The base applies nothing: true only when the value already equals GetValue within tolerance,
    // which subclasses use to skip work.
    return FxCustBlockResBuf::IsEqual(value.get(), GetValue(index).get(), CFxCustBlockParameterValueInfo::kTolerance);
}

OdResBufPtr CFxCustBlockParameter::GetDefinitionValue(unsigned int index)
{
    AssertReadEnabled();
    std::vector<CFxCustBlockParameterImpl::PointRecord>& points = parameterImpl()->m_points;
    // GetValue reads the updated points, so they are set to the definition for the call, and the
    // keeper puts the evaluation state back afterwards.
    const UpdatedPositionsKeeper keeper(points);
    for (auto& point : points)
        point.updated = point.defined;
    return GetValue(index);
}

bool CFxCustBlockParameter::SetDefinitionValue(unsigned int index, OdResBufPtr value)
{
    std::vector<CFxCustBlockParameterImpl::PointRecord>& points = parameterImpl()->m_points;
    // SetValue works on updated points, so they start from the definition.
    for (auto& point : points)
        point.updated = point.defined;
    // The graph is opened for write only when the value actually differs.
    if (!FxCustBlockResBuf::IsEqual(GetValue(index).get(), value.get(), CFxCustBlockParameterValueInfo::kTolerance))
        AssertWriteEnabled();
    const bool result = SetValue(index, value);
    const unsigned int count = GetPointCount();
    // The points SetValue produced become the new definition; SetDefinedPosition skips points that
    // did not change.
    for (unsigned int i = 0; i < count; ++i)
        SetDefinedPosition(i, points[i].updated);
    return result;
}

unsigned int CFxCustBlockParameter::GetMaxPointCount() const
{
    // By default the maximum is the present count.
    return GetPointCount();
}

int CFxCustBlockParameter::GetGrip(unsigned int index) const
{
    AssertReadEnabled();
    const auto& points = parameterImpl()->m_points;
    // An out-of-range index gives 0, the null id.
    return index < points.size() ? points[index].grip.Get() : 0;
}

void CFxCustBlockParameter::SetGrip(unsigned int index, int gripId)
{
    auto& points = parameterImpl()->m_points;
    // An out-of-range index or an unchanged id returns without opening for write.
    if (index >= points.size() || points[index].grip.Get() == gripId)
        return;
    AssertWriteEnabled();
    // Set receives this parameter here, unlike the filing path, which passes null.
    points[index].grip.Set(this, gripId);
}

bool CFxCustBlockParameter::IsGripVisible(unsigned int index, bool checkVisibility) const
{
    // A point without a grip never shows one.
    if (GetGrip(index) == 0)
        return false;
    if (checkVisibility && !IsVisible())
        return false;
    const CFxCustBlockParameterImpl* data = parameterImpl();
    // With a single point, any connected action shows its grip.
    const bool severalPoints = data->m_points.size() >= 2;
    for (int id : data->m_outConnections)
    {
        const CFxCustBlockElement* element = findElement(data, id);
        const CFxCustBlockAction* action = element ? CFxCustBlockAction::cast(element).get() : nullptr;
        if (!action)
            continue;
        // Otherwise an action shows the grip when it names no point or names this one. Example: a
        // two-point parameter with one move action on point 1 shows grip 1 but not grip 0.
        if (!severalPoints || !action->HasParameterPointIndex() || action->GetParameterPointIndex() == index)
            return true;
    }
    return false;
}

OdGePoint3d CFxCustBlockParameter::GetDefinedPosition(unsigned int index) const
{
    AssertReadEnabled();
    const auto& points = parameterImpl()->m_points;
    // An out-of-range index gives the origin.
    return index < points.size() ? points[index].defined : OdGePoint3d::kOrigin;
}

void CFxCustBlockParameter::SetDefinedPosition(unsigned int index, const OdGePoint3d& position)
{
    auto& points = parameterImpl()->m_points;
    // An out-of-range index or an unchanged position returns before any write.
    if (index >= points.size() || points[index].defined.isEqualTo(position))
        return;
    StoreDefinedPosition(index, position);
    // Current and updated positions follow the new definition through the per-evaluation setters.
    SetCurrentPosition(index, position);
}

void CFxCustBlockParameter::StoreDefinedPosition(unsigned int index, const OdGePoint3d& position)
{
    auto& points = parameterImpl()->m_points;
    if (index >= points.size())
        return;
    AssertWriteEnabled();
    // The old position is kept to shift the grip's offset.
    const OdGePoint3d previous = points[index].defined;
    if (CFxCustBlockGrip* grip = findGrip(parameterImpl(), points[index].grip.Get()))
    {
        const OdGeVector3d offset = grip->GetDefinitionOffset();
        // A non-zero offset is shifted so the drawn handle keeps its place: point from (0,0,0) to
        // (2,0,0) with offset (3,0,0) gives offset (1,0,0), handle still at (3,0,0). A zero offset
        // stays zero, keeping the handle on the point.
        if (!offset.isZeroLength())
            grip->SetDefinitionOffset(offset + (previous - position));
        // The grip's defined position follows, which also resets its current and updated
        // positions.
        grip->SetDefindedPosition(position);
    }
    points[index].defined = position;
    points[index].current = points[index].updated = position;
}

CFxCustBlockGrip* CFxCustBlockParameter::FindGrip(unsigned int index) const
{
    const auto& points = parameterImpl()->m_points;
    // An out-of-range index gives null.
    return index < points.size() ? findGrip(parameterImpl(), points[index].grip.Get()) : nullptr;
}

OdGeVector3d CFxCustBlockParameter::GetGripDrag(unsigned int index) const
{
    const CFxCustBlockGrip* grip = FindGrip(index);
    if (!grip)
        return OdGeVector3d();
    const OdGeVector3d drag = grip->GetOffset();
    // A non-finite drag counts as no drag.
    return drag.isFinite() ? drag : OdGeVector3d();
}

CFxCustBlockParameter::FiniteUpdateGuard::FiniteUpdateGuard(CFxCustBlockParameter& parameter) : m_parameter(parameter)
{
    // Snapshots every updated position when the guard is made.
    for (const auto& point : parameter.parameterImpl()->m_points)
        m_saved.push_back(point.updated);
}

CFxCustBlockParameter::FiniteUpdateGuard::~FiniteUpdateGuard()
{
    auto& points = m_parameter.parameterImpl()->m_points;
    // The evaluation's results are kept unless some updated position is not finite; then all are
    // restored by index.
    const bool finite = std::all_of(points.begin(), points.end(), [](const auto& point) { return point.updated.isFinite(); });
    if (finite)
        return;
    for (std::size_t i = 0; i < points.size() && i < m_saved.size(); ++i)
        points[i].updated = m_saved[i];
}

OdGePoint3d CFxCustBlockParameter::GetCurrentPosition(unsigned int index) const
{
    AssertReadEnabled();
    const auto& points = parameterImpl()->m_points;
    return index < points.size() ? points[index].current : OdGePoint3d::kOrigin;
}

void CFxCustBlockParameter::SetCurrentPosition(unsigned int index, const OdGePoint3d& position)
{
    // Only read access is asserted, as for every per-evaluation setter.
    AssertReadEnabled();
    auto& points = parameterImpl()->m_points;
    if (index >= points.size())
        return;
    points[index].current = position;
    // The updated position follows, so the point is unmoved.
    SetUpdatedPosition(index, position);
}

OdGePoint3d CFxCustBlockParameter::GetUpdatedPosition(unsigned int index) const
{
    AssertReadEnabled();
    const auto& points = parameterImpl()->m_points;
    return index < points.size() ? points[index].updated : OdGePoint3d::kOrigin;
}

void CFxCustBlockParameter::SetUpdatedPosition(unsigned int index, const OdGePoint3d& position)
{
    AssertReadEnabled();
    auto& points = parameterImpl()->m_points;
    // An out-of-range index is ignored.
    if (index < points.size())
        points[index].updated = position;
}

OdGePoint3d CFxCustBlockParameter::GetDefinedGripPosition(unsigned int index) const
{
    // By default a grip is defined where its point is.
    return GetDefinedPosition(index);
}

bool CFxCustBlockParameter::IsChain() const
{
    AssertReadEnabled();
    return parameterImpl()->m_bChain;
}

void CFxCustBlockParameter::SetChain(bool chain)
{
    // An unchanged flag returns before the graph is opened for write.
    if (parameterImpl()->m_bChain == chain)
        return;
    AssertWriteEnabled();
    parameterImpl()->m_bChain = chain;
}

bool CFxCustBlockParameter::IsPropertyVisible() const
{
    AssertReadEnabled();
    return parameterImpl()->m_bPropertyVisible;
}

void CFxCustBlockParameter::SetPropertyVisible(bool visible)
{
    if (parameterImpl()->m_bPropertyVisible == visible)
        return;
    AssertWriteEnabled();
    parameterImpl()->m_bPropertyVisible = visible;
}

bool CFxCustBlockParameter::IsPropertyEnabled() const
{
    // Enabled exactly when the parameter is valid.
    return IsValid();
}

bool CFxCustBlockParameter::IsOrderSupported() const
{
    return true;
}

int CFxCustBlockParameter::GetOrder() const
{
    AssertReadEnabled();
    return parameterImpl()->m_order;
}

void CFxCustBlockParameter::SetOrder(int order)
{
    // Opens for write even when the order is unchanged.
    AssertWriteEnabled();
    parameterImpl()->m_order = order;
}

OdArray<int> CFxCustBlockParameter::GetConnectedActions() const
{
    AssertReadEnabled();
    OdArray<int> actions;
    const CFxCustBlockParameterImpl* data = parameterImpl();
    // Ids come in out-connection order; elements that are missing or are not actions are skipped.
    for (int id : data->m_outConnections)
    {
        const CFxCustBlockElement* element = findElement(data, id);
        if (element && !CFxCustBlockAction::cast(element).isNull())
            actions.append(id);
    }
    return actions;
}

bool CFxCustBlockParameter::CreateDimensionData(OdSmartPtr<OdDbBlockReference>, unsigned int,
                                                OdArray<OdDbDimData*>&) const
{
    // The base makes no dimensions.
    return false;
}

int CFxCustBlockParameter::GetDefaultGripMarkerIdx() const
{
    // The base returns 1.
    return 1;
}

OdGeVector3d CFxCustBlockParameter::GetEffectiveOffset(unsigned int index)
{
    // The base effective offset is the point's raw displacement.
    return GetUpdatedPosition(index) - GetCurrentPosition(index);
}

bool CFxCustBlockParameter::IsConstraintParameter() const
{
    return false;
}

unsigned int CFxCustBlockParameter::GetRequiredDefinitionPointCount() const
{
    return 0;
}

// ---- element protocol -----------------------------------------------------------------------------

bool CFxCustBlockParameter::EndEvaluate(CFxDbCustBlockGraphEvaluationContext*)
{
    // Commits each point and moves its grip along.
    CFxCustBlockParameterImpl* data = parameterImpl();
    for (auto& point : data->m_points)
    {
        point.current = point.updated;
        if (CFxCustBlockGrip* grip = findGrip(data, point.grip.Get()))
            grip->SetCurrentPosition(point.updated);
    }
    return true;
}

bool CFxCustBlockParameter::Reset(CFxDbCustBlockGraphEvaluationContext*)
{
    // Points go back to the definition, then a throwaway context (null id, 0) commits them so the
    // grips follow.
    parameterImpl()->ResetPointPositions();
    CFxDbCustBlockGraphEvaluationContext commit(OdDbObjectId(), 0);
    EndEvaluate(&commit);
    return true;
}

bool CFxCustBlockParameter::Transform(const OdGeMatrix3d& transform, bool currentOnly)
{
    // The identity changes nothing.
    if (transform.isEqualTo(OdGeMatrix3d::kIdentity))
        return true;
    CFxCustBlockParameterImpl* data = parameterImpl();
    // A chain parameter's current positions stay put, so when updated positions are transformed
    // the difference remains pending and NeedEvaluate sees it.
    const bool chain = IsChain();
    for (auto& point : data->m_points)
    {
        // With currentOnly the updated positions keep their values.
        if (!currentOnly)
            point.updated.transformBy(transform);
        if (!chain)
            point.current.transformBy(transform);
        if (CFxCustBlockGrip* grip = findGrip(data, point.grip.Get()))
            grip->SetCurrentPosition(OdGePoint3d(grip->GetUpdatedPosition()).transformBy(transform));
    }
    return true;
}

bool CFxCustBlockParameter::StretchPoints(const OdArray<int>& indices, const OdGeVector3d& offset, bool currentOnly)
{
    // An empty index list or zero offset changes nothing.
    if (indices.isEmpty() || offset.isZeroLength())
        return true;
    std::vector<CFxCustBlockParameterImpl::PointRecord>& points = parameterImpl()->m_points;
    // When the index count equals the point count, the base element's stretch is used instead.
    if (indices.size() == points.size())
        return CFxCustBlockElement::StretchPoints(indices, offset, currentOnly);
    // Negative or too-large indices are skipped.
    const auto inRange = [&points](int index) { return index >= 0 && static_cast<std::size_t>(index) < points.size(); };
    // A chain parameter leaves current positions untouched.
    if (!IsChain())
    {
        for (int index : indices)
        {
            if (inRange(index))
                points[index].current += offset;
        }
    }
    // With currentOnly the updated positions keep their values.
    if (!currentOnly)
    {
        for (int index : indices)
        {
            if (inRange(index))
                points[index].updated += offset;
        }
    }
    return true;
}

OdArray<OdGePoint3d> CFxCustBlockParameter::GetStretchPoints()
{
    AssertReadEnabled();
    OdArray<OdGePoint3d> positions;
    // The updated positions, in point order.
    for (const auto& point : parameterImpl()->m_points)
        positions.append(point.updated);
    return positions;
}

bool CFxCustBlockParameter::LoadInstance(OdResBufPtr& chain, CFxDbCustBlockGraphInstanceContext* context)
{
    if (!CFxCustBlockElement::LoadInstance(chain, context))
        return false;
    for (auto& point : parameterImpl()->m_points)
    {
        // One point per record, read into updated only; current stays, so a loaded difference
        // makes NeedEvaluate true. A failure stops with the earlier points already changed.
        if (!FxCustBlockResBuf::ReadPoint(chain, point.updated))
            return false;
    }
    return true;
}

OdResBufPtr CFxCustBlockParameter::SaveInstance(CFxDbCustBlockGraphInstanceContext* context) const
{
    OdResBufPtr chain = CFxCustBlockElement::SaveInstance(context);
    // Current positions in point order, one per record, as LoadInstance reads them.
    for (const auto& point : parameterImpl()->m_points)
        FxCustBlockResBuf::AppendPoint(chain, point.current);
    return chain;
}

bool CFxCustBlockParameter::NeedEvaluate() const
{
    for (const auto& point : parameterImpl()->m_points)
    {
        // Any point whose current and updated positions differ needs evaluation.
        if (!point.current.isEqualTo(point.updated))
            return true;
    }
    return false;
}

bool CFxCustBlockParameter::IsValid() const
{
    // Valid when at least one action is connected.
    return !GetConnectedActions().isEmpty();
}

void CFxCustBlockParameter::ValidateAndUpdateName(const CFxDbCustBlockGraph* graph)
{
    // The element's own name is checked first.
    CFxCustBlockElement::ValidateAndUpdateName(graph);
    const CFxCustBlockParameterImpl* data = parameterImpl();
    const unsigned int count = data->GetValueInfoCount();
    for (unsigned int i = 0; i < count; ++i)
    {
        CFxCustBlockParameterValueInfo* info = data->GetValueInfo(i);
        const int type = info->GetValueType();
        // The X and Y parts of a position take their names from their parent.
        if (info->IsChild() && (type == CFxCustBlockParameterValueInfo::kXPosition ||
                                type == CFxCustBlockParameterValueInfo::kYPosition))
            continue;
        // A valid name is kept; only an invalid one is replaced by a generated name, which opens
        // the graph for write.
        if (CFxCustBlockParameterValueInfo::ValidateName(info->GetName(), graph, info))
            continue;
        AssertWriteEnabled();
        CFxCustBlockParameterValueInfoImpl::GetImpl(info)->m_name = info->GenerateName(graph);
    }
}

// ---- points and value descriptions ----------------------------------------------------------------

unsigned int CFxCustBlockParameter::GetPointCount() const
{
    // The point count is set by the impl constructor.
    return static_cast<unsigned int>(parameterImpl()->m_points.size());
}

unsigned int CFxCustBlockParameter::GetValueInfoCount() const
{
    return parameterImpl()->GetValueInfoCount();
}

const CFxCustBlockParameterValueInfo* CFxCustBlockParameter::GetValueInfo(unsigned int index) const
{
    return parameterImpl()->GetValueInfo(index);
}

CFxCustBlockParameterValueInfo* CFxCustBlockParameter::GetValueInfoForModify(unsigned int index)
{
    // The same object as the const accessor, returned writable.
    return parameterImpl()->GetValueInfo(index);
}

const OdGePoint3d& CFxCustBlockParameter::GetActivityIconPosition() const
{
    AssertReadEnabled();
    return parameterImpl()->m_activityIconPosition;
}

void CFxCustBlockParameter::SetActivityIconPosition(const OdGePoint3d& position)
{
    // An unchanged position returns before the graph is opened for write.
    if (parameterImpl()->m_activityIconPosition.isEqualTo(position))
        return;
    AssertWriteEnabled();
    parameterImpl()->m_activityIconPosition = position;
}

// ---- filing ---------------------------------------------------------------------------------------

OdResult CFxCustBlockParameter::dwgInFields(OdDbDwgFiler* filer, CFxDbCustBlockGraph* graph)
{
    // Base element fields first; on failure nothing of the parameter is read.
    const OdResult result = CFxCustBlockElement::dwgInFields(filer, graph);
    if (result != eOk)
        return result;
    CFxCustBlockParameterImpl* data = parameterImpl();
    // Per point, a grip id then a defined position, in the order dwgOutFields writes them.
    for (auto& point : data->m_points)
    {
        // The connection arrays came with the element fields: only the member takes the id.
        point.grip.Set(nullptr, filer->rdInt32());
        point.defined = filer->rdPoint3d();
        // Each loaded point starts unmoved.
        point.current = point.updated = point.defined;
    }
    const unsigned int infoCount = data->GetValueInfoCount();
    for (unsigned int i = 0; i < infoCount; ++i)
    {
        // Value descriptions are read in creation order; the first failure aborts the load.
        const OdResult infoResult = data->GetValueInfo(i)->dwgInFields(filer);
        if (infoResult != eOk)
            return infoResult;
    }
    data->m_bChain = filer->rdBool();
    data->m_bPropertyVisible = filer->rdBool();
    // Format 0.1 and later file the icon position; older graphs place it at the first point's
    // defined position, or the origin with no points.
    if (isVersionAtLeast(graph, 0, 1))
        data->m_activityIconPosition = filer->rdPoint3d();
    else
        data->m_activityIconPosition = data->m_points.empty() ? OdGePoint3d::kOrigin : data->m_points[0].defined;
    // isVersion is an exact match: only a format 1.1 graph carries the order, and for other
    // formats m_order keeps the value it had.
    if (isVersion(graph, 1, 1))
        data->m_order = filer->rdInt32();
    return eOk;
}

void CFxCustBlockParameter::dwgOutFields(OdDbDwgFiler* filer, const CFxDbCustBlockGraph* graph) const
{
    CFxCustBlockElement::dwgOutFields(filer, graph);
    const CFxCustBlockParameterImpl* data = parameterImpl();
    for (const auto& point : data->m_points)
    {
        // Mirrors the reading order: grip id, then defined position.
        filer->wrInt32(point.grip.Get());
        filer->wrPoint3d(point.defined);
    }
    const unsigned int infoCount = data->GetValueInfoCount();
    for (unsigned int i = 0; i < infoCount; ++i)
        data->GetValueInfo(i)->dwgOutFields(filer);
    filer->wrBool(data->m_bChain);
    filer->wrBool(data->m_bPropertyVisible);
    // The same version tests as in dwgInFields keep writing and reading in step.
    if (isVersionAtLeast(graph, 0, 1))
        filer->wrPoint3d(data->m_activityIconPosition);
    if (isVersion(graph, 1, 1))
        filer->wrInt32(data->m_order);
}
