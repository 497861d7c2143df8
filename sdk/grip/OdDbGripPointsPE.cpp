// Run-time class of the grip-points protocol.
#include "grip/OdDbGripPointsPE.h"

#include "rx/OdRxClass.h"

OD_RX_NO_CONS_DEFINE_MEMBERS(OdDbGripPointsPE, OdRxObject)
