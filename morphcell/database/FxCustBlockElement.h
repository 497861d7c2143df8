// The graph element: identity inside its graph, name, visibility, typed connections, and the
// virtual interface through which the graph evaluates, transforms, files and audits it.
#pragma once

#include "base/OdArray.h"
#include "base/OdResult.h"
#include "base/OdString.h"
#include "db/OdDb.h"
#include "db/OdDbObjectId.h"
#include "ge/OdGePoint3d.h"
#include "rx/OdRxObject.h"

class CFxCustBlockElementImpl;
class CFxDbCustBlockGraph;
class CFxDbCustBlockGraphEvaluationContext;
class CFxDbCustBlockGraphInstanceContext;
class OdDbAuditInfo;
class OdDbDwgFiler;
class OdDbDxfFiler;
class OdGeMatrix3d;
class OdGeVector3d;
class OdResBuf;

/// An element of a customizable block's graph: a parameter, an action, a grip, the settings element
/// or a proxy. Elements are not database objects: they live inside one CFxDbCustBlockGraph, ride on
/// its open state, undo recording and filing, and are addressed by an id unique within the graph.
/// Elements refer to each other only by id.
///
/// Accessors check read access and changing operations write access of the owning graph; a free
/// element (no graph) is never checked.
class CFxCustBlockElement : public OdRxObject
{
    OD_RX_DECLARE_MEMBERS(CFxCustBlockElement);

public:
    /// Evaluation priority when a graph is replayed: higher values are evaluated first.
    enum Priority
    {
        kPriorityNormal = 2,    ///< every element but the two below
        kPriorityArray = 3,     ///< array actions
        kPriorityBasePoint = 4, ///< the base-point parameter
    };

    /// A free element with plain element data.
    CFxCustBlockElement();
    ~CFxCustBlockElement() override;

    /// The translated base of generated names ("Element" for the base class).
    virtual OdString GetBaseName() const;
    /// Evaluation protocol (see CFxDbCustBlockGraph::Evaluate); the base does nothing and answers true.
    virtual bool BeginEvaluate(CFxDbCustBlockGraphEvaluationContext* context);
    virtual bool Evaluate(CFxDbCustBlockGraphEvaluationContext* context);
    virtual bool EndEvaluate(CFxDbCustBlockGraphEvaluationContext* context);
    /// Brings the element back to its defined state; the base does nothing and answers true.
    virtual bool Reset(CFxDbCustBlockGraphEvaluationContext* context);
    /// Transforms the element's geometry; the base does nothing and answers true.
    virtual bool Transform(const OdGeMatrix3d& transform, bool flag);
    /// Moves the stretch points with the given indices by offset: true without work for no index or a
    /// zero offset, otherwise Transform(translation by offset, flag).
    virtual bool StretchPoints(const OdArray<int>& indices, const OdGeVector3d& offset, bool flag);
    virtual OdArray<OdGePoint3d> GetStretchPoints();
    /// Hooks run around the per-insertion record when the instance context asks for composing.
    virtual void ComposeInstanceForLoad();
    virtual void DecomposeInstanceForSave();
    /// Reads the element's per-insertion values from chain and advances chain past them. The base reads
    /// the visible flag (290, 90, 5010, 70, 5003 or 280); anything else answers false, chain untouched.
    virtual bool LoadInstance(OdSmartPtr<OdResBuf>& chain, CFxDbCustBlockGraphInstanceContext* context);
    /// The element's per-insertion values; the base answers one 290 value, the visible flag.
    virtual OdSmartPtr<OdResBuf> SaveInstance(CFxDbCustBlockGraphInstanceContext* context) const;
    /// Whether the connection to element id is left out of dependency ordering.
    virtual bool IsConnectionSuppressed(int id) const;
    /// Whether the element holds a change that an evaluation has not applied yet.
    virtual bool NeedEvaluate() const;
    virtual bool IsValid() const;
    /// Whether at most one element of this class may be in a graph.
    virtual bool IsUnique() const;
    /// IsAlwaysVisible(), else the visible flag.
    virtual bool IsVisible() const;
    virtual bool IsAlwaysVisible() const;
    virtual const OdString& GetName() const;
    /// Stores name; the write check runs only when it differs from the current name.
    virtual void SetName(const OdString& name);
    /// Gives the element a generated name when its name cannot be used in graph.
    virtual void ValidateAndUpdateName(const CFxDbCustBlockGraph* graph);
    /// False for every class; a proxy is recognised by its class.
    virtual bool IsProxy() const;
    virtual Priority GetPriority() const;

protected:
    /// Base fields (id, visible flag, name, connections) unless BlockHeader() is set.
    virtual OdResult dwgInFields(OdDbDwgFiler* filer, CFxDbCustBlockGraph* graph);
    virtual void dwgOutFields(OdDbDwgFiler* filer, const CFxDbCustBlockGraph* graph) const;
    /// Base fields as 90 id, 290 visible, 100 name, 90 counts and 90 ids; answers eBadDxfSequence at the
    /// first unexpected group code.
    virtual OdResult dxfInFields(OdDbDxfFiler* filer, CFxDbCustBlockGraph* graph);
    virtual void dxfOutFields(OdDbDxfFiler* filer, const CFxDbCustBlockGraph* graph) const;
    /// Checks the in-connections against the graph and, when fixing, repairs them.
    virtual void Audit(OdDbAuditInfo* auditInfo);
    /// Called by the graph's Cleanup(); the base does nothing.
    virtual void Cleanup();
    /// Called by the graph just before it drops the element: both ends of every connection are told,
    /// the remaining connections are taken apart and the element becomes free.
    virtual void OnRemoved();

public:
    /// The element id (0 while free).
    int GetElementId() const;
    /// Whether id is the null id (0).
    static bool IsNullId(int id) { return id == 0; }
    /// Connects this element with element id in one direction (exactly one of bIn and bOut): with bIn
    /// this element takes input from id. Nothing happens for id 0, a free element or an id the graph
    /// does not hold.
    void AddConnection(int id, bool bIn, bool bOut);
    /// Disconnects in one direction: the first occurrence on each side is removed.
    void RemoveConnection(int id, bool bIn, bool bOut);
    bool HasConnection(int id, bool bIn, bool bOut) const;
    /// Appends the in-connections (bIn) and then the out-connections (bOut) to ids.
    void GetConnections(OdArray<int>& ids, bool bIn, bool bOut) const;
    /// The owning graph (already open; mode is not used), or null while free.
    OdSmartPtr<CFxDbCustBlockGraph> GetBlockGraph(OdDb::OpenMode mode = OdDb::kForRead) const;
    /// The owning graph's object id, or the null id while free or in a graph outside a database.
    OdDbObjectId GetBlockGraphId() const;
    /// A name no element of graph carries: the base name followed by 1, 2, 3, ...
    OdString GenerateName(const CFxDbCustBlockGraph* graph) const;
    /// As above, with the graph opened for read.
    OdString GenerateName(const OdDbObjectId& graphId) const;
    /// Whether name may be used in graph by self: not empty and no other element carries it.
    static bool ValidateName(const OdString& name, const CFxDbCustBlockGraph* graph, CFxCustBlockElement* self);
    /// As above, with the graph opened for write.
    static bool ValidateName(const OdString& name, const OdDbObjectId& graphId, CFxCustBlockElement* self);
    /// As the virtual overload, with the graph opened for write.
    void ValidateAndUpdateName(const OdDbObjectId& graphId);
    /// Shows or hides the element; an always-visible element stays visible.
    void SetVisible(bool visible);

protected:
    /// An element owning impl (a data object of the element's family).
    explicit CFxCustBlockElement(CFxCustBlockElementImpl* impl);

    static CFxCustBlockElementImpl* GetImplBase(CFxCustBlockElement* element) { return element->m_pImpl; }
    static const CFxCustBlockElementImpl* GetImplBase(const CFxCustBlockElement* element)
    {
        return element->m_pImpl;
    }

    void SetElementId(int id);
    /// Keeps a plain pointer to graph (the element does not hold the graph alive).
    void SetGraph(OdSmartPtr<CFxDbCustBlockGraph> graph);
    void SetProxyElement(OdSmartPtr<CFxCustBlockElement> proxy);
    OdSmartPtr<CFxCustBlockElement> GetProxyElement() const;
    /// Forwards to the data object's OnConnectionRemoved(id).
    void OnElementRemoved(int id);
    /// Open-state checks through the owning graph; nothing while free.
    void AssertReadEnabled() const;
    void AssertWriteEnabled();

private:
    friend class CFxCustBlockElementImpl;
    friend class CFxCustBlockProxyElement;
    friend class CFxDbCustBlockGraph;

    CFxCustBlockElementImpl* m_pImpl;
};

using CFxCustBlockElementPtr = OdSmartPtr<CFxCustBlockElement>;
