// Transient reactors: the notifications do nothing unless a derived reactor overrides them.
#include "db/OdDbObjectReactor.h"

#include "rx/OdRxClass.h"

// The base class is registered here; all its notifications are no-ops.
OD_RX_NO_CONS_DEFINE_MEMBERS(OdDbObjectReactor, OdRxObject)

void OdDbObjectReactor::copied(const OdDbObject*, const OdDbObject*) {}
// Each body ignores its arguments, so a derived reactor overrides only the notifications it wants.
void OdDbObjectReactor::erased(const OdDbObject*, bool) {}
void OdDbObjectReactor::goodbye(const OdDbObject*) {}
void OdDbObjectReactor::openedForModify(const OdDbObject*) {}
void OdDbObjectReactor::modified(const OdDbObject*) {}
void OdDbObjectReactor::modifiedXData(const OdDbObject*) {}
void OdDbObjectReactor::modifyUndone(const OdDbObject*) {}
void OdDbObjectReactor::unappended(const OdDbObject*) {}
// This notification alone receives an id, not the object.
void OdDbObjectReactor::objectClosed(const OdDbObjectId&) {}
