// Constants of grip editing: how a grip is drawn, what happened to a grip operation, the flags
// handed to grip callbacks and to the grip-points protocol.
#pragma once

/// Constants of grip editing (scoped by this struct: OdDbGripOperations::kHotGrip).
struct OdDbGripOperations
{
    /// How a grip is being drawn.
    enum DrawType
    {
        kWarmGrip = 0,     ///< shown, not under the cursor
        kHoverGrip = 1,    ///< under the cursor
        kHotGrip = 2,      ///< picked
        kDragImageGrip = 3 ///< the image dragged with the cursor
    };

    /// What the editor tells a grip's operation-status callback.
    enum GripStatus
    {
        kGripStart = 0,
        kGripEnd = 1,   ///< the grip operation ended
        kGripAbort = 2, ///< the grip operation was aborted
        kStretch = 3,
        kMove = 4,
        kRotate = 5,
        kScale = 6,
        kMirror = 7,
        kDimFocusChanged = 8,
        kPopUpMenu = 9
    };

    /// Context flags of the hot-grip callback.
    enum GripContextFlags
    {
        kSharedGrip = 1,   ///< the grip is shared by several selected entities
        kMultiHotGrip = 2  ///< several grips are hot
    };

    /// Flags of OdDbGripPointsPE::getGripPoints.
    enum GetGripPointsFlags
    {
        kGripPointsOnly = 1,
        kCyclableGripsOnly = 2,
        kDynamicDimMode = 4,
        kNoMultiModesGrip = 8
    };

    /// Flags of OdDbGripPointsPE::moveGripPointsAt.
    enum MoveGripPointsFlags
    {
        kOsnapped = 1,
        kPolar = 2,
        kOtrack = 4,
        kZdir = 8,
        kKeyboard = 16,
        kDragging = 32
    };
};
