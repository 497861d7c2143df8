// The base of transient reactors that follow what happens to the elements of a block graph.
#pragma once

#include "db/OdDbObjectReactor.h"

class CFxCustBlockElement;
class CFxDbCustBlockGraph;

/// Attached to a CFxDbCustBlockGraph as a transient reactor, it is told on close which elements were
/// appended, modified or removed while the graph was open for write (in that order of events). Every
/// handler does nothing in this class. Registered as "CFxCustBlockGraphReactor".
class CFxCustBlockGraphReactor : public OdDbObjectReactor
{
    OD_RX_DECLARE_MEMBERS(CFxCustBlockGraphReactor);

public:
    virtual void OnElementAppended(const CFxDbCustBlockGraph* graph, const CFxCustBlockElement* element);
    virtual void OnElementRemoved(const CFxDbCustBlockGraph* graph, const int& elementId);
    virtual void OnElementModified(const CFxDbCustBlockGraph* graph, const CFxCustBlockElement* element);
};

using CFxCustBlockGraphReactorPtr = OdSmartPtr<CFxCustBlockGraphReactor>;
