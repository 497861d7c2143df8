// The block graph object: the database object that owns the elements of one customizable block
// definition, hands out their ids, files them, audits them and evaluates them.
#pragma once

#include "database/FxCustBlockElement.h"

#include "db/OdDbObject.h"

#include <vector>

class CFxCustBlockProxyElement;
class CFxDbCustBlockAttributeSnapshot;
class CFxDbCustBlockGraphImpl;
class CFxDbCustBlockGraphInstanceContext;
class CFxDbCustBlockStorage;
class OdDbFullSubentPath;
class OdGePoint3d;

/// The graph of one master block. Elements are kept in ascending id order; ids are handed out by
/// the graph and never reused while a higher id exists. Every element is filed through its proxy
/// form, so that elements of unknown classes and graphs of other format versions survive unchanged.
/// Registered as "FxDbCustBlockGraph" (DXF name "FX_BLOCK_GRAPH").
class CFxDbCustBlockGraph : public OdDbObject
{
    OD_RX_DECLARE_MEMBERS(CFxDbCustBlockGraph);

public:
    /// Kinds of the change records told to CFxCustBlockGraphReactor objects on close.
    enum ChangeKind
    {
        kChangeAppended = 0,
        kChangeModified = 1,
        kChangeRemoved = 2,
    };
    /// The format version this build writes.
    static constexpr int kCurrentMajorVersion = 1;
    static constexpr int kCurrentMinorVersion = 5;

    ~CFxDbCustBlockGraph() override;

    // ---- elements -------------------------------------------------------------------------------

    /// Adds element with a unique name and the next free id, taking it from the graph it belongs to.
    /// An element of this graph is left as it is. False only for a null element.
    bool AppendNode(CFxCustBlockElementPtr element);
    /// Drops the element with that id after telling both ends of its connections; false for an
    /// unknown id.
    bool RemoveNode(int id);
    /// The element with that id; null for id 0, and null with the assertion "0" for an unknown id.
    CFxCustBlockElementPtr GetNode(int id) const;
    bool HasNode(int id) const;
    /// Every element id, ascending.
    OdArray<int> GetAllNodeIds() const;
    /// False for a null class and for a unique class (IsUnique()) of which an element is present.
    bool CanNodeBeAdded(OdRxClass* elementClass) const;
    /// True when the graph holds neither a parameter nor a proxy element.
    bool IsEmpty() const;
    /// Cleanup() of every element, in id order.
    void Cleanup();

    // ---- evaluation and per-insertion values ------------------------------------------------------

    /// Reset() of every element with an evaluation context on blockId.
    void Reset(const OdDbObjectId& blockId, bool ignoreBlockEntities);
    /// Evaluates the elements that need it and everything downstream of them on the block blockId,
    /// in three passes (BeginEvaluate, Evaluate, EndEvaluate); with solveConstraints the answer is the
    /// constraint solver's, else true.
    bool Evaluate(const OdDbObjectId& blockId, bool modifyBlockReferences, bool solveConstraints);
    /// Replays a loaded record on a freshly built block (after the master block was redefined), in
    /// dependency and priority order.
    void EvaluateFromBlockDefinition(const OdDbObjectId& blockId, bool ignoreBlockEntities, bool solveConstraints);
    /// The per-insertion record: GUID, number of element blocks, per element (id, value count,
    /// values), "VERSION", major * 100 + minor.
    OdSmartPtr<OdResBuf> SaveInstance(CFxDbCustBlockGraphInstanceContext* context);
    /// Applies a per-insertion record; true when every listed element accepted its values.
    bool LoadInstance(OdSmartPtr<OdResBuf> chain, CFxDbCustBlockGraphInstanceContext* context);
    /// Marks a sub-entity as fixed for the constraint solve that ends the running evaluation.
    void AppendFixedPath(const OdDbFullSubentPath& path);

    // ---- attributes of block references -----------------------------------------------------------

    /// Captures, before the block of the reference referenceId changes, its attribute definitions
    /// with their placement and the reference's attributes, per tag. snapshot receives a new
    /// snapshot that the caller owns (delete it, or hand it to a std::unique_ptr); it is empty when
    /// referenceId is not a block reference.
    static void BeginUpdateAttributes(const OdDbObjectId& referenceId, CFxDbCustBlockAttributeSnapshot*& snapshot);
    /// Brings the attributes of the reference referenceId in line with their definitions, pairing
    /// them by tag (case ignored) in order: each attribute takes its definition's invisible and
    /// lock-position flags, and is re-placed from the definition under the reference's block
    /// transform, keeping its text, multi-line contents and the field on its text, when
    /// - snapshot is null (one is taken now): the attribute is not where its definition puts it;
    /// - snapshot came from BeginUpdateAttributes: its definition moved since.
    /// The snapshot stays the caller's.
    static void UpdateAttributes(const OdDbObjectId& referenceId, CFxDbCustBlockAttributeSnapshot* snapshot);

    // ---- graph data -----------------------------------------------------------------------------

    OdDbObjectId GetBlockDefinitionId() const;
    void SetBlockDefinitionId(const OdDbObjectId& blockId);
    int GetCurrentVisibilityParameter() const;
    /// Stores the id and makes sure the graph has a settings element.
    void SetCurrentVisibilityParameter(int parameterId);
    int GetMajorVersion() const;
    int GetMinorVersion() const;
    /// The graph's identity, written into every per-insertion record.
    OdString GetGuid() const;

    // ---- insertion-point cycling and parameter order ----------------------------------------------

    /// The cycling list, or every grip id ascending when it is empty; with enabledOnly only grips
    /// whose insertion-point cycling is enabled.
    OdArray<int> GetCyclingOrder(bool enabledOnly) const;
    /// Moves the grip at position from to position to (both clamped to the list) and stores the
    /// result as the cycling list.
    void MoveCyclingOrder(unsigned int from, unsigned int to);
    /// The origin, then the updated positions of the enabled grips in cycling order; positions held by
    /// alignment grips are listed once, under the alignment grip's id. ids receives the element ids
    /// (0 for the origin).
    OdArray<OdGePoint3d> GetCyclingPoints(OdArray<int>* ids) const;
    /// Renumbers the ordered parameters 1, 2, 3, ... with parameterId placed at the order it asks for.
    void SyncParametersOrder(int parameterId);

    // ---- database object ------------------------------------------------------------------------

    OdResult dwgInFields(OdDbDwgFiler* filer) override;
    void dwgOutFields(OdDbDwgFiler* filer) const override;
    OdResult dxfInFields(OdDbDxfFiler* filer) override;
    void dxfOutFields(OdDbDxfFiler* filer) const override;
    void audit(OdDbAuditInfo* auditInfo) override;
    /// Tells the graph reactors what happened to elements, keeps the cycling list in step and writes
    /// a changed graph in the current format from now on.
    void subClose() override;

protected:
    CFxDbCustBlockGraph();

    virtual OdResult NodeDwgInFields(OdDbDwgFiler* filer);
    virtual void NodeDwgOutFields(OdDbDwgFiler* filer) const;
    virtual OdResult NodeDxfInFields(OdDbDxfFiler* filer);
    virtual void NodeDxfOutFields(OdDbDxfFiler* filer) const;
    /// Brings a graph of another format version to the current one: elements drop their kept proxies.
    virtual void UpdateToCurrentVersion();

    void AssertNodeReadEnabled(const CFxCustBlockElement* element) const;
    /// Write access with undo recording and a modified record for element.
    void AssertNodeWriteEnabled(const CFxCustBlockElement* element);
    /// Parameter orders from the order map (format versions 2.0 and later).
    void ComposeOnLoad();
    /// Fills the order map from the parameters (format versions 2.0 and later).
    void DecomposeOnSave() const;
    /// When fixing, Cleanup() first; then Audit() of every element in id order.
    void AuditNodes(OdDbAuditInfo* auditInfo);

private:
    friend class CFxCustBlockElement;
    friend class CFxDbCustBlockGraphImpl;

    CFxDbCustBlockGraphImpl* impl() const;
    /// Inserts element under the next free id, without open-state checks or change records.
    int InsertNode(CFxCustBlockElement* element);
    /// Appends a settings element when the graph has none.
    void EnsureSettingsElement();
    void RecordChange(int kind, int elementId);
    /// Elements needing evaluation, then everything downstream of them, each once.
    std::vector<int> SelectElementsToEvaluate() const;
    /// Every element id in dependency order (producers first); cycles and dangling connections are
    /// reported and cut.
    std::vector<int> DependencyOrder() const;
    /// The ids of dependencyOrder that are among ids, stably sorted by descending priority.
    std::vector<int> OrderElements(const std::vector<int>& dependencyOrder, const std::vector<int>& ids) const;
    std::vector<int> GetAllElementIds() const;
    /// The elements with those ids (missing ones left out), held for the length of a pass.
    std::vector<CFxCustBlockElementPtr> ResolveElements(const std::vector<int>& ids) const;
    /// CalculateConstraints for blockId with the fixed paths; with markEvaluating the graph is the
    /// utilities service's evaluating graph for the duration of the call.
    bool SolveConstraints(const OdDbObjectId& blockId, bool markEvaluating);
    void KeepCyclingListInStep(int elementId);
    /// Warning bit 1 for the drawing when the graph's version is newer than this build's.
    void WarnOfNewerVersion(OdDbDatabase* filerDatabase) const;
    /// The element's kept proxy, or a proxy built from it.
    OdSmartPtr<CFxCustBlockProxyElement> ProxyFormOf(CFxCustBlockElement* element) const;
    /// Empties the element map; the dropped elements become free.
    void DropAllNodes();
    /// Rebuilds the element a read proxy stands for (or keeps the proxy) and inserts it.
    void AdoptReadElement(CFxCustBlockProxyElement* proxy);
    /// Reset and order composition after the elements were read.
    void FinishReadingNodes();
    /// Audit: map entries without element or with another id than their key.
    void AuditElementMap(OdDbAuditInfo* auditInfo);
    /// Audit: the cycling list against the grips of the graph.
    void AuditCyclingList(OdDbAuditInfo* auditInfo);
    /// Audit: whether the storage knows this graph as its block's; when fixing, a graph whose block
    /// has no entry is registered again. True when it is (or now is) the registered graph.
    bool AuditRegistration(OdDbAuditInfo* auditInfo, CFxDbCustBlockStorage* storage);
    /// Audit: the instance data of every insertion of the master block, loaded into a copy.
    void AuditInsertions(OdDbAuditInfo* auditInfo, CFxDbCustBlockStorage* storage);
};

using CFxDbCustBlockGraphPtr = OdSmartPtr<CFxDbCustBlockGraph>;
