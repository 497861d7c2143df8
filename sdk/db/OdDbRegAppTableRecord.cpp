// Registered applications: creation and DXF filing.
#include "db/OdDbRegAppTableRecord.h"

#include "db/OdDbDxfFiler.h"
#include "db/OdDbSymbolTableRecordImpl.h"
#include "rx/OdRxClass.h"

// Registers the class under the DXF name APPID, with a factory that attaches each new record to
// the returned pointer.
OD_RX_DEFINE_MEMBERS_EX(OdDbRegAppTableRecord, OdDbSymbolTableRecord,
                        []() -> OdRxObjectPtr { return OdRxObjectPtr(new OdDbRegAppTableRecord, kOdRxObjAttach); }, 0,
                        0, 0, L"APPID", OdString(), 0)

OdDbRegAppTableRecord::OdDbRegAppTableRecord() : OdDbSymbolTableRecord(new OdDbSymbolTableRecordImpl) {}

OdResult OdDbRegAppTableRecord::dxfInFields(OdDbDxfFiler* filer)
{
    const OdResult answer = OdDbSymbolTableRecord::dxfInFields(filer);
    if (answer != eOk)
        return answer;
    // The base has already read the AcDbSymbolTableRecord fields; without this marker next, no
    // name is read and the record fails.
    if (!filer->atSubclassData(L"AcDbRegAppTableRecord"))
        return eBadDxfSequence;
    return dxfInName(filer);
}

// Same order as dxfInFields reads: base fields, subclass marker, then group 2 name and group 70
// flags.
void OdDbRegAppTableRecord::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbSymbolTableRecord::dxfOutFields(filer);
    filer->wrSubclassMarker(L"AcDbRegAppTableRecord");
    dxfOutName(filer);
}
