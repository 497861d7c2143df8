// Objects of classes this program does not know, kept as they were read so that they are
// written back unchanged.
#pragma once

#include "base/OdBinaryData.h"
#include "db/OdDbObject.h"

/// An object read from a file whose class is not registered (or cannot be created). It knows its
/// owner, extension dictionary, persistent reactors and extended data like any object; the rest of
/// its record is kept as bytes and written back byte for byte under the original class name.
class OdDbProxyObject : public OdDbObject
{
    OD_RX_DECLARE_MEMBERS(OdDbProxyObject);

public:
    OdDbProxyObject();

    /// The name of the class the record was written for.
    OdString originalClassName() const;
    /// The record's bytes after the object's own fields.
    OdBinaryData originalData() const;
    /// Sets what the proxy stands for (used by file readers). Needs write access.
    void setOriginal(const OdString& className, const OdBinaryData& data);

    /// A file filer: the object's fields, then the kept bytes as they are. Other filers also file
    /// the class name and the byte count, so that copies and undo get everything back.
    void dwgOutFields(OdDbDwgFiler* filer) const override;
    /// Reads what dwgOutFields writes for filers other than file filers. A file filer reads the
    /// object's fields only: the reader of the file hands the rest over with setOriginal.
    OdResult dwgInFields(OdDbDwgFiler* filer) override;
};

using OdDbProxyObjectPtr = OdSmartPtr<OdDbProxyObject>;
