// Modules: the run-time class of module objects.
#include "rx/OdRxModule.h"

#include "rx/OdRxClass.h"

OD_RX_NO_CONS_DEFINE_MEMBERS(OdRxModule, OdRxObject)
