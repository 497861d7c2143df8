// Records written without subclass markers (release 12) or with entity properties before them get
// the layout of the current release: which marker each item stands under, what stays in front and
// what stays last; records in that layout already, or of kinds without a known layout, stay as
// they are.
#include "dxf/OdDbDxfRecordLayout.h"

#include <gtest/gtest.h>

#include <deque>
#include <sstream>
#include <string>

namespace
{
// Items from "code value|code value|..." (values kept alive in storage).
std::vector<OdDxfItem> itemsOf(const std::string& text, std::deque<std::string>& storage)
{
    std::vector<OdDxfItem> items;
    std::istringstream in(text);
    OdUInt32 line = 3;
    for (std::string part; std::getline(in, part, '|');)
    {
        const std::size_t space = part.find(' ');
        OdDxfItem item;
        item.code = std::stoi(part.substr(0, space));
        // An item without a space gets an empty value. A deque does not move its elements on
        // push_back, so the value each item refers to stays alive.
        storage.push_back(space == std::string::npos ? std::string() : part.substr(space + 1));
        item.value = storage.back();
        item.line = line;
        line += 2;
        items.push_back(item);
    }
    return items;
}

// The inverse of itemsOf without the lines, used to compare results as text.
std::string textOf(const std::vector<OdDxfItem>& items)
{
    std::string text;
    for (const OdDxfItem& item : items)
        text += (text.empty() ? "" : "|") + std::to_string(item.code) + " " + std::string(item.value);
    return text;
}

enum class Kind
{
    kEntity,
    kTableRecord,
    kTable
};

struct Case
{
    const char* name;
    Kind kind;
    const char* record; // the record name, or the table name of a table record
    std::string in;
    std::string out; // empty: unchanged
};

// Entity and table-record fixes need the record name; a table fix needs only its items.
bool fix(const Case& c, std::vector<OdDxfItem>& items)
{
    switch (c.kind)
    {
    case Kind::kEntity: return OdDbDxfRecordLayout::fixEntity(c.record, items);
    case Kind::kTableRecord: return OdDbDxfRecordLayout::fixTableRecord(c.record, items);
    case Kind::kTable: return OdDbDxfRecordLayout::fixTable(items);
    }
    // Reached only for a value outside the enum.
    return false;
}

TEST(OdDbDxfRecordLayout, ItemsGoUnderTheMarkersOfTheCurrentRelease)
{
    // In the line case, handle 5 stays in front, AcDbEntity goes before layer 8, and AcDbLine goes
    // before the first geometry item 10. In the arc case, thickness 39 moves up under AcDbCircle
    // and the angles go under AcDbArc.
    const Case cases[] = {
        {"line", Kind::kEntity, "LINE", "5 2A|8 Walls|62 1|10 0|20 0|11 1|21 1",
         "5 2A|100 AcDbEntity|8 Walls|62 1|100 AcDbLine|10 0|20 0|11 1|21 1"},
        {"arc: angles in their own subclass", Kind::kEntity, "ARC", "8 0|10 0|40 2|50 0|51 90|39 1",
         "100 AcDbEntity|8 0|100 AcDbCircle|10 0|40 2|39 1|100 AcDbArc|50 0|51 90"},
        {"text: vertical alignment last", Kind::kEntity, "TEXT", "8 0|10 0|40 1|1 Hi|72 1|73 2|11 5",
         "100 AcDbEntity|8 0|100 AcDbText|10 0|40 1|1 Hi|72 1|11 5|100 AcDbText|73 2"},
        {"attribute", Kind::kEntity, "ATTRIB", "8 0|10 0|40 1|1 900|2 WIDTH|70 0",
         "100 AcDbEntity|8 0|100 AcDbText|10 0|40 1|1 900|100 AcDbAttribute|2 WIDTH|70 0"},
        {"rotated dimension", Kind::kEntity, "DIMENSION", "8 0|2 *D1|10 0|70 0|13 1|14 2|50 0",
         "100 AcDbEntity|8 0|100 AcDbDimension|2 *D1|10 0|70 0|100 AcDbAlignedDimension|13 1|14 2|50 0|"
         "100 AcDbRotatedDimension"},
        {"3D polyline vertex", Kind::kEntity, "VERTEX", "8 0|10 1|70 32",
         "100 AcDbEntity|8 0|100 AcDbVertex|100 AcDb3dPolylineVertex|10 1|70 32"},
        {"polyface face record", Kind::kEntity, "VERTEX", "8 0|10 0|70 128|71 1|72 2|73 3",
         "100 AcDbEntity|8 0|100 AcDbFaceRecord|10 0|70 128|71 1|72 2|73 3"},
        {"sequence end", Kind::kEntity, "SEQEND", "5 3F|8 0", "5 3F|100 AcDbEntity|8 0"},
        {"102 groups and owner in front, extended data last", Kind::kEntity, "POINT",
         "5 2A|102 {ACAD_REACTORS|330 1F|102 }|330 1F|8 0|10 1|1001 APP|1000 x",
         "5 2A|102 {ACAD_REACTORS|330 1F|102 }|330 1F|100 AcDbEntity|8 0|100 AcDbPoint|10 1|1001 APP|1000 x"},
        {"layer before the markers", Kind::kEntity, "LWPOLYLINE", "5 2A|8 0|100 AcDbEntity|62 1|100 AcDbPolyline|90 2",
         "5 2A|100 AcDbEntity|8 0|62 1|100 AcDbPolyline|90 2"},
        {"no AcDbEntity marker", Kind::kEntity, "LINE", "5 2A|330 1F|8 0|100 AcDbLine|10 0",
         "5 2A|330 1F|100 AcDbEntity|8 0|100 AcDbLine|10 0"},
        {"current layout", Kind::kEntity, "LINE", "5 2A|100 AcDbEntity|8 0|100 AcDbLine|10 0", ""},
        {"kind without a layout", Kind::kEntity, "ACME_SHAPE", "8 0|10 0", ""},
        {"layer record", Kind::kTableRecord, "LAYER", "5 10|2 Walls|70 0|62 1|6 CONTINUOUS",
         "5 10|100 AcDbSymbolTableRecord|100 AcDbLayerTableRecord|2 Walls|70 0|62 1|6 CONTINUOUS"},
        {"dimension style record", Kind::kTableRecord, "DIMSTYLE", "105 2B|2 Standard|70 0|40 1",
         "105 2B|100 AcDbSymbolTableRecord|100 AcDbDimStyleTableRecord|2 Standard|70 0|40 1"},
        {"application record without handle", Kind::kTableRecord, "APPID", "2 ACAD|70 0",
         "100 AcDbSymbolTableRecord|100 AcDbRegAppTableRecord|2 ACAD|70 0"},
        {"record of another table", Kind::kTableRecord, "ACME", "2 x|70 0", ""},
        {"table", Kind::kTable, "", "5 2|70 3", "5 2|100 AcDbSymbolTable|70 3"},
        {"table in the current layout", Kind::kTable, "", "5 2|330 0|100 AcDbSymbolTable|70 3", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::deque<std::string> storage;
        std::vector<OdDxfItem> items = itemsOf(c.in, storage);
        // The fix answers true only when it changed the items.
        EXPECT_EQ(fix(c, items), !c.out.empty());
        // An empty expected text means the items must be exactly as they came in.
        EXPECT_EQ(textOf(items), c.out.empty() ? c.in : c.out);
    }
}

TEST(OdDbDxfRecordLayout, AddedMarkersTakeTheLineOfTheItemAfterThem)
{
    std::deque<std::string> storage;
    std::vector<OdDxfItem> items = itemsOf("5 2A|8 0|10 0", storage); // lines 3, 5, 7
    // The record becomes 5 2A, AcDbEntity, 8 0, AcDbPoint, 10 0.
    ASSERT_TRUE(OdDbDxfRecordLayout::fixEntity("POINT", items));
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[1].line, 5u);
    EXPECT_EQ(items[3].line, 7u);
}
} // namespace
