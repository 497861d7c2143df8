// Xrecords: objects holding an application's chain of result buffers.
#pragma once

#include "db/OdDbObject.h"

/// A chain of typed items kept by the application that made it. Any type code that carries a value
/// of a known kind may be stored (DXF group codes and application value types), except the
/// extended-data range (1000 to 1071). Ids are filed through the filer's id calls of their code's
/// reference kind (330-339 soft pointer, 340-349 hard pointer, 350-359 soft owner, 360-369 hard
/// owner; other id codes as soft pointers), so that cloning can translate them; cloning does so only
/// while isXlateReferences() is true (the default).
class OdDbXrecord : public OdDbObject
{
    OD_RX_DECLARE_MEMBERS(OdDbXrecord);

public:
    OdDbXrecord();

    /// A copy of the data chain (null when there is none). Ids are those of this Xrecord's database;
    /// db names the database the caller reads them for (the same one here).
    OdResBufPtr rbChain(OdDbDatabase* db = nullptr, OdResult* status = nullptr) const;
    /// Replaces the data by a copy of chain (null empties it). eInvalidInput for an item in the
    /// extended-data range or with a code outside 16 bits; the data is unchanged then. Needs write
    /// access.
    OdResult setFromRbChain(const OdResBuf* chain, OdDbDatabase* db = nullptr);

    bool isXlateReferences() const;
    void setXlateReferences(bool translate);
    OdDb::DuplicateRecordCloning mergeStyle() const override;
    void setMergeStyle(OdDb::DuplicateRecordCloning style);

    OdResult dwgInFields(OdDbDwgFiler* filer) override;
    void dwgOutFields(OdDbDwgFiler* filer) const override;
    /// After the object's fields: 100 AcDbXrecord, 280 merge style, then every item under its code.
    OdResult dxfInFields(OdDbDxfFiler* filer) override;
    void dxfOutFields(OdDbDxfFiler* filer) const override;
};

using OdDbXrecordPtr = OdSmartPtr<OdDbXrecord>;
