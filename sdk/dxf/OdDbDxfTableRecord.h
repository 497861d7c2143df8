// Records of the symbol tables this library keeps for drawing files without modelling them
// (layers, line types, text styles, dimension styles, viewports, views, coordinate systems).
#pragma once

#include "db/OdDbSymbolTableRecord.h"
#include "dxf/OdDxfRawItems.h"

/// A record of an OdDbDxfTable: its name and flags (groups 2 and 70), the subclass marker of its
/// kind ("AcDbLayerTableRecord") and the other items of its record in file order (ids as ids).
class OdDbDxfTableRecord : public OdDbSymbolTableRecord
{
    OD_RX_DECLARE_MEMBERS(OdDbDxfTableRecord);

public:
    OdDbDxfTableRecord();

    /// The subclass marker after AcDbSymbolTableRecord ("AcDbLayerTableRecord"); may be empty.
    OdString subclassName() const;
    void setSubclassName(const OdString& name);
    /// The standard flags (group 70).
    OdInt16 flags() const;
    void setFlags(OdInt16 flags);
    /// The items other than name and flags.
    const OdDxfRawItems& items() const;
    void setItems(const OdDxfRawItems& items);

    OdResult dwgInFields(OdDbDwgFiler* filer) override;
    void dwgOutFields(OdDbDwgFiler* filer) const override;
    /// After AcDbSymbolTableRecord: the subclass marker, 2 name, 70 flags, the items. Name and flags
    /// are taken wherever they come; a record without name answers eBadDxfSequence.
    OdResult dxfInFields(OdDbDxfFiler* filer) override;
    void dxfOutFields(OdDbDxfFiler* filer) const override;
};

using OdDbDxfTableRecordPtr = OdSmartPtr<OdDbDxfTableRecord>;
