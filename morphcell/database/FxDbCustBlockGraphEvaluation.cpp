// Evaluation of the block graph: choosing the elements to run, ordering them by dependency and
// priority, the three evaluation passes with the constraint solve, and the per-insertion record.
#include "database/FxDbCustBlockGraph.h"

#include "FxCustBlockResBuf.h"
#include "FxCustBlockUtilsImpl.h"
#include "database/FxCustBlockGrip.h"
#include "database/FxCustBlockParameter.h"
#include "database/FxDbCustBlockGraphEvaluationContext.h"
#include "database/FxCustBlockElementImpl.h"
#include "database/FxDbCustBlockGraphImpl.h"
#include "database/FxDbCustBlockGraphInstanceContext.h"

#include "FxAssertReporter.h"
#include "FxAssocNetworkUtils.h"

#include "db/OdResBuf.h"

#include <algorithm>
#include <climits>
#include <unordered_map>
#include <unordered_set>

namespace
{
/// Clears the fixed paths when an evaluation ends, however it ends.
class FixedPathsReset
{
public:
    // Holds a reference, so the array must outlive this object.
    explicit FixedPathsReset(OdArray<OdDbFullSubentPath>& paths) : m_paths(paths) {}
    ~FixedPathsReset() { m_paths.clear(); }
    FixedPathsReset(const FixedPathsReset&) = delete;
    FixedPathsReset& operator=(const FixedPathsReset&) = delete;

private:
    OdArray<OdDbFullSubentPath>& m_paths;
};

/// Marks a graph as the one being solved for the life of the mark; the mark is null afterwards.
class EvaluatingGraphMark
{
public:
    // A null service marks nothing, and nothing is unmarked on destruction.
    EvaluatingGraphMark(CFxCustBlockUtilsImpl* service, CFxDbCustBlockGraph* graph) : m_service(service)
    {
        if (m_service)
            m_service->SetEvaluatingGraph(graph);
    }
    ~EvaluatingGraphMark()
    {
        // Sets the evaluating graph to null, not back to any graph marked before.
        if (m_service)
            m_service->SetEvaluatingGraph(nullptr);
    }
    EvaluatingGraphMark(const EvaluatingGraphMark&) = delete;
    EvaluatingGraphMark& operator=(const EvaluatingGraphMark&) = delete;

private:
    CFxCustBlockUtilsImpl* m_service;
};

using ElementList = std::vector<CFxCustBlockElementPtr>;

// Every element begins before any evaluates, and all evaluate before any ends; with
// evaluateParameters false, parameters still get BeginEvaluate and EndEvaluate but no Evaluate.
void runPasses(const ElementList& elements, CFxDbCustBlockGraphEvaluationContext& context, bool evaluateParameters)
{
    for (const CFxCustBlockElementPtr& element : elements)
        element->BeginEvaluate(&context);
    for (const CFxCustBlockElementPtr& element : elements)
    {
        if (evaluateParameters || CFxCustBlockParameter::cast(element.get()).isNull())
            element->Evaluate(&context);
    }
    for (const CFxCustBlockElementPtr& element : elements)
        element->EndEvaluate(&context);
}

/// Advances chain by count values (to null when the chain is shorter).
void skipValues(OdResBufPtr& chain, int count)
{
    for (int i = 0; i < count && !chain.isNull(); ++i)
        chain = chain->next();
}

// Value types accepted for the leading GUID of a per-insertion record.
const int kInstanceTextTypes[] = {OdResBuf::kDxfText, OdResBuf::kRtString};
} // namespace

// ---- selection and ordering -----------------------------------------------------------------------

std::vector<int> CFxDbCustBlockGraph::SelectElementsToEvaluate() const
{
    // Seeds are the elements needing evaluation in ascending id, then a breadth-first walk over
    // out-connections; 3 needing it with 3 to 5 and 5 to 2 gives 3, 5, 2.
    const CFxDbCustBlockGraphImpl* data = impl();
    std::vector<int> selected;
    std::unordered_set<int> inSelection;
    for (const auto& node : data->m_nodes)
    {
        if (node.second->NeedEvaluate())
        {
            selected.push_back(node.first);
            inSelection.insert(node.first);
        }
    }
    // An index loop, because push_back while iterating would invalidate iterators; selected grows
    // as it is walked.
    for (std::size_t i = 0; i < selected.size(); ++i)
    {
        const CFxCustBlockElement* element = data->FindNode(selected[i]);
        for (int target : CFxCustBlockElementImpl::GetImpl(element)->m_outConnections)
        {
            // Targets already selected or absent from the map are skipped, so each id appears
            // once.
            if (inSelection.count(target) == 0 && data->FindNode(target))
            {
                selected.push_back(target);
                inSelection.insert(target);
            }
        }
    }
    return selected;
}

std::vector<int> CFxDbCustBlockGraph::DependencyOrder() const
{
    const CFxDbCustBlockGraphImpl* data = impl();
    enum class VisitState : unsigned char
    {
        kUnvisited,
        kInProgress,
        kDone
    };
    std::unordered_map<int, VisitState> states;
    states.reserve(data->m_nodes.size());
    for (const auto& node : data->m_nodes)
        states.emplace(node.first, VisitState::kUnvisited);

    // Depth first with an explicit stack: chains of thousands of elements must not exhaust the stack.
    struct Frame
    {
        int id;
        const CFxCustBlockElement* element;
        // The frame keeps its own copy of the targets, so it does not point into the element.
        OdArray<int> targets;
        unsigned int next;
    };
    std::vector<Frame> stack;
    std::vector<int> postOrder;
    postOrder.reserve(data->m_nodes.size());

    const auto enter = [&](int id) {
        const CFxCustBlockElement* element = data->FindNode(id);
        if (!element)
        {
            // A connection to an id with no element is reported and not followed.
            NimbarAssertFuncW(FX_ASSERT_WIDEN(__FILE__), __LINE__, L"!!!Element was not removed properly!!!");
            return;
        }
        VisitState& state = states[id];
        if (state == VisitState::kInProgress)
        {
            // Reaching an element still on the stack is a cycle; that connection is cut by not
            // entering it.
            NimbarAssertFuncW(FX_ASSERT_WIDEN(__FILE__), __LINE__, L"!!!Cycle dependency!!!");
            return;
        }
        if (state == VisitState::kDone)
            return;
        state = VisitState::kInProgress;
        stack.push_back({id, element, CFxCustBlockElementImpl::GetImpl(element)->m_outConnections, 0});
    };

    // Roots are tried in ascending id; elements already done are skipped by enter.
    for (const auto& node : data->m_nodes)
    {
        enter(node.first);
        while (!stack.empty())
        {
            Frame& frame = stack.back();
            if (frame.next < frame.targets.size())
            {
                const int target = frame.targets[frame.next++];
                // Suppressed connections impose no order.
                if (frame.element->IsConnectionSuppressed(target))
                    continue;
                const CFxCustBlockElement* targetElement = data->FindNode(target);
                // Connections into grips are not followed, so a grip takes its place from its own
                // visit as a root.
                if (targetElement && !CFxCustBlockGrip::cast(targetElement).isNull())
                    continue;
                enter(target); // may grow the stack: frame is not used after this
                continue;
            }
            // All targets are done, so the element is finished after everything it feeds.
            postOrder.push_back(frame.id);
            states[frame.id] = VisitState::kDone;
            stack.pop_back();
        }
    }
    // Reversed post-order puts producers first; with 1 to 2 and 2 to 3 the post-order 3, 2, 1
    // becomes 1, 2, 3.
    std::reverse(postOrder.begin(), postOrder.end());
    return postOrder;
}

std::vector<int> CFxDbCustBlockGraph::OrderElements(const std::vector<int>& dependencyOrder,
                                                    const std::vector<int>& ids) const
{
    const CFxDbCustBlockGraphImpl* data = impl();
    const std::unordered_set<int> wanted(ids.begin(), ids.end());
    std::vector<std::pair<int, int>> prioritised; // (priority, id)
    prioritised.reserve(ids.size());
    for (int id : dependencyOrder)
    {
        if (wanted.count(id) == 0)
            continue;
        const CFxCustBlockElement* element = data->FindNode(id);
        // An id without an element gets INT_MAX, the highest priority.
        prioritised.emplace_back(element ? static_cast<int>(element->GetPriority()) : INT_MAX, id);
    }
    // The stable sort keeps dependency order among equal priorities; order 1, 2, 3 with priorities
    // 0, 5, 0 gives 2, 1, 3.
    std::stable_sort(prioritised.begin(), prioritised.end(),
                     [](const std::pair<int, int>& a, const std::pair<int, int>& b) { return a.first > b.first; });
    std::vector<int> ordered;
    ordered.reserve(prioritised.size());
    for (const auto& entry : prioritised)
        ordered.push_back(entry.second);
    return ordered;
}

// ---- evaluation -----------------------------------------------------------------------------------

bool CFxDbCustBlockGraph::SolveConstraints(const OdDbObjectId& blockId, bool markEvaluating)
{
    // The mark is cleared again when this function returns.
    const EvaluatingGraphMark mark(markEvaluating ? CFxCustBlockUtilsImpl::Get() : nullptr, this);
    // Fixed paths gathered through AppendFixedPath go to the solver with the block's database.
    return CFxAssocNetworkUtils::CalculateConstraints(blockId.database(), blockId, nullptr, &impl()->m_fixedPaths);
}

void CFxDbCustBlockGraph::Reset(const OdDbObjectId& blockId, bool ignoreBlockEntities)
{
    CFxDbCustBlockGraphEvaluationContext context(
        blockId, ignoreBlockEntities ? CFxDbCustBlockGraphEvaluationContext::kIgnoreBlockEntities : 0);
    const ElementList elements = ResolveElements(GetAllElementIds());
    for (const CFxCustBlockElementPtr& element : elements)
        element->Reset(&context);
}

bool CFxDbCustBlockGraph::Evaluate(const OdDbObjectId& blockId, bool modifyBlockReferences, bool solveConstraints)
{
    const FixedPathsReset clearFixedPaths(impl()->m_fixedPaths);
    // Plain selection order is used here, without dependency or priority ordering.
    const ElementList elements = ResolveElements(SelectElementsToEvaluate());
    CFxDbCustBlockGraphEvaluationContext context(
        blockId, modifyBlockReferences ? CFxDbCustBlockGraphEvaluationContext::kModifyBlockReferences : 0);
    runPasses(elements, context, true);
    return solveConstraints ? SolveConstraints(blockId, true) : true;
}

void CFxDbCustBlockGraph::EvaluateFromBlockDefinition(const OdDbObjectId& blockId, bool ignoreBlockEntities,
                                                      bool solveConstraints)
{
    const FixedPathsReset clearFixedPaths(impl()->m_fixedPaths);
    const int ignoreBit = ignoreBlockEntities ? CFxDbCustBlockGraphEvaluationContext::kIgnoreBlockEntities : 0;
    // One dependency walk serves both passes, so that a cycle is reported once.
    const std::vector<int> dependencyOrder = DependencyOrder();

    // First pass: only changed elements, under kAfterBlockRedefine and without evaluating
    // parameters, followed by a solve without the evaluating mark.
    const ElementList changed = ResolveElements(OrderElements(dependencyOrder, SelectElementsToEvaluate()));
    CFxDbCustBlockGraphEvaluationContext replayContext(
        blockId, CFxDbCustBlockGraphEvaluationContext::kAfterBlockRedefine | ignoreBit);
    runPasses(changed, replayContext, false);
    SolveConstraints(blockId, false);

    // Second pass: every element, with parameters evaluated and no redefinition flag.
    const ElementList all = ResolveElements(OrderElements(dependencyOrder, GetAllElementIds()));
    CFxDbCustBlockGraphEvaluationContext settleContext(blockId, ignoreBit);
    runPasses(all, settleContext, true);
    if (solveConstraints)
        SolveConstraints(blockId, true);
}

void CFxDbCustBlockGraph::AppendFixedPath(const OdDbFullSubentPath& path)
{
    impl()->m_fixedPaths.append(path);
}

std::vector<int> CFxDbCustBlockGraph::GetAllElementIds() const
{
    std::vector<int> ids;
    ids.reserve(impl()->m_nodes.size());
    for (const auto& node : impl()->m_nodes)
        ids.push_back(node.first);
    return ids;
}

std::vector<CFxCustBlockElementPtr> CFxDbCustBlockGraph::ResolveElements(const std::vector<int>& ids) const
{
    ElementList elements;
    elements.reserve(ids.size());
    for (int id : ids)
    {
        // Ids without an element are dropped, so the result may be shorter than ids.
        if (CFxCustBlockElement* element = impl()->FindNode(id))
            elements.emplace_back(element);
    }
    return elements;
}

// ---- per-insertion record -------------------------------------------------------------------------

OdResBufPtr CFxDbCustBlockGraph::SaveInstance(CFxDbCustBlockGraphInstanceContext* context)
{
    // Without a caller's context, a default one for this database with no flags is used.
    CFxDbCustBlockGraphInstanceContext defaultContext(database(), 0);
    if (!context)
        context = &defaultContext;
    const CFxDbCustBlockGraphImpl* data = impl();
    const ElementList elements = ResolveElements(GetAllElementIds());

    OdResBufPtr head = OdResBuf::newRb(OdResBuf::kDxfText, data->m_guid);
    // A placeholder count, overwritten once the element blocks are counted.
    OdResBufPtr blockCount = OdResBuf::newRb(OdResBuf::kDxfInt32, static_cast<OdInt32>(0));
    head->setNext(blockCount.get());
    OdResBufPtr tail = blockCount;

    if (context->IsComposingRequired())
    {
        for (const CFxCustBlockElementPtr& element : elements)
            element->DecomposeInstanceForSave();
    }
    OdInt32 blocks = 0;
    for (const CFxCustBlockElementPtr& element : elements)
    {
        const OdResBufPtr values = element->SaveInstance(context);
        // Elements that save no values get no block at all and are not counted.
        const unsigned int count = FxCustBlockResBuf::Count(values.get());
        if (count == 0)
            continue;
        OdResBufPtr idValue =
            OdResBuf::newRb(OdResBuf::kDxfInt32, static_cast<OdInt32>(CFxCustBlockElementImpl::GetImpl(element.get())->m_elementId));
        OdResBufPtr countValue = OdResBuf::newRb(OdResBuf::kDxfInt32, static_cast<OdInt32>(count));
        tail->setNext(idValue.get());
        idValue->setNext(countValue.get());
        countValue->setNext(values.get());
        // The tail moves to the element's last value; two elements with 1 and 2 values give GUID,
        // 2, id, 1, v, id, 2, v, v, "VERSION", version.
        tail = values->last();
        ++blocks;
    }
    blockCount->setInt32(blocks);

    OdResBufPtr marker = OdResBuf::newRb(OdResBuf::kDxfText, OdString(L"VERSION"));
    OdResBufPtr version = OdResBuf::newRb(OdResBuf::kDxfInt32, data->RecordVersionNumber());
    tail->setNext(marker.get());
    marker->setNext(version.get());
    return head;
}

bool CFxDbCustBlockGraph::LoadInstance(OdResBufPtr chain, CFxDbCustBlockGraphInstanceContext* context)
{
    CFxDbCustBlockGraphInstanceContext defaultContext(database(), 0);
    if (!context)
        context = &defaultContext;
    const CFxDbCustBlockGraphImpl* data = impl();

    // A leading GUID is skipped when present and not compared with this graph's GUID.
    if (!chain.isNull() && std::find(std::begin(kInstanceTextTypes), std::end(kInstanceTextTypes),
                                     chain->restype()) != std::end(kInstanceTextTypes))
        chain = chain->next();
    int blocks = 0;
    // Without a readable count nothing is applied and the answer is false.
    if (!FxCustBlockResBuf::ReadInt(chain, blocks))
        return false;

    bool bResult = true;
    for (int i = 0; i < blocks; ++i)
    {
        int id = 0;
        int count = 0;
        // A negative length cannot keep the following elements in step: the record is malformed.
        if (!FxCustBlockResBuf::ReadInt(chain, id) || !FxCustBlockResBuf::ReadInt(chain, count) || count < 0)
        {
            bResult = false;
            break;
        }
        // Values for an unknown id are skipped by their count; a known element reads from its own
        // copy of the chain pointer.
        if (const CFxCustBlockElementPtr element = data->FindNode(id))
        {
            OdResBufPtr values = chain;
            // One element's failure does not stop the elements after it.
            bResult = element->LoadInstance(values, context) && bResult;
            FX_ASSERT(bResult);
        }
        // Skipping by the stated count keeps the chain in step whatever the element read.
        skipValues(chain, count);
    }

    const ElementList elements = ResolveElements(GetAllElementIds());
    if (context->IsComposingRequired())
    {
        for (const CFxCustBlockElementPtr& element : elements)
            element->ComposeInstanceForLoad();
    }
    // Outside evaluation each element's EndEvaluate runs with an empty block id and no flags.
    if (!context->IsForEvaluate())
    {
        CFxDbCustBlockGraphEvaluationContext commit(OdDbObjectId(), 0);
        for (const CFxCustBlockElementPtr& element : elements)
            element->EndEvaluate(&commit);
    }
    return bResult;
}
