// The base of every parameter, the element a user changes: its points with defined, current and
// updated positions and their grips, its value descriptions, evaluation, filing and per-insertion
// values.
#pragma once

#include "database/FxCustBlockElement.h"

#include "ge/OdGeVector3d.h"

#include <vector>

class CFxCustBlockGrip;
class CFxCustBlockParameterImpl;
class CFxCustBlockParameterValueInfo;
class OdDbBlockReference;
class OdDbDimData;

/// Base class of the parameter kinds. Registered as "CFxCustBlockParameter" (not creatable).
///
/// Every point keeps three positions: defined (its place in the master block), current (where it is
/// in this insertion) and updated (where it has been asked to go). Setting a value or dragging a
/// grip writes updated positions; the parameter then needs evaluation, during which actions read
/// GetEffectiveOffset, and EndEvaluate commits updated into current and moves the grips there.
/// Positions of a point index outside the point range answer the origin and change nothing.
class CFxCustBlockParameter : public CFxCustBlockElement
{
    OD_RX_DECLARE_MEMBERS(CFxCustBlockParameter);

public:
    /// IsValid() and every point with a grip shows it (IsGripVisible(i, false)).
    virtual bool IsValidParameter() const;
    /// The value of description index, from the updated positions; the base has none (null).
    virtual OdSmartPtr<OdResBuf> GetValue(unsigned int index);
    /// The base answers whether value already equals GetValue(index) (within 1e-10); each kind
    /// writes updated positions when it does not.
    virtual bool SetValue(unsigned int index, OdSmartPtr<OdResBuf> value);
    /// The value with every point at its defined position; the updated positions are left exactly as
    /// they were.
    virtual OdSmartPtr<OdResBuf> GetDefinitionValue(unsigned int index);
    /// Makes value the definition value: SetValue from the defined positions, then the resulting
    /// updated positions become the defined ones. Answers SetValue's answer.
    virtual bool SetDefinitionValue(unsigned int index, OdSmartPtr<OdResBuf> value);
    /// The number of points.
    virtual unsigned int GetMaxPointCount() const;
    /// The grip element id of point index (0 when there is none).
    virtual int GetGrip(unsigned int index) const;
    /// Connects gripId as the grip of point index (the old grip is disconnected).
    virtual void SetGrip(unsigned int index, int gripId);
    /// Whether the grip of point index is shown: it exists, the parameter is visible (when
    /// checkVisibility is set) and dragging it drives a connected action (for parameters of two or
    /// more points, an action tied to this point or to no particular point).
    virtual bool IsGripVisible(unsigned int index, bool checkVisibility) const;
    virtual OdGePoint3d GetDefinedPosition(unsigned int index) const;
    /// Moves the point's definition (write check): its grip's defined position follows, its grip's
    /// definition offset changes so that the grip stays where it was drawn, and current and updated
    /// position become the new one.
    virtual void SetDefinedPosition(unsigned int index, const OdGePoint3d& position);
    virtual OdGePoint3d GetCurrentPosition(unsigned int index) const;
    /// Current and updated position become position (per-insertion data: no write check).
    virtual void SetCurrentPosition(unsigned int index, const OdGePoint3d& position);
    virtual OdGePoint3d GetUpdatedPosition(unsigned int index) const;
    /// The updated position becomes position (per-insertion data: no write check).
    virtual void SetUpdatedPosition(unsigned int index, const OdGePoint3d& position);
    /// Where the grip of point index is defined: the defined position.
    virtual OdGePoint3d GetDefinedGripPosition(unsigned int index) const;
    virtual bool IsChain() const;
    virtual void SetChain(bool chain);
    /// Whether the values appear in the property palette.
    virtual bool IsPropertyVisible() const;
    virtual void SetPropertyVisible(bool visible);
    /// IsValid().
    virtual bool IsPropertyEnabled() const;
    /// Whether the parameter takes part in the palette order (true).
    virtual bool IsOrderSupported() const;
    /// Place among the parameters in the property palette (0 = none).
    virtual int GetOrder() const;
    /// Stores the order (write check first).
    virtual void SetOrder(int order);
    /// The out-connections that are actions, in stored order.
    virtual OdArray<int> GetConnectedActions() const;
    /// Dimensions shown while dragging; the base shows none (false).
    virtual bool CreateDimensionData(OdSmartPtr<OdDbBlockReference> reference, unsigned int index,
                                     OdArray<OdDbDimData*>& dimensions) const;
    virtual int GetDefaultGripMarkerIdx() const;
    /// The drag of this evaluation at point index: updated minus current position.
    virtual OdGeVector3d GetEffectiveOffset(unsigned int index);
    virtual bool IsConstraintParameter() const;
    /// How many points the block editor asks for when the parameter is placed (0 in the base).
    virtual unsigned int GetRequiredDefinitionPointCount() const;

    // ---- element protocol -----------------------------------------------------------------------

    /// Current becomes updated for every point; the grips move there.
    bool EndEvaluate(CFxDbCustBlockGraphEvaluationContext* context) override;
    /// Every point back at its defined position, then committed.
    bool Reset(CFxDbCustBlockGraphEvaluationContext* context) override;
    /// Updated positions (unless currentOnly) and current positions (unless chained) by transform;
    /// each grip's current position becomes transform x its updated position.
    bool Transform(const OdGeMatrix3d& transform, bool currentOnly) override;
    /// All points: as Transform by the translation; some points: those are moved by offset.
    bool StretchPoints(const OdArray<int>& indices, const OdGeVector3d& offset, bool currentOnly) override;
    /// The updated positions of all points.
    OdArray<OdGePoint3d> GetStretchPoints() override;
    /// The element's value, then the updated position of every point (one 5009 value or three reals).
    bool LoadInstance(OdSmartPtr<OdResBuf>& chain, CFxDbCustBlockGraphInstanceContext* context) override;
    /// The element's value, then the current position of every point as three 40 values.
    OdSmartPtr<OdResBuf> SaveInstance(CFxDbCustBlockGraphInstanceContext* context) const override;
    /// Some point's current and updated positions differ.
    bool NeedEvaluate() const override;
    /// At least one action is connected.
    bool IsValid() const override;
    /// The element's name, then a generated name for every value description whose name is empty or
    /// taken by another description of the graph.
    void ValidateAndUpdateName(const CFxDbCustBlockGraph* graph) override;
    using CFxCustBlockElement::ValidateAndUpdateName;

    // ---- points and value descriptions ----------------------------------------------------------

    unsigned int GetPointCount() const;
    unsigned int GetValueInfoCount() const;
    /// Null when index is out of range.
    const CFxCustBlockParameterValueInfo* GetValueInfo(unsigned int index) const;
    CFxCustBlockParameterValueInfo* GetValueInfoForModify(unsigned int index);
    const OdGePoint3d& GetActivityIconPosition() const;
    /// Write check only when the position changes.
    void SetActivityIconPosition(const OdGePoint3d& position);

protected:
    /// Puts every updated position back as it was when it was made, should a computation leave
    /// one of them not finite (a value or a drag at the edge of the representable range): nothing
    /// of a parameter turns NaN or infinite.
    class FiniteUpdateGuard
    {
    public:
        explicit FiniteUpdateGuard(CFxCustBlockParameter& parameter);
        ~FiniteUpdateGuard();
        FiniteUpdateGuard(const FiniteUpdateGuard&) = delete;
        FiniteUpdateGuard& operator=(const FiniteUpdateGuard&) = delete;

    private:
        CFxCustBlockParameter& m_parameter;
        std::vector<OdGePoint3d> m_saved;
    };

    /// A parameter owning impl (a data object of the parameter's kind).
    explicit CFxCustBlockParameter(CFxCustBlockParameterImpl* impl);

    /// The grip element of point index, or null.
    CFxCustBlockGrip* FindGrip(unsigned int index) const;
    /// The drag of the grip of point index in this evaluation: its updated minus its current
    /// position. Zero without a grip, and for a drag that is not finite (a drag to a point at
    /// infinity moves nothing).
    OdGeVector3d GetGripDrag(unsigned int index) const;
    /// The definition of point index and its grip's move to position (write check, as
    /// SetDefinedPosition does), and its current and updated positions become position directly:
    /// for kinds whose points depend on each other and that place several points at once.
    void StoreDefinedPosition(unsigned int index, const OdGePoint3d& position);

    /// Element fields, then per point its grip id and defined position, per value description its
    /// value set, the chain and property-visible flags, the activity icon position (graph format 0.1
    /// and later) and the order (format 1.1 only). A graph of format 1.5 files no order here.
    OdResult dwgInFields(OdDbDwgFiler* filer, CFxDbCustBlockGraph* graph) override;
    void dwgOutFields(OdDbDwgFiler* filer, const CFxDbCustBlockGraph* graph) const override;

    CFxCustBlockParameterImpl* parameterImpl() const;

private:
    friend class CFxCustBlockParameterValueInfo;
};

using CFxCustBlockParameterPtr = OdSmartPtr<CFxCustBlockParameter>;
