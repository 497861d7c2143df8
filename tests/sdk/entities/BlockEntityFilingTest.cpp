// Filing of the block entities and objects: every class, with values away from its defaults,
// comes back unchanged from the native file and from its own DXF items; records another program
// (ezdxf) wrote read as that program meant them.
#include "../db/BlockTestDrawing.h"
#include "DxfRecord.h"

#include "base/OdNumberText.h"
#include "db/OdDbField.h"
#include "db/OdDbObjectFiling.h"
#include "entities/OdDbAttribute.h"
#include "entities/OdDbAttributeDefinition.h"
#include "entities/OdDbMText.h"
#include "ge/OdGeMatrix3d.h"
#include "io/OdMemoryStream.h"
#include "rx/OdRxClass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>

using namespace blocktest;

namespace
{
// Sets every text property away from its default, on a tilted plane and with non-ASCII characters,
// so a round trip that drops or changes any of them shows as a difference.
void styleText(OdDbText* text)
{
    text->setNormal({0, 0.6, 0.8});
    text->setPosition({1.5, -2.25, 3});
    text->setAlignmentPoint({4, 5, 6});
    text->setHeight(2.5);
    text->setRotation(0.3);
    text->setWidthFactor(0.75);
    text->setOblique(0.1);
    text->setThickness(0.5);
    text->mirrorInX(true);
    text->setTextString(L"Gr\u00FC\u00DFe 1/2");
    text->setTextStyleName(L"Narrow");
    text->setHorizontalMode(OdDb::kTextRight);
    text->setVerticalMode(OdDb::kTextTop);
    text->setColorIndex(3);
    text->setLayer(L"Notes");
}

// The contents hold a formatting code, a paragraph break and over 300 characters in all, so filing
// must carry a long string.
OdDbMTextPtr styledMText()
{
    OdDbMTextPtr mtext = OdDbMText::createObject();
    mtext->setNormal({1, 0, 0});
    mtext->setLocation({1, 2, 3});
    mtext->setRotation(0.7);
    mtext->setTextHeight(1.25);
    mtext->setWidth(30);
    mtext->setHeight(12);
    mtext->setAttachment(OdDbMText::kMiddleCenter);
    mtext->setFlowDirection(OdDbMText::kTtoB);
    mtext->setContents(OdString(L"{\\H2;A}\\P") + OdString(300, L'x'));
    mtext->setTextStyleName(L"Wide");
    mtext->setLineSpacingStyle(2);
    mtext->setLineSpacingFactor(1.5);
    return mtext;
}

/// A drawing with one object of a class; maker answers the object's id.
struct FilingCase
{
    const char* title;
    std::function<OdDbObjectId(Drawing&)> make;
};

// Opens model space for write just for the append and answers the new entity's id.
OdDbObjectId addToModel(Drawing& drawing, OdDbEntity* entity)
{
    return open<OdDbBlockTableRecord>(drawing.modelSpace(), OdDb::kForWrite)->appendOdDbEntity(entity);
}

/// A block "B" with a multi-line definition and a rotated, mirrored, tilted reference to it with
/// one attribute that has a field; answers the reference.
OdDbObjectId referenceWithAttribute(Drawing& drawing, OdDbObjectId* attributeId = nullptr)
{
    const OdDbObjectId block = drawing.addBlock(L"B", {1, 1, 0});
    OdDbAttributeDefinitionPtr def = OdDbAttributeDefinition::createObject();
    styleText(def);
    def->setTag(L"TAG");
    def->setPrompt(L"Value?");
    def->setInvisible(true);
    def->setPreset(true);
    def->setLockPositionInBlock(true);
    def->setFieldLength(12);
    def->setMTextAttributeDefinition(styledMText());
    open<OdDbBlockTableRecord>(block, OdDb::kForWrite)->appendOdDbEntity(def);

    OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
    reference->setBlockTableRecord(block);
    reference->setPosition({5, 6, 7});
    reference->setRotation(1.2);
    // The negative X factor mirrors the reference; with the rotation and the tilted normal its
    // block transform is far from identity.
    reference->setScaleFactors({-2, 3, 4});
    reference->setNormal({0, 1, 1});
    const OdDbObjectId referenceId = addToModel(drawing, reference);
    OdDbAttributePtr attribute = OdDbAttribute::createObject();
    attribute->setTextString(L"value");
    // The attribute takes the definition's properties placed through the reference's block
    // transform.
    attribute->setAttributeFromBlock(def, reference->blockTransform());
    const OdDbObjectId id = reference->appendAttribute(attribute);
    OdDbFieldPtr field = OdDbField::createObject();
    // A field code well over 255 characters long.
    field->setFieldCode(OdString(L"%<\\AcVar Date \\f \"") + OdString(260, L'M') + L"\">%");
    field->setValue(L"today");
    attribute->setField(L"TEXT", field);
    // The attribute's id is handed out only when the caller asks for it.
    if (attributeId)
        *attributeId = id;
    return referenceId;
}

// Each make builds its object in a fresh drawing and answers the object the tests compare; the
// attribute and field cases reuse referenceWithAttribute and answer an object it owns instead of
// the reference.
const FilingCase kFilingCases[] = {
    {"text",
     [](Drawing& d)
     {
         OdDbTextPtr text = OdDbText::createObject();
         styleText(text);
         return addToModel(d, text);
     }},
    {"multi-line text", [](Drawing& d) { return addToModel(d, styledMText()); }},
    {"attribute definition",
     [](Drawing& d)
     {
         OdDbAttributeDefinitionPtr def = OdDbAttributeDefinition::createObject();
         styleText(def);
         def->setTag(L"T");
         def->setPrompt(L"P");
         def->setConstant(true);
         def->setVerifiable(true);
         return addToModel(d, def);
     }},
    {"block reference", [](Drawing& d) { return referenceWithAttribute(d); }},
    {"multi-line attribute with a field",
     [](Drawing& d)
     {
         OdDbObjectId attribute;
         referenceWithAttribute(d, &attribute);
         return attribute;
     }},
    {"field",
     [](Drawing& d)
     {
         OdDbObjectId attribute;
         referenceWithAttribute(d, &attribute);
         return open<OdDbAttribute>(attribute)->getField(L"TEXT");
     }},
    {"block table record",
     [](Drawing& d)
     {
         // An anonymous-style block name with a base point and one text entity.
         const OdDbObjectId block = d.addBlock(L"*U", {1, 2, 3});
         d.addText(block, {1, 1, 1});
         OdDbBlockTableRecordPtr record = open<OdDbBlockTableRecord>(block, OdDb::kForWrite);
         record->setComments(L"a block");
         return block;
     }},
};

/// Everything the object files (undo filing: ids of owned objects included).
std::vector<OdUInt8> stateOf(const OdDbObject* object)
{
    // The undo filer writes the object's whole state, so two objects compare by their bytes.
    OdStaticRxObject<OdMemoryStream> stream;
    OdDbObjectFiling::write(object, &stream, OdDb::kUndoFiler, object->database());
    return std::vector<OdUInt8>(stream.data(), stream.data() + stream.size());
}

using mctest::DxfRecord;
using mctest::DxfRecordReader;

template <class Write> std::string dxfText(OdDbDatabase* db, Write write)
{
    return DxfRecord::written(db, write).text();
}

/// Reads one record's items with read; every item must be taken.
OdResult readDxf(OdDbDatabase* db, const DxfRecord& record, const std::function<OdResult(OdDbDxfFiler*)>& read)
{
    // read sets this to the number of items it did not take; any left means dxfIn stopped early.
    std::size_t left = 0;
    const OdResult answer = record.read(db, read, &left);
    EXPECT_EQ(left, 0u) << "items left after the object's data:\n" << record.text();
    return answer;
}

std::vector<std::string> itemsOf(const std::string& text)
{
    return DxfRecord(text).items();
}

// Group codes whose values are reals: 10–59, 110–149, 210–239 and 1010–1059; all others compare as
// text.
bool isRealCode(int code)
{
    return (code >= 10 && code <= 59) || (code >= 110 && code <= 149) || (code >= 210 && code <= 239) ||
           (code >= 1010 && code <= 1059);
}

/// The same items, reals within a relative 1e-9 (angles travel in degrees, points of planar
/// entities in object coordinates, so a round trip may move the last bits); items of the ignored
/// codes are left out of the comparison.
void expectSameItems(const std::string& actual, const std::string& expected, const std::vector<int>& ignored)
{
    OdDxfTextReader actualReader(actual);
    OdDxfTextReader expectedReader(expected);
    // Skips items whose code is ignored, on both sides, so the two lists are compared after that
    // removal.
    auto next = [&ignored](OdDxfTextReader& reader, OdDxfItem& item)
    {
        while (reader.next(item))
            if (std::find(ignored.begin(), ignored.end(), item.code) == ignored.end())
                return true;
        return false;
    };
    OdDxfItem a;
    OdDxfItem e;
    while (next(expectedReader, e))
    {
        ASSERT_TRUE(next(actualReader, a)) << "missing item " << e.code << " " << e.value;
        // Codes must match in order; only the values of real codes get a tolerance.
        ASSERT_EQ(a.code, e.code) << "at line " << e.line;
        double x = 0.0;
        double y = 0.0;
        // The tolerance is relative for large values and absolute near zero: for 1000 it is 1e-6,
        // for 0.3 it is 1e-9. A value that does not parse falls back to comparing text.
        if (isRealCode(e.code) && OdNumberText::parseDouble(a.value, x) &&
            OdNumberText::parseDouble(e.value, y))
            EXPECT_NEAR(x, y, 1e-9 * std::max(1.0, std::fabs(y))) << "group " << e.code;
        else
            EXPECT_EQ(a.value, e.value) << "group " << e.code;
    }
    // Items left in the actual text after the expected ones run out are a failure.
    EXPECT_FALSE(next(actualReader, a)) << "extra item " << a.code << " " << a.value;
}

bool contains(const std::vector<std::string>& items, const std::string& item)
{
    return std::find(items.begin(), items.end(), item) != items.end();
}
} // namespace

TEST(BlockEntityFiling, EveryClassComesBackFromTheNativeFile)
{
    for (const FilingCase& c : kFilingCases)
    {
        SCOPED_TRACE(c.title);
        Drawing drawing;
        const OdDbObjectId id = c.make(drawing);
        OdDbObjectPtr original = id.openObject();
        ASSERT_FALSE(original.isNull());
        OdDbDatabasePtr loaded = reloaded(drawing.db);
        ASSERT_FALSE(loaded.isNull());
        // The copy is looked up by the original's handle in the reloaded drawing, and both its
        // class and its full filed state must match.
        OdDbObjectPtr copy = loaded->getOdDbObjectId(id.getHandle()).openObject();
        ASSERT_FALSE(copy.isNull());
        EXPECT_EQ(copy->isA(), original->isA());
        EXPECT_EQ(stateOf(copy), stateOf(original));
    }
}

TEST(BlockEntityFiling, EveryClassComesBackFromItsDxfItems)
{
    for (const FilingCase& c : kFilingCases)
    {
        SCOPED_TRACE(c.title);
        Drawing drawing;
        const OdDbObjectId id = c.make(drawing);
        OdDbObjectPtr original = id.openObject();
        // An empty object of the same runtime class receives the written items.
        OdDbObjectPtr copy = OdDbObject::cast(original->isA()->create());
        ASSERT_FALSE(copy.isNull());
        // A block's base point and description travel in its BLOCK record, a record of its own.
        const OdDbBlockTableRecord* block = OdDbBlockTableRecord::cast(original).get();
        auto blockBegin = [&](const OdDbObject* object)
        {
            return DxfRecord::written(drawing.db, [&](OdDbDxfFiler* filer) {
                if (block)
                    static_cast<const OdDbBlockTableRecord*>(object)->dxfOutBlockBegin(filer);
            });
        };
        const DxfRecord fields = DxfRecord::of(original, drawing.db);
        const DxfRecord begin = blockBegin(original);
        ASSERT_EQ(readDxf(drawing.db, fields, [&](OdDbDxfFiler* filer) { return copy->dxfInFields(filer); }), eOk);
        if (block)
        {
            auto readBegin = [&](OdDbDxfFiler* filer) {
                return OdDbBlockTableRecord::cast(copy)->dxfInBlockBegin(filer);
            };
            ASSERT_EQ(readDxf(drawing.db, begin, readBegin), eOk);
        }
        // A copy has no attributes of its own (66) and no id to name in its BLOCK record (330).
        const std::vector<int> ignored = block ? std::vector<int>{330} : std::vector<int>{66};
        // The fields and the BLOCK record are compared as one run of items.
        expectSameItems(DxfRecord::of(copy, drawing.db).text() + blockBegin(copy).text(),
                        fields.text() + begin.text(), ignored);
    }
}

TEST(BlockEntityFiling, ReferencesNameTheirBlockAndAnnounceTheirAttributes)
{
    Drawing drawing;
    const OdDbObjectId reference = referenceWithAttribute(drawing);
    OdDbBlockReferencePtr ref = open<OdDbBlockReference>(reference);
    const std::vector<std::string> items =
        itemsOf(dxfText(drawing.db, [&](OdDbDxfFiler* filer) { ref->dxfOutFields(filer); }));
    // 66 1 tells a reader that attributes follow; 2 carries the block's name.
    EXPECT_TRUE(contains(items, "66 1"));
    EXPECT_TRUE(contains(items, "2 B"));
    // The sequence end names the reference as owner, then the entity subclass marker and layer 0.
    EXPECT_EQ(
        itemsOf(dxfText(drawing.db, [&](OdDbDxfFiler* filer) { ref->dxfOutSequenceEnd(filer); })),
        (std::vector<std::string>{"330 " + reference.getHandle().ascii().toUtf8(), "100 AcDbEntity", "8 0"}));

    // A name the database has no block for is kept and written back.
    const std::string text = dxfText(drawing.db, [&](OdDbDxfFiler* filer) { ref->dxfOutFields(filer); });
    std::string renamed = text;
    renamed.replace(renamed.find("\n  2\nB\n"), 9, "\n  2\nGONE\n");
    OdDbBlockReferencePtr orphan = OdDbBlockReference::createObject();
    auto readOrphan = [&](OdDbDxfFiler* filer) { return orphan->dxfInFields(filer); };
    // No block named GONE exists, so the reference is left with a null block table record.
    ASSERT_EQ(readDxf(drawing.db, DxfRecord(renamed), readOrphan), eOk);
    EXPECT_TRUE(orphan->blockTableRecord().isNull());
    EXPECT_TRUE(contains(
        itemsOf(dxfText(drawing.db, [&](OdDbDxfFiler* filer) { orphan->dxfOutFields(filer); })), "2 GONE"));
}

TEST(BlockEntityFiling, ReadsTheRecordsEzdxfWrites)
{
    std::ifstream file(MC_TEST_DATA_DIR "/dxf/ezdxf-block-entities.dxf", std::ios::binary);
    ASSERT_TRUE(file.good());
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    Drawing drawing;
    // A DOOR block so the INSERT record has a block to resolve to.
    drawing.addBlock(L"DOOR", {1, 1, 0});

    // Every record, read as the drawing file reader does: its 0 and 5 items first.
    const std::map<std::string, OdRxClass*> classes = {{"TEXT", OdDbText::desc()},
                                                       {"ATTDEF", OdDbAttributeDefinition::desc()},
                                                       {"ATTRIB", OdDbAttribute::desc()},
                                                       {"MTEXT", OdDbMText::desc()},
                                                       {"INSERT", OdDbBlockReference::desc()}};
    std::vector<OdDbObjectPtr> records;
    // next moves to each record in turn; name is its 0 item.
    DxfRecordReader reader(text, drawing.db);
    while (reader.next())
    {
        auto cls = classes.find(std::string(reader.name()));
        // Records of other classes in the file are passed over.
        if (cls == classes.end())
            continue;
        SCOPED_TRACE(std::string(reader.name()) + " at line " + std::to_string(reader.line()));
        OdDbDxfRecordFiler& filer = reader.filer();
        // The handle item comes next and is taken here, leaving only the object's own items for
        // dxfInFields.
        ASSERT_EQ(filer.nextItem(), 5);
        OdDbObjectPtr object = OdDbObject::cast(cls->second->create());
        ASSERT_EQ(object->dxfInFields(&filer), eOk);
        EXPECT_TRUE(filer.atEOF()) << "every item taken";
        records.push_back(object);
    }
    // Nine records of the five classes; records 0 and 7 are read but their values are not checked
    // here.
    ASSERT_EQ(records.size(), 9u);
    // The file gives angles in degrees while the entities answer radians, e.g. 30 degrees is about
    // 0.5236.
    const double degree = 3.14159265358979323846 / 180.0;

    OdDbAttributeDefinitionPtr locked = OdDbAttributeDefinition::cast(records[1]);
    EXPECT_EQ(locked->tag(), L"TAG1");
    EXPECT_EQ(locked->prompt(), L"Value?");
    EXPECT_TRUE(locked->isInvisible());
    EXPECT_TRUE(locked->lockPositionInBlock());
    EXPECT_EQ(locked->position(), OdGePoint3d(2, 2, 0));
    OdDbAttributeDefinitionPtr multi = OdDbAttributeDefinition::cast(records[2]);
    ASSERT_TRUE(multi->isMTextAttributeDefinition());
    EXPECT_EQ(multi->getMTextAttributeDefinition()->contents(), L"multi\\Pline");

    OdDbTextPtr hello = OdDbText::cast(records[3]);
    EXPECT_EQ(hello->textString(), L"Hello");
    EXPECT_NEAR(hello->rotation(), 30 * degree, 1e-12);
    EXPECT_NEAR(hello->oblique(), 15 * degree, 1e-12);
    EXPECT_DOUBLE_EQ(hello->widthFactor(), 0.8);
    EXPECT_EQ(hello->horizontalMode(), OdDb::kTextCenter);
    EXPECT_EQ(hello->verticalMode(), OdDb::kTextVertMid);

    OdDbMTextPtr mtext = OdDbMText::cast(records[4]);
    EXPECT_EQ(mtext->contents(), OdString(300, L'A') + L"\\Pend");
    EXPECT_NEAR(mtext->rotation(), 45 * degree, 1e-12);
    EXPECT_EQ(mtext->attachment(), OdDbMText::kMiddleCenter);
    EXPECT_DOUBLE_EQ(mtext->width(), 20.0);

    OdDbBlockReferencePtr insert = OdDbBlockReference::cast(records[5]);
    // The name in the INSERT record resolves to the block added above.
    EXPECT_EQ(insert->blockTableRecord(), drawing.blockNamed(L"DOOR"));
    EXPECT_EQ(insert->position(), OdGePoint3d(10, 20, 0));
    EXPECT_NEAR(insert->rotation(), 90 * degree, 1e-12);
    // A uniform scale of 2 on all three axes.
    EXPECT_EQ(insert->scaleFactors(), OdGeScale3d(2));

    OdDbAttributePtr one = OdDbAttribute::cast(records[6]);
    EXPECT_EQ(one->tag(), L"TAG1");
    EXPECT_EQ(one->textString(), L"one");
    EXPECT_TRUE(one->lockPositionInBlock());
    EXPECT_FALSE(one->isMTextAttribute());
    OdDbAttributePtr two = OdDbAttribute::cast(records[8]);
    ASSERT_TRUE(two->isMTextAttribute());
    EXPECT_EQ(two->getMTextAttribute()->contents(), L"two\\Plines");
    EXPECT_EQ(two->verticalMode(), OdDb::kTextTop);
}
