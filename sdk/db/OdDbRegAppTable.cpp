// The table of registered applications.
#include "db/OdDbRegAppTable.h"

#include "db/OdDbSymbolTableImpl.h"
#include "rx/OdRxClass.h"

// The factory hands the new table to the returned smart pointer without adding a reference.
OD_RX_DEFINE_MEMBERS_EX(OdDbRegAppTable, OdDbSymbolTable,
                        []() -> OdRxObjectPtr { return OdRxObjectPtr(new OdDbRegAppTable, kOdRxObjAttach); }, 0, 0, 0,
                        OdString(), OdString(), 0)

OdDbRegAppTable::OdDbRegAppTable() : OdDbSymbolTable(new OdDbSymbolTableImpl) {}

// add checks records against this class, so this table takes only OdDbRegAppTableRecord or classes
// derived from it.
OdRxClass* OdDbRegAppTable::recordClass() const
{
    return OdDbRegAppTableRecord::desc();
}
