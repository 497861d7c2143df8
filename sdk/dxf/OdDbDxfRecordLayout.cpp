// Subclass layouts of the current release for records written without markers: which marker each
// item of a release 12 record stands under.
#include "dxf/OdDbDxfRecordLayout.h"

#include "base/OdNumberText.h"

#include <algorithm>

namespace
{
// Group code of a subclass marker; the markers that lay() and fixEntity add carry it, and isMarker
// tests for it.
constexpr int kMarker = 100;

// One subclass of a layout: its marker and the codes it claims. A list holding only -1 claims no
// code that any item has, so such a section gets just its marker, as AcDbRotatedDimension,
// AcDbVertex and AcDbSymbolTableRecord do.
struct Section
{
    std::string_view marker;
    /// The codes that belong here; an empty list takes every code no other section lists.
    std::vector<int> codes;
};

using Layout = std::vector<Section>;

// Entity properties of AcDbEntity (what release 12 knows of them and what later writers add).
const Section kEntity{"AcDbEntity", {8, 6, 62, 67, 370, 48, 60, 420, 430, 440, 284, 347, 348, 390, 380, 410}};

bool isMarker(const OdDxfItem& item)
{
    return item.code == kMarker;
}

// The value of the first item of code before extended data, as an integer (0 when absent).
int flagsOf(const std::vector<OdDxfItem>& items, int code)
{
    for (const OdDxfItem& item : items)
    {
        // Items from the first 1001 on are extended data, not the entity's own, so the search
        // stops there.
        if (item.code == 1001)
            break;
        int value = 0;
        // An item whose text is not an integer is passed over and the search goes on; a 70 of " 33
        // " gives 33 after trimming.
        if (item.code == code && OdNumberText::parseInt(OdNumberText::trim(item.value), value))
            return value;
    }
    return 0;
}

// The low three bits of the dimension type (70) pick the specific subclass, and 6 and 7 both fall
// to the ordinate layout. A type of 33 gives 33 & 7 = 1, the aligned layout. Type 0 keeps the
// aligned codes and adds an empty AcDbRotatedDimension marker after them.
Layout dimensionLayout(int type)
{
    // AcDbDimension claims no codes, so it takes every code that the specific section does not
    // list.
    const Section common{"AcDbDimension", {}};
    switch (type & 7)
    {
    case 0:
        return {common, {"AcDbAlignedDimension", {12, 22, 32, 13, 23, 33, 14, 24, 34, 50, 52}}, {"AcDbRotatedDimension", {-1}}};
    case 1:
        return {common, {"AcDbAlignedDimension", {12, 22, 32, 13, 23, 33, 14, 24, 34, 50, 52}}};
    case 2:
        return {common, {"AcDb2LineAngularDimension", {13, 23, 33, 14, 24, 34, 15, 25, 35, 16, 26, 36}}};
    case 3:
        return {common, {"AcDbDiametricDimension", {15, 25, 35, 40}}};
    case 4:
        return {common, {"AcDbRadialDimension", {15, 25, 35, 40}}};
    case 5:
        return {common, {"AcDb3PointAngularDimension", {13, 23, 33, 14, 24, 34, 15, 25, 35}}};
    default:
        return {common, {"AcDbOrdinateDimension", {13, 23, 33, 14, 24, 34}}};
    }
}

// The flag bits are tested in the order 8, 16, 64, and the first one set decides; flags 24 give
// AcDb3dPolyline. Each result has one section that takes every code.
Layout polylineLayout(int flags)
{
    if (flags & 8)
        return {{"AcDb3dPolyline", {}}};
    if (flags & 16)
        return {{"AcDbPolygonMesh", {}}};
    if (flags & 64)
        return {{"AcDbPolyFaceMesh", {}}};
    return {{"AcDb2dPolyline", {}}};
}

// Flag 128 without 64 gives a face record with no AcDbVertex marker. The other kinds put an empty
// AcDbVertex marker before their own catch-all section. Because 32 is tested before 64, flags 96
// give AcDb3dPolylineVertex.
Layout vertexLayout(int flags)
{
    if ((flags & 128) && !(flags & 64))
        return {{"AcDbFaceRecord", {}}};
    const Section vertex{"AcDbVertex", {-1}};
    if (flags & 32)
        return {vertex, {"AcDb3dPolylineVertex", {}}};
    if ((flags & 64) && (flags & 128))
        return {vertex, {"AcDbPolyFaceMeshVertex", {}}};
    if (flags & 64)
        return {vertex, {"AcDbPolygonMeshVertex", {}}};
    return {vertex, {"AcDb2dVertex", {}}};
}

// The sections after AcDbEntity of a release 12 entity kind; false for kinds it does not have.
bool entityLayout(std::string_view name, const std::vector<OdDxfItem>& items, Layout& layout)
{
    // Kinds whose codes all belong to one subclass get a single section that takes everything. ARC
    // moves 50 and 51 out of AcDbCircle, TEXT puts 73 under a second AcDbText marker, and SEQEND
    // gets no section beyond AcDbEntity.
    if (name == "LINE")
        layout = {{"AcDbLine", {}}};
    else if (name == "POINT")
        layout = {{"AcDbPoint", {}}};
    else if (name == "CIRCLE")
        layout = {{"AcDbCircle", {}}};
    else if (name == "ARC")
        layout = {{"AcDbCircle", {}}, {"AcDbArc", {50, 51}}};
    else if (name == "TEXT")
        layout = {{"AcDbText", {}}, {"AcDbText", {73}}};
    else if (name == "ATTDEF")
        layout = {{"AcDbText", {}}, {"AcDbAttributeDefinition", {280, 3, 2, 70, 73, 74}}};
    else if (name == "ATTRIB")
        layout = {{"AcDbText", {}}, {"AcDbAttribute", {280, 2, 70, 73, 74}}};
    else if (name == "INSERT")
        layout = {{"AcDbBlockReference", {}}};
    else if (name == "SOLID" || name == "TRACE")
        layout = {{"AcDbTrace", {}}};
    else if (name == "3DFACE")
        layout = {{"AcDbFace", {}}};
    else if (name == "SHAPE")
        layout = {{"AcDbShape", {}}};
    else if (name == "VIEWPORT")
        layout = {{"AcDbViewport", {}}};
    else if (name == "SEQEND")
        layout = {};
    else if (name == "DIMENSION")
        layout = dimensionLayout(flagsOf(items, 70));
    else if (name == "POLYLINE")
        layout = polylineLayout(flagsOf(items, 70));
    else if (name == "VERTEX")
        layout = vertexLayout(flagsOf(items, 70));
    else
        return false;
    return true;
}

// Maps a table's name to the marker of its records. Any other table gives null, and fixTableRecord
// then leaves its records alone.
const char* tableRecordMarker(std::string_view table)
{
    static const std::pair<std::string_view, const char*> markers[] = {
        {"LAYER", "AcDbLayerTableRecord"},     {"LTYPE", "AcDbLinetypeTableRecord"},
        {"STYLE", "AcDbTextStyleTableRecord"}, {"VIEW", "AcDbViewTableRecord"},
        {"UCS", "AcDbUCSTableRecord"},         {"VPORT", "AcDbViewportTableRecord"},
        {"APPID", "AcDbRegAppTableRecord"},    {"DIMSTYLE", "AcDbDimStyleTableRecord"},
        {"BLOCK_RECORD", "AcDbBlockTableRecord"}};
    for (const auto& [name, marker] : markers)
        if (name == table)
            return marker;
    return nullptr;
}

// The split of a record's items: what stands before every subclass (handle, 102 groups, owner),
// the subclass data and the extended data.
struct Parts
{
    std::vector<OdDxfItem> front, body, xdata;
};

// The first item goes to the front only when it is a handle (5 or 105). After it, 102, 330 and 360
// items and everything inside a 102 group stay in front until the first other item. From then on
// every item is body, up to the first 1001, which starts the extended data.
Parts split(const std::vector<OdDxfItem>& items)
{
    Parts parts;
    std::size_t i = 0;
    if (i < items.size() && (items[i].code == 5 || items[i].code == 105))
        parts.front.push_back(items[i++]);
    bool inGroup = false;
    bool inBody = false;
    for (; i < items.size(); ++i)
    {
        const OdDxfItem& item = items[i];
        if (item.code == 1001)
        {
            parts.xdata.assign(items.begin() + static_cast<std::ptrdiff_t>(i), items.end());
            break;
        }
        const bool leading = !inBody && (inGroup || item.code == 102 || item.code == 330 || item.code == 360);
        if (leading)
        {
            // A 102 whose text starts with "{" opens a group; the next 102 closes it, whatever its
            // text.
            if (item.code == 102)
                inGroup = !inGroup && OdNumberText::trim(item.value).substr(0, 1) == "{";
            parts.front.push_back(item);
            continue;
        }
        inBody = true;
        parts.body.push_back(item);
    }
    return parts;
}

// Whether the subclass data starts with a marker: the current layout, the common case, seen
// without copying anything.
bool startsWithMarker(const std::vector<OdDxfItem>& items)
{
    // Walks the same leading items as split() without copying them. An empty record, or one made
    // only of leading items, answers false.
    std::size_t i = !items.empty() && (items[0].code == 5 || items[0].code == 105) ? 1 : 0;
    bool inGroup = false;
    for (; i < items.size(); ++i)
    {
        const OdDxfItem& item = items[i];
        if (!inGroup && item.code != 102 && item.code != 330 && item.code != 360)
            return item.code == kMarker;
        if (item.code == 102)
            inGroup = !inGroup && OdNumberText::trim(item.value).substr(0, 1) == "{";
    }
    return false;
}

OdDxfItem marker(std::string_view name, OdUInt32 line)
{
    OdDxfItem item;
    item.code = kMarker;
    item.value = name;
    item.line = line;
    return item;
}

bool listed(const Section& section, int code)
{
    return std::find(section.codes.begin(), section.codes.end(), code) != section.codes.end();
}

// Each body item goes under the first section that lists its code, else under the first section
// that takes the rest.
void lay(const Layout& layout, Parts& parts, std::vector<OdDxfItem>& items)
{
    // placed[s] collects the items of section s, in their order in the record.
    std::vector<std::vector<OdDxfItem>> placed(layout.size());
    std::size_t rest = layout.size();
    // rest is the first section with an empty code list. It stays layout.size() when no section
    // takes the rest.
    for (std::size_t s = 0; s < layout.size() && rest == layout.size(); ++s)
        if (layout[s].codes.empty())
            rest = s;
    for (const OdDxfItem& item : parts.body)
    {
        std::size_t target = rest;
        for (std::size_t s = 0; s < layout.size(); ++s)
            if (listed(layout[s], item.code))
            {
                target = s;
                break;
            }
        // An item that no section lists, in a layout with no catch-all section, goes under the
        // last section.
        if (target == layout.size())
            target = layout.size() - 1;
        placed[target].push_back(item);
    }
    // This is the line given to markers over sections that get no items. It is the first body
    // item's line, else the last line of the record, else 0.
    const OdUInt32 line = parts.body.empty() ? (items.empty() ? 0 : items.back().line) : parts.body.front().line;
    // The record is rebuilt as front, then each marker followed by its items, then extended data.
    // For an ARC with body 8, 10, 20, 30, 40, 50, 51 this gives 100 AcDbEntity, 8, 100 AcDbCircle,
    // 10 to 40, 100 AcDbArc, 50, 51.
    items = std::move(parts.front);
    for (std::size_t s = 0; s < layout.size(); ++s)
    {
        items.push_back(marker(layout[s].marker, placed[s].empty() ? line : placed[s].front().line));
        items.insert(items.end(), placed[s].begin(), placed[s].end());
    }
    items.insert(items.end(), parts.xdata.begin(), parts.xdata.end());
}
} // namespace

bool OdDbDxfRecordLayout::fixEntity(std::string_view name, std::vector<OdDxfItem>& items)
{
    // A record already in the current layout is left untouched and costs no copy.
    if (startsWithMarker(items))
        return false;
    Parts parts = split(items);
    const auto firstMarker = std::find_if(parts.body.begin(), parts.body.end(), isMarker);
    // A body with no marker at all is a release 12 record. It is laid out by its kind with
    // AcDbEntity first, and unknown kinds are left as read.
    if (firstMarker == parts.body.end())
    {
        Layout layout;
        if (!entityLayout(name, items, layout))
            return false;
        layout.insert(layout.begin(), kEntity);
        lay(layout, parts, items);
        return true;
    }
    // A body that opens with a marker needs no change.
    if (firstMarker == parts.body.begin())
        return false;
    // Properties before the markers: they go under AcDbEntity, which is added when missing.
    std::vector<OdDxfItem> stray(parts.body.begin(), firstMarker);
    // stray holds the properties before the first marker; rest is the body from that marker on.
    std::vector<OdDxfItem> rest(firstMarker, parts.body.end());
    // The AcDbEntity marker is looked for by its trimmed text anywhere in rest. If one is written
    // later in the record, the stray items go right after it.
    auto entity = std::find_if(rest.begin(), rest.end(),
                               [](const OdDxfItem& item) { return isMarker(item) && OdNumberText::trim(item.value) == kEntity.marker; });
    if (entity == rest.end())
    {
        // Without such a marker, a new AcDbEntity marker carrying the first stray item's line
        // leads the strays. That group then goes before the first existing marker.
        stray.insert(stray.begin(), marker(kEntity.marker, stray.front().line));
        rest.insert(rest.begin(), stray.begin(), stray.end());
    }
    else
        rest.insert(entity + 1, stray.begin(), stray.end());
    // The record is reassembled as front, the fixed body and the extended data, so every item is
    // kept.
    items = std::move(parts.front);
    items.insert(items.end(), rest.begin(), rest.end());
    items.insert(items.end(), parts.xdata.begin(), parts.xdata.end());
    return true;
}

bool OdDbDxfRecordLayout::fixTableRecord(std::string_view tableName, std::vector<OdDxfItem>& items)
{
    // Only the known tables are handled. A record with a marker anywhere in its body is also left
    // as read.
    const char* specific = tableRecordMarker(tableName);
    if (!specific || startsWithMarker(items))
        return false;
    Parts parts = split(items);
    if (!specific || std::any_of(parts.body.begin(), parts.body.end(), isMarker))
        return false;
    // AcDbSymbolTableRecord gets only its marker, because code -1 matches nothing. The table's own
    // section takes every body item.
    lay({{"AcDbSymbolTableRecord", {-1}}, {specific, {}}}, parts, items);
    return true;
}

bool OdDbDxfRecordLayout::fixTable(std::vector<OdDxfItem>& items)
{
    if (startsWithMarker(items))
        return false;
    Parts parts = split(items);
    if (std::any_of(parts.body.begin(), parts.body.end(), isMarker))
        return false;
    // Every body item, such as the count 70, goes after a single AcDbSymbolTable marker.
    lay({{"AcDbSymbolTable", {}}}, parts, items);
    return true;
}
