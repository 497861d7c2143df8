// A small grip editor: asks selected entities for their grips through their grip-points extension
// and plays the editor's part (hover, pick, tooltips, dimensions, drawing, drags as commands,
// right-click menus, end or abort) for tests and tools.
#pragma once

#include "db/OdDbObjectId.h"
#include "ed/OdEdCommand.h"
#include "entities/OdDbDimData.h"
#include "ge/OdGeVector3d.h"
#include "grip/OdDbGripData.h"

#include <memory>
#include <vector>

class OdGiViewportDraw;

/// Drives grip editing of a selection as an editor does. select() asks each entity for its grips:
/// the OdDbGripPointsPE extension of its class (found through queryX) for grip data, or, without
/// one, the entity's own grip points as plain grips. The editor owns the grip data from then on: it
/// tells every grip's status callback how the operation ended and deletes the data (end(), a new
/// select(), the destructor, which aborts). Entries the extension left null are skipped.
class OdEdGripEditor
{
public:
    struct Grip
    {
        OdDbObjectId entity;
        OdDbGripData* data = nullptr;
        /// Position among the entity's own grip points (plain grips), -1 for extension grips.
        int pointIndex = -1;
        bool hot = false;
    };

    /// The view the grips are asked for in.
    struct View
    {
        double viewUnitSize = 1.0;
        int gripSize = 5;
        OdGeVector3d viewDir = OdGeVector3d::kZAxis;
    };

    /// An editor whose drags run with context (may be null), in the default view.
    explicit OdEdGripEditor(OdEdCommandContext* context = nullptr);
    OdEdGripEditor(OdEdCommandContext* context, const View& view);
    ~OdEdGripEditor();
    OdEdGripEditor(const OdEdGripEditor&) = delete;
    OdEdGripEditor& operator=(const OdEdGripEditor&) = delete;

    /// Ends the current operation as aborted, then collects the grips of entities (those that open
    /// as entities). Answers the first answer other than eOk of an extension (its grips are kept).
    OdResult select(const OdDbObjectIdArray& entities, int getGripPointsFlags = 0);
    const std::vector<Grip>& grips() const { return m_grips; }

    /// The hover callback of a grip (eOk without one). Throws OdError_InvalidIndex for a bad index.
    OdResult hover(std::size_t index);
    /// Makes a grip hot and calls its hot-grip callback with the context flags kMultiHotGrip (other
    /// grips are hot already) and kSharedGrip (a grip of another selected entity is at the same
    /// point). A grip whose callback refuses (another answer than eOk) does not become hot.
    OdResult pick(std::size_t index);
    /// The tooltip of a grip, or null.
    const wchar_t* toolTip(std::size_t index);
    /// The dimension data of a grip: the hot-grip (hot) or hover dimension callback's.
    std::vector<std::unique_ptr<OdDbDimData>> dimensions(std::size_t index, bool hot, double dimScale = 1.0);
    /// Draws every grip through its viewport callback: hot grips as kHotGrip, others as kWarmGrip;
    /// with dragOffset, the hot grips also as kDragImageGrip at their point moved by it.
    void draw(OdGiViewportDraw* viewportDraw, const OdGeVector3d* dragOffset = nullptr);
    /// One drag step of the hot grips as the command "GRIP_STRETCH" of the command stack: each
    /// entity with hot grips is opened for write and its extension moves them by offset (grip data
    /// form), or the entity itself (index form). Answers eOk, or the first failure (the command
    /// then failed); the grip points move with the offset on success.
    OdResult drag(const OdGeVector3d& offset, int moveFlags = OdDbGripOperations::kDragging);
    /// The right-click menu of the hot grips: the first hot grip with a menu callback is asked with
    /// all hot grips and their entities. Answers eNotApplicable when none has one.
    OdResult rightClick(OdString& menuName, OdRxObjectPtr& menu);
    /// Reports the choice of a menu item (numbered from 1) to the handler of the last menu.
    void chooseMenuItem(unsigned int item);
    /// Ends the grip operation: every grip's status callback hears status, then the grip data are
    /// deleted and the selection is empty.
    void end(OdDbGripOperations::GripStatus status = OdDbGripOperations::kGripEnd);

private:
    Grip& gripAt(std::size_t index);
    OdResult moveHotGrips(const OdGeVector3d& offset, int moveFlags);

    OdEdCommandContextPtr m_context;
    View m_view;
    std::vector<Grip> m_grips;
    OdDbGripData::ContextMenuItemIndexPtr m_menuHandler = nullptr;
};
