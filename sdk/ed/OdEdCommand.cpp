// Commands of the editor and their contexts: run-time classes.
#include "ed/OdEdCommand.h"

#include "rx/OdRxClass.h"

OD_RX_NO_CONS_DEFINE_MEMBERS(OdEdCommandContext, OdRxObject)
OD_RX_NO_CONS_DEFINE_MEMBERS(OdEdCommand, OdRxObject)
