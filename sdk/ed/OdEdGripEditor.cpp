// A small grip editor over the grip-points protocol: selection, hover, pick, drags as commands,
// menus, drawing and the end of the grip operation.
#include "ed/OdEdGripEditor.h"

#include "db/OdDbEntity.h"
#include "ed/OdEdCommandStack.h"
#include "rx/OdRxClass.h"

#include <map>

namespace
{
// This finds the grip-points extension of the entity's class. When the protocol class is not
// registered, queryX is not called and the answer is null.
OdDbGripPointsPE* gripProtocolOf(const OdDbEntity* entity)
{
    const OdRxClass* protocol = OdDbGripPointsPE::desc();
    return protocol ? static_cast<OdDbGripPointsPE*>(entity->queryX(protocol)) : nullptr;
}

/// The command a drag step runs as, so that command-stack reactors hear about it.
class GripStretchCommand : public OdStaticRxObject<OdEdCommand>
{
public:
    // The step runs inside execute. An answer other than eOk becomes an OdError, so the stack
    // reports commandFailed and drag can hand the code back.
    explicit GripStretchCommand(std::function<OdResult()> step) : m_step(std::move(step)) {}
    const OdString globalName() const override { return OdString(L"GRIP_STRETCH"); }
    void execute(OdEdCommandContext*) override
    {
        const OdResult answer = m_step();
        if (answer != eOk)
            throw OdError(answer);
    }

private:
    std::function<OdResult()> m_step;
};
} // namespace

// The default View gives viewUnitSize 1.0, gripSize 5 and the Z axis as view direction.
OdEdGripEditor::OdEdGripEditor(OdEdCommandContext* context) : OdEdGripEditor(context, View()) {}

OdEdGripEditor::OdEdGripEditor(OdEdCommandContext* context, const View& view) : m_context(context), m_view(view) {}

OdEdGripEditor::~OdEdGripEditor()
{
    // Aborting here gives every grip's status callback kGripAbort and deletes all grip data the
    // editor still owns.
    end(OdDbGripOperations::kGripAbort);
}

OdEdGripEditor::Grip& OdEdGripEditor::gripAt(std::size_t index)
{
    // With three grips, indices 0 to 2 are valid and index 3 throws.
    if (index >= m_grips.size())
        throw OdError_InvalidIndex();
    return m_grips[index];
}

OdResult OdEdGripEditor::select(const OdDbObjectIdArray& entities, int getGripPointsFlags)
{
    // The previous grips are aborted and deleted first, so grip indices restart at 0 for the new
    // selection.
    end(OdDbGripOperations::kGripAbort);
    OdResult first = eOk;
    for (const OdDbObjectId& id : entities)
    {
        OdDbEntityPtr entity = OdDbEntity::cast(id.openObject(OdDb::kForRead));
        // Ids that do not open, or do not open as entities, are skipped without changing the
        // answer.
        if (entity.isNull())
            continue;
        if (OdDbGripPointsPE* protocol = gripProtocolOf(entity))
        {
            OdDbGripDataPtrArray data;
            const OdResult answer = protocol->getGripPoints(entity, data, m_view.viewUnitSize, m_view.gripSize,
                                                            m_view.viewDir, getGripPointsFlags);
            // Only the first failure is kept. Grips the extension returned along with a failure
            // are still added.
            if (answer != eOk && first == eOk)
                first = answer;
            for (OdDbGripData* grip : data)
                if (grip)
                    m_grips.push_back(Grip{id, grip, -1, false});
            continue;
        }
        OdGePoint3dArray points;
        // An entity without the extension falls back to its own points. Each point becomes grip
        // data the editor allocates, with its position as pointIndex; a point list [start, end]
        // gives indices 0 and 1 for moveGripPointsAt.
        if (entity->getGripPoints(points) != eOk)
            continue;
        for (unsigned int i = 0; i < points.size(); ++i)
            m_grips.push_back(Grip{id, new OdDbGripData(points[i], nullptr), static_cast<int>(i), false});
    }
    return first;
}

OdResult OdEdGripEditor::hover(std::size_t index)
{
    Grip& grip = gripAt(index);
    OdDbGripData::GripOperationPtr hoverFunc = grip.data->hoverFunc();
    // Hover always passes 0 as the context flags.
    return hoverFunc ? hoverFunc(grip.data, grip.entity, 0) : eOk;
}

OdResult OdEdGripEditor::pick(std::size_t index)
{
    Grip& grip = gripAt(index);
    int flags = 0;
    // The grip itself is skipped, so picking a grip that is already hot calls its callback again.
    // Points are compared with isEqualTo at its default tolerance.
    for (const Grip& other : m_grips)
    {
        if (&other == &grip)
            continue;
        if (other.hot)
            flags |= OdDbGripOperations::kMultiHotGrip;
        if (other.entity != grip.entity && other.data->gripPoint().isEqualTo(grip.data->gripPoint()))
            flags |= OdDbGripOperations::kSharedGrip;
    }
    OdDbGripData::GripOperationPtr hotGrip = grip.data->hotGripFunc();
    const OdResult answer = hotGrip ? hotGrip(grip.data, grip.entity, flags) : eOk;
    // Only eOk makes the grip hot. A grip leaves the hot state only when end() clears the
    // selection.
    if (answer == eOk)
        grip.hot = true;
    return answer;
}

const wchar_t* OdEdGripEditor::toolTip(std::size_t index)
{
    Grip& grip = gripAt(index);
    return grip.data->toolTipFunc() ? grip.data->toolTipFunc()(grip.data) : nullptr;
}

std::vector<std::unique_ptr<OdDbDimData>> OdEdGripEditor::dimensions(std::size_t index, bool hot, double dimScale)
{
    Grip& grip = gripAt(index);
    OdDbGripData::GripDimensionPtr func = hot ? grip.data->hotGripDimensionFunc() : grip.data->hoverDimensionFunc();
    // A grip without the chosen callback gives an empty list.
    std::vector<std::unique_ptr<OdDbDimData>> owned;
    if (!func)
        return owned;
    OdDbDimDataPtrArray data;
    func(grip.data, grip.entity, dimScale, data);
    // The returned pointers are owned from here on, and null entries are dropped.
    for (OdDbDimData* one : data)
        if (one)
            owned.emplace_back(one);
    return owned;
}

void OdEdGripEditor::draw(OdGiViewportDraw* viewportDraw, const OdGeVector3d* dragOffset)
{
    for (Grip& grip : m_grips)
    {
        OdDbGripData::GripViewportDrawPtr drawFunc = grip.data->viewportDraw();
        if (!drawFunc)
            continue;
        // The callback gets a pointer to a copy, so anything it writes there leaves the grip
        // data's point unchanged.
        OdGePoint3d point = grip.data->gripPoint();
        drawFunc(grip.data, viewportDraw, grip.entity,
                 grip.hot ? OdDbGripOperations::kHotGrip : OdDbGripOperations::kWarmGrip, &point, m_view.gripSize);
        if (grip.hot && dragOffset)
        {
            // A grip at (1,2,0) with dragOffset (3,0,0) draws its drag image at (4,2,0).
            OdGePoint3d image = grip.data->gripPoint() + *dragOffset;
            drawFunc(grip.data, viewportDraw, grip.entity, OdDbGripOperations::kDragImageGrip, &image,
                     m_view.gripSize);
        }
    }
}

OdResult OdEdGripEditor::drag(const OdGeVector3d& offset, int moveFlags)
{
    // The lambda captures by reference and the command lives on the stack. Both are valid only
    // during this call, which is as long as the command stack runs it.
    GripStretchCommand command([&] { return moveHotGrips(offset, moveFlags); });
    try
    {
        odedRegCmds()->executeCommand(&command, m_context.get());
    }
    catch (const OdError& error)
    {
        // The command stack told its reactors that the command failed; the caller gets the code.
        return error.code();
    }
    // Points move only after the command ran without an exception, so the next drag step measures
    // from the moved points.
    for (Grip& grip : m_grips)
        if (grip.hot)
            grip.data->setGripPoint(grip.data->gripPoint() + offset);
    return eOk;
}

OdResult OdEdGripEditor::moveHotGrips(const OdGeVector3d& offset, int moveFlags)
{
    // The hot grips per entity, in selection order.
    std::vector<OdDbObjectId> order;
    // The map groups grips by entity. Because std::map sorts by id, order keeps the entities in
    // the order they were first selected.
    std::map<OdDbObjectId, std::vector<const Grip*>> hotOf;
    for (const Grip& grip : m_grips)
    {
        if (!grip.hot)
            continue;
        auto& list = hotOf[grip.entity];
        if (list.empty())
            order.push_back(grip.entity);
        list.push_back(&grip);
    }
    for (const OdDbObjectId& id : order)
    {
        // Entities are opened for write. Ids that no longer open as entities are skipped without
        // failing the step.
        OdDbEntityPtr entity = OdDbEntity::cast(id.openObject(OdDb::kForWrite));
        if (entity.isNull())
            continue;
        OdResult answer = eOk;
        if (OdDbGripPointsPE* protocol = gripProtocolOf(entity))
        {
            OdDbVoidPtrArray appData;
            // The extension receives the appData of the entity's hot grips in selection order.
            for (const Grip* grip : hotOf[id])
                appData.append(grip->data->appData());
            answer = protocol->moveGripPointsAt(entity, appData, offset, moveFlags);
        }
        else
        {
            OdArray<int> indices;
            // The index form passes the pointIndex of each hot plain grip.
            for (const Grip* grip : hotOf[id])
                indices.append(grip->pointIndex);
            answer = entity->moveGripPointsAt(indices, offset);
        }
        // The first failing entity ends the step. Entities moved before it stay moved.
        if (answer != eOk)
            return answer;
    }
    return eOk;
}

OdResult OdEdGripEditor::rightClick(OdString& menuName, OdRxObjectPtr& menu)
{
    OdDbGripDataPtrArray hotGrips;
    OdDbStubPtrArray entities;
    OdDbGripData::GripRtClkHandler handler = nullptr;
    // The hot grips and their entities go into parallel arrays. The handler is taken from the
    // first hot grip that has one, and that handler gets all the hot grips.
    for (const Grip& grip : m_grips)
    {
        if (!grip.hot)
            continue;
        hotGrips.append(grip.data);
        entities.append(grip.entity);
        if (!handler)
            handler = grip.data->rtClk();
    }
    if (!handler)
        return eNotApplicable;
    // The handler may set m_menuHandler through its last argument. Clearing it first keeps a
    // handler from an earlier menu from receiving choices for this one.
    m_menuHandler = nullptr;
    return handler(hotGrips, entities, menuName, menu, m_menuHandler);
}

void OdEdGripEditor::chooseMenuItem(unsigned int item)
{
    // A choice with no menu handler is ignored.
    if (m_menuHandler)
        m_menuHandler(item);
}

void OdEdGripEditor::end(OdDbGripOperations::GripStatus status)
{
    // Taken out first: a status callback may release what its grip data point to, never the list.
    std::vector<Grip> grips;
    // After the swap, a second end(), such as the destructor after an explicit end, finds no grips
    // and only clears the menu handler.
    grips.swap(m_grips);
    for (Grip& grip : grips)
        if (OdDbGripData::GripOpStatusPtr opStatus = grip.data->gripOpStatFunc())
            opStatus(grip.data, grip.entity, status);
    // Data are deleted only after every status callback ran, so a callback may still reach other
    // grips' data.
    for (Grip& grip : grips)
        delete grip.data;
    // The menu handler belongs to the ended operation and is cleared with it.
    m_menuHandler = nullptr;
}
