// Completing a database with the objects other DXF readers expect: standard table records for
// every name in use, the standard dictionaries, layouts, multiline styles and dimension blocks.
#pragma once

#include "db/OdDbDatabase.h"
#include "dxf/OdDbDrawingMessage.h"

/// What OdDbDxfFile::write adds to a database before writing it, so that other programs read the
/// file without repairs. Existing objects are kept; only what is missing is added (inside a
/// transaction: nothing is added when completing fails).
///
/// - Tables (OdDbDxfTable): VPORT with "*Active"; LTYPE with "ByBlock", "ByLayer", "Continuous"
///   and every line type an entity uses (continuous); LAYER with "0" and every layer an entity
///   uses (colour 7, "Continuous"); STYLE with "Standard" and every text style in use; VIEW and
///   UCS (empty); DIMSTYLE with "Standard" and every dimension style in use.
/// - The named objects dictionary: "ACAD_GROUP", "ACAD_MLINESTYLE" with the multiline style
///   "Standard" (and every style name a multiline uses), "ACAD_LAYOUT" with a layout for model
///   space ("Model") and paper space ("Layout1") that their block records point to.
/// - Multilines without style object point to the style of their name; dimensions without graphics
///   block get an anonymous "*D" block made from their exploded geometry.
/// - An entity without layer name goes to layer "0".
/// - The application OdDbDxfFileWriter::kValueTypesApp is registered when Xrecords or objects of
///   application classes may need it.
class OdDbDxfStandardObjects
{
public:
    /// Adds what is missing; answers eOk, or the code of the error met (with a message).
    static OdResult complete(OdDbDatabase* database, OdDbDrawingMessages& messages);
};
