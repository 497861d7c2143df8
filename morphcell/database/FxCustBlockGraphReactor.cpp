// Graph reactor base: handlers that do nothing.
#include "database/FxCustBlockGraphReactor.h"

#include "rx/OdRxClass.h"

// Derived as an object reactor so it can be attached to the graph as one.
OD_RX_CONS_DEFINE_MEMBERS(CFxCustBlockGraphReactor, OdDbObjectReactor)

void CFxCustBlockGraphReactor::OnElementAppended(const CFxDbCustBlockGraph*, const CFxCustBlockElement*) {}

// Only the removed element's id is passed, not the element.
void CFxCustBlockGraphReactor::OnElementRemoved(const CFxDbCustBlockGraph*, const int&) {}

void CFxCustBlockGraphReactor::OnElementModified(const CFxDbCustBlockGraph*, const CFxCustBlockElement*) {}
