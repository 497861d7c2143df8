// The base of every grip element: where a parameter's key point is shown as a handle and how the
// user moved it. The grip stores positions, directions, offsets and state; its parameter reads the
// drag and moves the grip along when it commits.
#pragma once

#include "database/FxCustBlockElement.h"

#include "ge/OdGeVector3d.h"

class CFxCustBlockGripImpl;

/// Base class of the grip kinds. Registered as "CFxCustBlockGrip" (not creatable).
///
/// Setters of the definition (defined position, definition offset and direction, cycling flag) open
/// the graph for write only when the value changes; setters of the current and updated values are
/// per-evaluation data and only check that the graph is open for read.
class CFxCustBlockGrip : public CFxCustBlockElement
{
    OD_RX_DECLARE_MEMBERS(CFxCustBlockGrip);

public:
    /// What the handle offers.
    enum Type
    {
        kTypePoint = 0,     ///< a plain point
        kTypeLinear = 1,    ///< an arrow along a line
        kTypeRotation = 2,
        kTypeAlignment = 3,
        kTypeFlip = 4,
        kTypeList = 5,      ///< a list of states
    };

    /// Whether the grip cannot be dragged (false; true for the alignment grip).
    virtual bool IsFixed() const;
    virtual Type GetType() const = 0;

    const OdGePoint3d& GetDefindedPosition() const;
    const OdGeVector3d& GetDefinitionDirection() const;
    const OdGeVector3d& GetDefinitionOffset() const;
    const OdGePoint3d& GetCurrentPosition() const;
    const OdGeVector3d& GetCurrentDirection() const;
    const OdGeVector3d& GetCurrentOffset() const;
    /// Where the user dragged the key point to.
    const OdGePoint3d& GetUpdatedPosition() const;
    /// Whether the grip takes part in insertion-point cycling (default true).
    bool IsInsertionPointCyclingEnabled() const;
    /// Where the handle is drawn: current position plus current offset.
    OdGePoint3d GetDisplayPosition() const;
    /// The drag of this evaluation: updated minus current position.
    OdGeVector3d GetOffset() const;

    /// Stores the defined position (when it changes) and makes it the current one.
    void SetDefindedPosition(const OdGePoint3d& position);
    /// Stores direction as the definition and the current direction (when it changes).
    void SetDefinitionDirection(const OdGeVector3d& direction);
    /// Stores offset as the definition and the current offset (when it changes).
    void SetDefinitionOffset(const OdGeVector3d& offset);
    /// Current and updated position become position.
    void SetCurrentPosition(const OdGePoint3d& position);
    void SetUpdatedPosition(const OdGePoint3d& position);
    /// A drag of the drawn handle to position: the updated position becomes position minus the
    /// current offset.
    void SetDisplayPosition(const OdGePoint3d& position);
    void SetCurrentDirection(const OdGeVector3d& direction);
    void SetCurrentOffset(const OdGeVector3d& offset);
    /// Opens for write only when the flag changes.
    void SetInsertionPointCyclingEnabled(bool enabled);

    /// The element id of the parameter that shows this grip at one of its points (the first such
    /// parameter among the out-connections), with that point's index in pointIndex when given; 0
    /// (and pointIndex untouched) when there is none.
    int GetParameter(unsigned int* pointIndex = nullptr) const;

    // ---- element protocol -----------------------------------------------------------------------

    /// A grip does nothing itself while evaluating and is never transformed by an action: it
    /// follows its parameter.
    bool BeginEvaluate(CFxDbCustBlockGraphEvaluationContext* context) override;
    bool Evaluate(CFxDbCustBlockGraphEvaluationContext* context) override;
    bool Transform(const OdGeMatrix3d& transform, bool flag) override;
    /// The current position becomes the updated one.
    bool EndEvaluate(CFxDbCustBlockGraphEvaluationContext* context) override;
    /// Positions, direction and offset back to their definition.
    bool Reset(CFxDbCustBlockGraphEvaluationContext* context) override;
    /// The element's value, then current offset, direction and updated position (one 5009 value or
    /// three reals each); the current position becomes the updated one.
    bool LoadInstance(OdSmartPtr<OdResBuf>& chain, CFxDbCustBlockGraphInstanceContext* context) override;
    /// The element's value, then current offset, direction and position as three 40 values each.
    OdSmartPtr<OdResBuf> SaveInstance(CFxDbCustBlockGraphInstanceContext* context) const override;
    /// The base: the grip was moved (current and updated position differ).
    bool NeedEvaluate() const override;
    /// Shown when the owning parameter shows the grip of its point (IsGripVisible(i, true)); false
    /// without an owning parameter.
    bool IsVisible() const override;

protected:
    /// A grip owning impl (a data object of the grip's kind).
    explicit CFxCustBlockGrip(CFxCustBlockGripImpl* impl);

    /// Element fields, then definition offset, definition direction, defined position, a reserved
    /// Int32 (0) and, from graph format 0.3 on, the insertion-point cycling flag (true for older
    /// graphs).
    OdResult dwgInFields(OdDbDwgFiler* filer, CFxDbCustBlockGraph* graph) override;
    void dwgOutFields(OdDbDwgFiler* filer, const CFxDbCustBlockGraph* graph) const override;
    /// The element fields only.
    OdResult dxfInFields(OdDbDxfFiler* filer, CFxDbCustBlockGraph* graph) override;
    void dxfOutFields(OdDbDxfFiler* filer, const CFxDbCustBlockGraph* graph) const override;

    CFxCustBlockGripImpl* gripImpl() const;
    /// Whether current and updated position differ (the global tolerance).
    bool IsMoved() const;
};

using CFxCustBlockGripPtr = OdSmartPtr<CFxCustBlockGrip>;
