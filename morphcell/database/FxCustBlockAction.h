// The base of every action, the element that turns a parameter change into a change of geometry:
// the parameter it follows and the point that drives it, its selection sets with their stretch
// frames, its modifiers, and the transformation of block entities, attributes and other elements.
#pragma once

#include "database/FxCustBlockElement.h"

#include "ge/OdGePoint3d.h"
#include "ge/OdGeVector3d.h"

class CFxCustBlockActionImpl;
class CFxCustBlockParameter;
class OdRxClass;

/// Base class of the action kinds. Registered as "CFxCustBlockAction" (not creatable).
///
/// An action follows one parameter (an in-connection) and transforms one or more selection sets: the
/// entities of the block being evaluated and other elements of the graph (out-connections), each
/// optionally restricted by a stretch frame to the stretch points inside it. A concrete kind
/// computes a matrix from its parameter in Evaluate and hands it to TransformAllSelections; it
/// fixes at construction how many sets it has and which modifiers it uses.
///
/// Every set keeps the entities of the block definition with their framed stretch-point indices
/// (definition entities) and, position by position, the entities of the insertion's block instance
/// that stand for them (current entities). Out-of-range set indices never fail: getters answer
/// empty results and setters do nothing.
class CFxCustBlockAction : public CFxCustBlockElement
{
    OD_RX_DECLARE_MEMBERS(CFxCustBlockAction);

public:
    /// Which modifiers the kind uses (fixed at construction, never filed).
    enum ModifierKind
    {
        kModifierNone = 0,
        kAngleOffsetAndDistanceMultiplier = 1, ///< move-like actions
        kBaseOffset = 2,                       ///< scale and rotate
    };
    /// How the offset of a move-like action is used.
    enum DistanceType
    {
        kDistanceBoth = 0,  ///< as it is
        kDistanceXOnly = 1, ///< projected on the X axis
        kDistanceYOnly = 2, ///< projected on the Y axis
    };
    /// Whether and how a selection set is framed.
    enum SelectionKind
    {
        kSelectionRegular = 0,   ///< no frame
        kSelectionRectangle = 1, ///< the axis-aligned box of two opposite corners
        kSelectionPolygon = 2,   ///< a closed polygon
    };
    /// Why ValidateParameter refused a parameter.
    enum ValidationErrorReason
    {
        kReasonNone = 0,
        kParameterNotAccepted = 1,
        kParameterAlreadyUsed = 2,
    };
    /// Bits of ApplyModifierOffset's flags.
    enum ModifierFlags
    {
        kApplyAngleOffset = 1,
        kApplyDistanceMultiplier = 2,
    };

    // ---- element protocol -----------------------------------------------------------------------

    bool BeginEvaluate(CFxDbCustBlockGraphEvaluationContext* context) override;
    bool Evaluate(CFxDbCustBlockGraphEvaluationContext* context) override;
    bool EndEvaluate(CFxDbCustBlockGraphEvaluationContext* context) override;
    /// The current angle offset and base offset go back to their definition values.
    bool Reset(CFxDbCustBlockGraphEvaluationContext* context) override;
    /// Called when another action moves this one: a mirror negates the current angle offset; an
    /// independent base point (a point of block space) is transformed.
    bool Transform(const OdGeMatrix3d& transform, bool afterRedefine) override;
    /// The element's value, then the current angle offset (one real) or base offset (one 5009 value
    /// or three reals) and, when the context wants object ids, the set count and per set its count
    /// of current entities and their ids. With IsForEvaluate() the loaded offset is replaced by the
    /// definition value. A missing or wrong item, a value that is not finite or a set count other
    /// than the action's answers false and changes nothing of the action's own values.
    bool LoadInstance(OdSmartPtr<OdResBuf>& chain, CFxDbCustBlockGraphInstanceContext* context) override;
    OdSmartPtr<OdResBuf> SaveInstance(CFxDbCustBlockGraphInstanceContext* context) const override;
    /// Only the connection to the parameter counts for dependency ordering.
    bool IsConnectionSuppressed(int id) const override;
    /// Never: an action runs when its parameter changed.
    bool NeedEvaluate() const override;
    /// Some set holds an entity or an element.
    bool IsValid() const override;

    // ---- the action protocol --------------------------------------------------------------------

    /// TransformSelection for every set in order; true when every set answered true (and when there
    /// are none).
    virtual bool TransformAllSelections(CFxDbCustBlockGraphEvaluationContext* context, const OdGeMatrix3d& transform);
    /// Applies transform to set index: its current entities (unless the context ignores block
    /// entities), the attributes of the block reference that stand for them (with the transform
    /// conjugated into world space) and its elements. A framed set (IsAreaRequired) moves only the
    /// framed stretch points of an entity or element by the translation of transform; the others
    /// are transformed whole. Unlocked attribute definitions are left alone. The identity changes
    /// nothing and answers true; an index out of range or a transform that is not finite changes
    /// nothing and answers false. An entity that cannot be opened or that belongs to a block other
    /// than the context's, and a missing element, are reported and skipped.
    virtual bool TransformSelection(CFxDbCustBlockGraphEvaluationContext* context, unsigned int index,
                                    const OdGeMatrix3d& transform);
    /// Whether the kind fixes the driving point itself (SetParameterPointIndex then does nothing).
    virtual bool IsParameterPointIndexReadOnly() const;
    /// Whether the action is driven by one particular point of its parameter (true in the base).
    virtual bool HasParameterPointIndex() const;
    /// Whether set index is framed. Every kind answers it; the base reports "!\"Override me!\"" and
    /// answers false.
    virtual bool IsAreaRequired(unsigned int index) const;
    /// The parameter classes the kind follows (derived classes count). Every kind answers it; the
    /// base reports "!\"Override me!\"" and answers none.
    virtual OdArray<OdRxClass*> GetAcceptableParameters() const;
    /// Whether a parameter may drive at most one action of this kind (false in the base).
    virtual bool IsOneActionPerParameter() const;
    /// Whether the element parameterId of the graph graphId may drive this action. reason tells why
    /// not: kParameterNotAccepted for a class the kind does not follow, kParameterAlreadyUsed when
    /// the kind takes one action per parameter and another action of exactly this class already
    /// follows it; kReasonNone when the graph or the element is missing.
    virtual bool ValidateParameter(const OdDbObjectId& graphId, const int& parameterId,
                                   ValidationErrorReason& reason) const;

    // ---- parameter link -------------------------------------------------------------------------

    /// The element id of the parameter the action follows (0 = none).
    int GetParameter() const;
    /// Follows the parameter parameterId (the old one is disconnected); true.
    bool SetParameter(int parameterId);
    /// Which point of the parameter drives the action (0 by default).
    unsigned int GetParameterPointIndex() const;
    /// Stores index unless the kind fixes it; opens for write only when it changes.
    void SetParameterPointIndex(unsigned int index);

    // ---- modifiers ------------------------------------------------------------------------------

    ModifierKind GetModifierKind() const;
    /// The distance multiplier, the definition angle offset and the distance type, for an action
    /// with those modifiers (false, outputs untouched, otherwise). Outputs may be null.
    bool HasAngleOffsetAndDistanceMultiplier(double* distanceMultiplier, double* angleOffset, DistanceType* type) const;
    /// Stores the multiplier, the type and the angle (as definition and current angle offset) when
    /// they differ (reals by more than 1e-10). False for an action without those modifiers and for
    /// values that are not finite (nothing stored).
    bool SetAngleOffsetAndDistanceMultiplier(double distanceMultiplier, double angleOffset, DistanceType type);
    /// The definition base offset and whether it is relative to the parameter's first point, for an
    /// action with a base offset (false, outputs untouched, otherwise). Outputs may be null.
    bool HasBaseOffset(OdGeVector3d* offset, bool* relative) const;
    /// Stores the offset (as definition and current base offset) and the flag when they differ.
    /// False for an action without a base offset and for an offset that is not finite.
    bool SetBaseOffset(const OdGeVector3d& offset, bool relative);
    /// The angle offset and base offset this evaluation uses.
    double GetCurrentAngleOffset() const;
    const OdGeVector3d& GetCurrentBaseOffset() const;
    /// Whether the base offset is a point of block space rather than relative to the parameter.
    bool IsIndependentBasePoint() const;
    /// For an action with an angle offset and a distance multiplier: projects offset as the distance
    /// type says, then with kApplyAngleOffset rotates it about Z by the current angle offset and
    /// with kApplyDistanceMultiplier scales it by the multiplier. Other actions leave it alone.
    void ApplyModifierOffset(OdGeVector3d& offset, int flags) const;

    // ---- selection sets -------------------------------------------------------------------------

    /// The number of selection sets.
    unsigned int GetRequiredSelectionSetCount() const;
    /// The definition entities of set index; indices (when given) is cleared and receives each
    /// entity's framed stretch-point indices (empty: the whole entity).
    OdArray<OdDbObjectId> GetEntities(unsigned int index, OdArray<OdArray<int>>* indices = nullptr) const;
    /// Makes ids the definition entities of set index, entity k with indices[k] when indices has it
    /// (else none), and the current entities. Opens for write only when the list changes.
    void SetEntities(unsigned int index, const OdArray<OdDbObjectId>& ids, const OdArray<OdArray<int>>* indices = nullptr);
    const OdArray<OdDbObjectId>& GetCurrentEntities(unsigned int index) const;
    /// The elements of set index, with their framed stretch-point indices as GetEntities gives them.
    OdArray<int> GetElements(unsigned int index, OdArray<OdArray<int>>* indices = nullptr) const;
    /// Makes elementIds the elements of set index (their out-connections follow). In a graph, ids
    /// the graph does not hold and the action's own id are left out, with their indices.
    void SetElements(unsigned int index, const OdArray<int>& elementIds, const OdArray<OdArray<int>>* indices = nullptr);
    /// The frame of set index: two corners of a rectangle, the vertices of a polygon, or none.
    const OdArray<OdGePoint3d>& GetSelectionDefinition(unsigned int index) const;
    bool IsRegularSelection(unsigned int index) const;
    bool IsRectangleSelection(unsigned int index) const;
    bool IsPolygonSelection(unsigned int index) const;
    /// Frames set index: with polygon the points in order, else the box of the first two. No points,
    /// fewer than two, or a set that is not framed (IsAreaRequired) make it regular. A frame that
    /// encloses no area, a polygon of fewer than three points or with crossing or touching edges and
    /// points that are not finite are refused: false, the set unchanged. Opens for write only when
    /// the set changes.
    bool SetSelectionDefinition(unsigned int index, const OdArray<OdGePoint3d>* points, bool polygon);
    /// Recomputes the framed stretch points of set index (every set when index is the count) with the
    /// frame moved by offset, storing a set that changed. A frame that is refused (see
    /// SetSelectionDefinition) leaves its set as it is.
    void RecalculateSelectionSetByDefinition(unsigned int index, const OdGeVector3d& offset);

protected:
    /// An action owning impl (a data object of the action's kind, which fixes its set count and
    /// modifier kind).
    explicit CFxCustBlockAction(CFxCustBlockActionImpl* impl);

    /// Element fields, parameter id and point index, the modifiers of the kind (the packed angle
    /// offset and the multiplier, or the base offset and the independence flag), then the sets. A
    /// negative count, a value that is not finite and a distance type other than 0, 1 and 2 are
    /// refused (eInvalidData): the action then keeps its filed form.
    OdResult dwgInFields(OdDbDwgFiler* filer, CFxDbCustBlockGraph* graph) override;
    void dwgOutFields(OdDbDwgFiler* filer, const CFxDbCustBlockGraph* graph) const override;
    /// The element fields only.
    OdResult dxfInFields(OdDbDxfFiler* filer, CFxDbCustBlockGraph* graph) override;
    void dxfOutFields(OdDbDxfFiler* filer, const CFxDbCustBlockGraph* graph) const override;
    /// An action whose parameter is gone removes itself (when fixing); otherwise every set is
    /// framed again with the parameter's displacement and a set that differs counts as an error.
    void Audit(OdDbAuditInfo* auditInfo) override;
    /// Drops the definition entities (with their current entities) that can no longer be opened.
    void Cleanup() override;

    /// The parameter the action follows, or null when the graph holds no parameter of that id.
    CFxCustBlockParameter* FindParameter() const;
    /// The evaluation of move-like kinds: the displacement of the driving point of the parameter
    /// (GetEffectiveOffset) with every modifier applied, as a translation of every set. False
    /// without a parameter.
    bool TranslateByParameterOffset(CFxDbCustBlockGraphEvaluationContext* context);
    /// The base point of kinds with a base offset: the current base offset itself with an
    /// independent base point, else parameter's updated point 0 moved by it.
    OdGePoint3d GetBasePoint(const CFxCustBlockParameter& parameter) const;

    CFxCustBlockActionImpl* actionImpl() const;
};

using CFxCustBlockActionPtr = OdSmartPtr<CFxCustBlockAction>;
