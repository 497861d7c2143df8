// Records written the release 12 way (no subclass markers, or entity properties before the
// markers) given the subclass layout of the current release, so that their classes read them.
#pragma once

#include "io/OdDxfTextReader.h"

#include <string_view>
#include <vector>

/// The subclass markers (group code 100) of the current release for records that old writers leave
/// without them. Classes read their fields by subclass; a release 12 record (no markers at all)
/// or a record whose entity properties (layer 8, colour 62, ...) stand before its first marker is
/// rewritten into that layout: the handle, owner (330, 360) and 102 groups first, each subclass
/// marker followed by the items that belong to it (in their order in the record), extended data
/// (from the first 1001) last. Added markers are string literals; they take the line of the item
/// they stand before. Items are moved, never dropped or changed.
class OdDbDxfRecordLayout
{
public:
    /// An entity record (name: its DXF name) of BLOCKS or ENTITIES. Records without markers get the
    /// layout of their kind (LINE, POINT, CIRCLE, ARC, TEXT, ATTDEF, ATTRIB, INSERT, DIMENSION,
    /// SOLID, TRACE, 3DFACE, SHAPE, VIEWPORT, POLYLINE, VERTEX, SEQEND); others with markers get
    /// their leading properties under an AcDbEntity marker. Answers whether items changed.
    static bool fixEntity(std::string_view name, std::vector<OdDxfItem>& items);
    /// A record of the symbol table tableName (LAYER, LTYPE, STYLE, VIEW, UCS, VPORT, APPID,
    /// DIMSTYLE, BLOCK_RECORD) without markers. Answers whether items changed.
    static bool fixTableRecord(std::string_view tableName, std::vector<OdDxfItem>& items);
    /// The items of a TABLE record after its name (2) without markers: AcDbSymbolTable before the
    /// count (70). Answers whether items changed.
    static bool fixTable(std::vector<OdDxfItem>& items);
};
