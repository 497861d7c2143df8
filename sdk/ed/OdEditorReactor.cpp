// Reactors of the editor: both notifications do nothing unless overridden.
#include "ed/OdEditorReactor.h"

#include "rx/OdRxClass.h"

OD_RX_NO_CONS_DEFINE_MEMBERS(OdEditorReactor, OdRxObject)

void OdEditorReactor::modelessOperationWillStart(const OdString&) {}
void OdEditorReactor::modelessOperationEnded(const OdString&) {}
