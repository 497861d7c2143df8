// What a DXF file holds besides objects and that the database does not model (header variables,
// class entries, sections of other programs), kept so that saving writes it back.
#pragma once

#include "db/OdDbObject.h"
#include "dxf/OdDxfRawItems.h"

#include <vector>

/// The kept parts of the DXF file a database was read from. The file reader makes one (owned by
/// nobody, never written as an object of a DXF file); the writer takes the header variables it does
/// not compute itself, the class entries of classes it does not register itself and the other
/// sections from it. Items are kept as text: handles in them are the file's, which objects keep.
class OdDbDxfFileData : public OdDbObject
{
    OD_RX_DECLARE_MEMBERS(OdDbDxfFileData);

public:
    /// A header variable: its name ("$INSUNITS") and value items.
    struct Variable
    {
        OdString name;
        OdDxfRawItems items;
    };
    /// A section: its name ("THUMBNAILIMAGE") and the items between its name and ENDSEC.
    struct Section
    {
        OdString name;
        OdDxfRawItems items;
    };

    OdDbDxfFileData();

    /// The file data of database (not erased), or null.
    static OdDbObjectId find(OdDbDatabase* database);

    const std::vector<Variable>& headerVariables() const;
    void setHeaderVariables(const std::vector<Variable>& variables);
    /// The items of the header variable name (case ignored), or null.
    const OdDxfRawItems* headerVariable(const OdString& name) const;
    /// Class entries: the items of each CLASS record (1 DXF name, 2 class name, 3 application, ...).
    const std::vector<OdDxfRawItems>& classes() const;
    void setClasses(const std::vector<OdDxfRawItems>& classes);
    const std::vector<Section>& sections() const;
    void setSections(const std::vector<Section>& sections);

    OdResult dwgInFields(OdDbDwgFiler* filer) override;
    void dwgOutFields(OdDbDwgFiler* filer) const override;
};

using OdDbDxfFileDataPtr = OdSmartPtr<OdDbDxfFileData>;
