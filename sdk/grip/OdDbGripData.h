// One grip of an entity as the editor shows it: position, the application's data and the
// callbacks the editor calls while the grip is drawn, hovered, picked, dragged and released.
#pragma once

#include "base/OdArray.h"
#include "base/OdResult.h"
#include "base/OdString.h"
#include "ge/OdGePoint3d.h"
#include "grip/OdDbGripOperations.h"
#include "grip/OdDbGripPointsPE.h"
#include "rx/OdRxObject.h"

#include <optional>

class OdDbDimData;
class OdGiViewportDraw;
class OdGiWorldDraw;
class OdRxClass;
struct OdDbStub;

using OdDbDimDataPtrArray = OdArray<OdDbDimData*>;
using OdDbStubPtrArray = OdArray<OdDbStub*>;

/// A grip. Grip-points extensions make grip data with new and hand them to the editor in an
/// OdDbGripDataPtrArray; the editor deletes them when the grip operation is over, after telling the
/// operation-status callback (the application data is the application's to release there).
/// Callbacks left null are not called.
class OdDbGripData
{
public:
    /// Bit flags (bitFlags()).
    enum Flags
    {
        kSkipWhenShared = 1,           ///< not shown when several selected entities share it
        kDisableRubberBandLine = 2,    ///< no rubber-band line while dragging
        kDisableModeKeywords = 4,      ///< no stretch/move/rotate keywords while hot
        kDrawAtDragImageGripPoint = 8, ///< drawn at the dragged point while dragging
        kTriggerGrip = 16,             ///< a click runs the hot-grip callback without dragging
        kTurnOnForcedPick = 32,
        kMapGripHotToRtClk = 64,       ///< picking the grip opens its right-click menu
        kGizmosEnabled = 128,
        kGripIsPerViewport = 256,
    };

    /// Picking (hot) or hovering over the grip; contextFlags are OdDbGripOperations::GripContextFlags.
    using GripOperationPtr = OdResult (*)(OdDbGripData* grip, OdDbStub* entity, int contextFlags);
    /// Drawing the grip in a viewport; imageGripPoint is the dragged point for kDragImageGrip.
    using GripViewportDrawPtr = void (*)(OdDbGripData* grip, OdGiViewportDraw* viewportDraw, OdDbStub* entity,
                                         OdDbGripOperations::DrawType type, OdGePoint3d* imageGripPoint,
                                         int gripSize);
    /// Drawing the grip independently of the view; answering false asks for viewport drawing.
    using GripWorldDrawPtr = bool (*)(OdDbGripData* grip, OdGiWorldDraw* worldDraw, OdDbStub* entity,
                                      OdDbGripOperations::DrawType type, OdGePoint3d* imageGripPoint,
                                      double gripSize);
    /// What became of the grip operation (kGripEnd, kGripAbort, ...).
    using GripOpStatusPtr = void (*)(OdDbGripData* grip, OdDbStub* entity, OdDbGripOperations::GripStatus status);
    /// The tooltip; the text stays valid until the next call.
    using GripToolTipPtr = const wchar_t* (*)(OdDbGripData* grip);
    /// Dimension input while the grip is hovered or hot: appends dimension data (new) to dimData.
    using GripDimensionPtr = void (*)(OdDbGripData* grip, OdDbStub* entity, double dimScale,
                                      OdDbDimDataPtrArray& dimData);
    /// Called with the number (from 1) of the menu item the user chose.
    using ContextMenuItemIndexPtr = void (*)(unsigned int itemIndex);
    /// The right-click menu of the hot grips: fills menuName, menu (an object of the host's menu
    /// class) and the handler of the choice.
    using GripRtClkHandler = OdResult (*)(const OdDbGripDataPtrArray& hotGrips, const OdDbStubPtrArray& entities,
                                          OdString& menuName, OdRxObjectPtr& menu, ContextMenuItemIndexPtr& handler);
    /// The point the user gave while the grip is hot; may replace it (changedPoint, newPoint).
    using GripInputPointPtr = OdResult (*)(OdDbGripData* grip, OdDbStub* entity, bool& changedPoint,
                                           OdGePoint3d& newPoint, const OdGePoint3d& computedPoint);

    OdDbGripData() = default;
    OdDbGripData(const OdGePoint3d& point, void* appData, OdRxClass* appDataClass = nullptr,
                 GripOperationPtr hotGrip = nullptr, GripOperationPtr hover = nullptr,
                 GripOpStatusPtr opStatus = nullptr);

    const OdGePoint3d& gripPoint() const { return m_gripPoint; }
    void setGripPoint(const OdGePoint3d& point) { m_gripPoint = point; }
    /// The application's data (a custom grip hands itself over here); not owned.
    void* appData() const { return m_appData; }
    void setAppData(void* appData) { m_appData = appData; }
    /// The class of the application's data (its isA()), so that callbacks can tell their own grips.
    OdRxClass* appDataOdRxClass() const { return m_appDataClass; }
    void setAppDataOdRxClass(OdRxClass* cls) { m_appDataClass = cls; }
    /// The point a drag of this grip is measured from, or null (the grip point).
    const OdGePoint3d* alternateBasePoint() const { return m_alternateBasePoint ? &*m_alternateBasePoint : nullptr; }
    /// Copies point; null removes the alternate base point.
    void setAlternateBasePoint(const OdGePoint3d* point);
    unsigned int bitFlags() const { return m_bitFlags; }
    void setBitFlags(unsigned int flags) { m_bitFlags = flags; }

    GripOperationPtr hotGripFunc() const { return m_hotGrip; }
    void setHotGripFunc(GripOperationPtr f) { m_hotGrip = f; }
    GripOperationPtr hoverFunc() const { return m_hover; }
    void setHoverFunc(GripOperationPtr f) { m_hover = f; }
    GripViewportDrawPtr viewportDraw() const { return m_viewportDraw; }
    void setViewportDraw(GripViewportDrawPtr f) { m_viewportDraw = f; }
    GripWorldDrawPtr worldDraw() const { return m_worldDraw; }
    void setWorldDraw(GripWorldDrawPtr f) { m_worldDraw = f; }
    GripOpStatusPtr gripOpStatFunc() const { return m_opStatus; }
    void setGripOpStatFunc(GripOpStatusPtr f) { m_opStatus = f; }
    GripToolTipPtr toolTipFunc() const { return m_toolTip; }
    void setToolTipFunc(GripToolTipPtr f) { m_toolTip = f; }
    GripDimensionPtr hoverDimensionFunc() const { return m_hoverDimension; }
    void setHoverDimensionFunc(GripDimensionPtr f) { m_hoverDimension = f; }
    GripDimensionPtr hotGripDimensionFunc() const { return m_hotGripDimension; }
    void setHotGripDimensionFunc(GripDimensionPtr f) { m_hotGripDimension = f; }
    GripRtClkHandler rtClk() const { return m_rtClk; }
    void setRtClk(GripRtClkHandler f) { m_rtClk = f; }
    GripInputPointPtr inputPointFunc() const { return m_inputPoint; }
    void setInputPointFunc(GripInputPointPtr f) { m_inputPoint = f; }

private:
    OdGePoint3d m_gripPoint;
    void* m_appData = nullptr;
    OdRxClass* m_appDataClass = nullptr;
    std::optional<OdGePoint3d> m_alternateBasePoint;
    unsigned int m_bitFlags = 0;
    GripOperationPtr m_hotGrip = nullptr;
    GripOperationPtr m_hover = nullptr;
    GripViewportDrawPtr m_viewportDraw = nullptr;
    GripWorldDrawPtr m_worldDraw = nullptr;
    GripOpStatusPtr m_opStatus = nullptr;
    GripToolTipPtr m_toolTip = nullptr;
    GripDimensionPtr m_hoverDimension = nullptr;
    GripDimensionPtr m_hotGripDimension = nullptr;
    GripRtClkHandler m_rtClk = nullptr;
    GripInputPointPtr m_inputPoint = nullptr;
};
