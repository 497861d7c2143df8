// The data of every graph element, and the base from which each element family derives its own data.
#pragma once

#include "base/OdArray.h"
#include "base/OdString.h"
#include "db/OdDbObjectId.h"
#include "rx/OdSmartPtr.h"

class CFxCustBlockElement;
class CFxCustBlockElementIdConnection;
class CFxDbCustBlockGraph;
class OdDbEntity;
class OdGeMatrix3d;

/// Fields every element has. An element owns exactly one object of this class or of a class derived
/// from it; each element family derives its own data class and overrides OnConnectionRemoved when it
/// holds connection members.
class CFxCustBlockElementImpl
{
public:
    CFxCustBlockElementImpl();
    /// Copies every field; the arrays are shared until one side changes, the proxy gains a reference.
    CFxCustBlockElementImpl(const CFxCustBlockElementImpl& other);
    CFxCustBlockElementImpl& operator=(const CFxCustBlockElementImpl& other);
    virtual ~CFxCustBlockElementImpl();

    /// Called when the element with that id leaves the graph: every connection member naming it is
    /// cleared (through RemoveValueFrom). The base holds no members and does nothing.
    virtual void OnConnectionRemoved(int id);

    /// The data object of element (never null for a live element).
    static CFxCustBlockElementImpl* GetImpl(CFxCustBlockElement* element);
    static const CFxCustBlockElementImpl* GetImpl(const CFxCustBlockElement* element);

    /// One side of a connection only: no symmetry, no open-state check.
    void AddConnection(int id, bool bIn);
    /// Removes the first occurrence of id from one side only.
    void RemoveConnection(int id, bool bIn);
    bool HasConnection(int id, bool bIn) const;
    /// Appends the ids of one side to ids, in stored order.
    void GetConnections(OdArray<int>& ids, bool bIn) const;

    /// The graph the element belongs to, or null while it is free.
    CFxDbCustBlockGraph* GetGraph() const { return m_pGraph; }
    /// The graph's object id, or the null id while free.
    OdDbObjectId GetGraphId() const;
    /// The graph's element with that id, or null (also while the element is free).
    OdSmartPtr<CFxCustBlockElement> GetNode(int id) const;
    /// When member holds exactly id: disconnects the pair through the owning element (found in the
    /// graph under this data's element id) and clears member.
    void RemoveValueFrom(int id, CFxCustBlockElementIdConnection& member);
    /// Whether the base fields are left out of filing (while building or rebuilding a proxy).
    bool BlockHeader() const { return m_bBlockHeader; }
    /// The attribute that stands for entity when entity is an attribute definition: the first
    /// attribute with the definition's tag (exact comparison) of the first reference to the block
    /// that owns the definition. On success attribute receives it, opened for write (actions and
    /// the visibility parameter change it), and transform that reference's block transform (block
    /// to world coordinates). False, with both left alone, for any other entity, a block without
    /// references or a first reference without such an attribute.
    bool GetAttribute(OdSmartPtr<OdDbEntity> entity, OdSmartPtr<OdDbEntity>& attribute,
                      OdGeMatrix3d& transform) const;
    /// Stores name as the element's name and keeps the name index of the element's graph in step.
    /// Every change of m_name while the element belongs to a graph goes through here.
    void StoreName(const OdString& name);

    bool m_bBlockHeader = false;
    int m_elementId = 0;
    OdArray<int> m_inConnections;
    OdArray<int> m_outConnections;
    CFxDbCustBlockGraph* m_pGraph = nullptr;
    OdSmartPtr<CFxCustBlockElement> m_pProxy;
    bool m_bVisible = true;
    OdString m_name;
};
