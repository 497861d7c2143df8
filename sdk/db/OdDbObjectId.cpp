// Object ids: the shared null id and opening objects by id.
#include "db/OdDbObjectId.h"

const OdDbObjectId OdDbObjectId::kNull;
