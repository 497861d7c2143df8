// Walking the pairs of an id mapping.
#include "db/OdDbIdMappingIter.h"

#include "rx/OdRxClass.h"

OD_RX_NO_CONS_DEFINE_MEMBERS(OdDbIdMappingIter, OdRxObject)
