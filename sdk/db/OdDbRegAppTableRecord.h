// Registered applications: the names under which objects carry extended data.
#pragma once

#include "db/OdDbSymbolTableRecord.h"

/// One registered application (DXF APPID).
class OdDbRegAppTableRecord : public OdDbSymbolTableRecord
{
    OD_RX_DECLARE_MEMBERS(OdDbRegAppTableRecord);

public:
    OdDbRegAppTableRecord();

    OdResult dxfInFields(OdDbDxfFiler* filer) override;
    void dxfOutFields(OdDbDxfFiler* filer) const override;
};

using OdDbRegAppTableRecordPtr = OdSmartPtr<OdDbRegAppTableRecord>;
