// Reactors of the global event object: every notification does nothing unless overridden.
#include "rx/OdRxEventReactor.h"

#include "rx/OdRxClass.h"

OD_RX_NO_CONS_DEFINE_MEMBERS(OdRxEventReactor, OdRxObject)

void OdRxEventReactor::beginDeepClone(OdDbDatabase*, OdDbIdMapping&) {}
// Every body is empty and ignores its arguments, so a derived reactor can skip calling the base
// version without losing anything.
void OdRxEventReactor::beginDeepCloneXlation(OdDbIdMapping&) {}
void OdRxEventReactor::abortDeepClone(OdDbIdMapping&) {}
void OdRxEventReactor::endDeepClone(OdDbIdMapping&) {}
void OdRxEventReactor::beginWblockObjects(OdDbDatabase*, OdDbIdMapping&) {}
void OdRxEventReactor::beginInsert(OdDbDatabase*, const OdString&, OdDbDatabase*) {}
// An abort notification that is not overridden does nothing, so it cannot throw while the failure
// is on its way to the caller.
void OdRxEventReactor::abortInsert(OdDbDatabase*) {}
void OdRxEventReactor::endInsert(OdDbDatabase*) {}
void OdRxEventReactor::beginWblock(OdDbDatabase*, OdDbDatabase*, const OdDbObjectId&) {}
void OdRxEventReactor::abortWblock(OdDbDatabase*) {}
void OdRxEventReactor::endWblock(OdDbDatabase*) {}
