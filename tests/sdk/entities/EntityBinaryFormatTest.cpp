// The binary filing of arcs, circles, ellipses, dimensions, attributes and attribute definitions,
// faces, solids, splines, old-style polylines, leaders and grid references,
// byte for byte: what each kind writes after the entity's own fields is the native format (and
// what undo, copies and cloning keep), so a change in these bytes is a change of the format.
#include "db/OdDbBinaryFiler.h"
#include "db/OdDbDatabase.h"
#include "entities/OdDb3PointAngularDimension.h"
#include "entities/OdDbAlignedDimension.h"
#include "entities/OdDbArc.h"
#include "entities/OdDbAttribute.h"
#include "entities/OdDbAttributeDefinition.h"
#include "entities/OdDbCircle.h"
#include "entities/OdDbEllipse.h"
#include "entities/OdDbRotatedDimension.h"
#include "entities/OdDb2dPolyline.h"
#include "entities/OdDbFace.h"
#include "entities/OdDbLeader.h"
#include "entities/OdDbMInsertBlock.h"
#include "entities/OdDbSolid.h"
#include "entities/OdDbSpline.h"
#include "io/OdFlatMemStream.h"
#include "io/OdMemoryStream.h"
#include "rx/OdRxClass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

namespace
{
using Bytes = std::vector<OdUInt8>;

// Values that differ from the defaults and from each other, so a field filed in another place or
// not at all changes the bytes.
const OdGePoint3d kPoints[] = {OdGePoint3d(1.5, -2.25, 3.125), OdGePoint3d(-4.5, 5.75, 0.5),
                               OdGePoint3d(6.25, 7.5, -0.25), OdGePoint3d(8.125, -9.5, 1.75)};
// A unit normal (0.6² + 0.8² = 1) that is off the Z axis, so the normal filed by arcs, circles and
// dimensions is not the default one.
const OdGeVector3d kTilted = OdGeVector3d(0.0, 0.6, 0.8);

// Sets the fields every dimension kind shares, identically for the three dimension cases, so only
// each kind's own geometry makes their bytes differ. The block id comes from the database passed
// in, which is why the case makers take one.
void setDimensionFields(OdDbDimension* dimension, OdDbDatabase* db)
{
    dimension->setNormal(kTilted);
    dimension->setTextPosition(OdGePoint3d(2.5, 3.5, 4.5));
    dimension->setDimensionText(L"<> mm");
    dimension->setTextRotation(0.375);
    dimension->setDimensionStyleName(L"Fine");
    dimension->setDimBlockId(db->getModelSpaceId());
    dimension->setDimBlockName(L"*D7");
    dimension->setConstraintDynamic(true);
}

// A template because the attribute and the attribute definition both take these setters; each
// value differs from a default, so every one of these fields shows in the bytes.
template <class Text> void setTextFields(Text* text)
{
    text->setPosition(kPoints[0]);
    text->setAlignmentPoint(kPoints[1]);
    text->setHeight(2.5);
    text->setRotation(0.25);
    text->setWidthFactor(0.875);
    text->setThickness(0.125);
    text->setTextString(L"Value");
    text->setTag(L"TAG");
    text->setFieldLength(12);
    text->setLockPositionInBlock(true);
    text->setInvisible(true);
}

// The shared text fields plus a prompt and the preset flag; multiLine chooses the multi-line text
// form, whose longer bytes are a case of their own.
OdDbEntityPtr attributeDefinition(bool multiLine)
{
    OdDbAttributeDefinitionPtr definition = OdDbAttributeDefinition::createObject();
    setTextFields(definition.get());
    definition->setPrompt(L"Enter the value");
    definition->setPreset(true);
    definition->convertIntoMTextAttributeDefinition(multiLine);
    return OdDbEntityPtr(definition);
}

// The attribute counterpart of attributeDefinition, with no prompt or preset.
OdDbEntityPtr attribute(bool multiLine)
{
    OdDbAttributePtr attribute = OdDbAttribute::createObject();
    setTextFields(attribute.get());
    attribute->convertIntoMTextAttribute(multiLine);
    return OdDbEntityPtr(attribute);
}

// One parameter of the format tests: a case name, a maker for the entity, and the bytes it must
// file.
struct FormatCase
{
    // Used as the suffix of the instantiated test's name and by PrintTo, so it may hold only
    // letters, digits and underscores, as test names require.
    const char* name;
    // A plain function pointer, which the capture-less lambdas in kCases convert to. The database
    // is used only by makers whose fields refer to database objects.
    OdDbEntityPtr (*make)(OdDbDatabase* db);
    // The bytes after the entity's own fields, in hexadecimal.
    const char* hex;
};

// Each string holds only the bytes after the base entity fields, so a change to the fields common
// to all entities leaves these cases untouched.
const FormatCase kCases[] = {
    {"arc",
     [](OdDbDatabase*)
     {
         // kOdRxObjAttach hands the new object to the smart pointer without adding a reference, so
         // the pointer owns it.
         OdSmartPtr<OdDbArc> arc(new OdDbArc(kPoints[0], 4.5, 0.25, 2.5, kTilted), kOdRxObjAttach);
         // A non-zero thickness, so the thickness field carries a value other than its default.
         arc->setThickness(0.75);
         return OdDbEntityPtr(arc);
     },
     "000000000000f83f00000000000002c0000000000000094000000000000012400000000000000000333333333333e33f"
     "9a9999999999e93f000000000000e83f000000000000d03f0000000000000440"},
    {"circle",
     [](OdDbDatabase*)
     {
         OdSmartPtr<OdDbCircle> circle(new OdDbCircle(kPoints[1], 3.25, kTilted), kOdRxObjAttach);
         circle->setThickness(1.25);
         return OdDbEntityPtr(circle);
     },
     "00000000000012c00000000000001740000000000000e03f0000000000000a400000000000000000333333333333e33f"
     "9a9999999999e93f000000000000f43f"},
    {"ellipse",
     [](OdDbDatabase*)
     {
         OdDbEllipsePtr ellipse = OdDbEllipse::createObject();
         // The major axis (4,3,0) is neither along X nor of unit length and the ellipse is only
         // partial, so axis, ratio and both end values all reach the bytes with distinct values.
         ellipse->set(kPoints[2], OdGeVector3d::kZAxis, OdGeVector3d(4.0, 3.0, 0.0), 0.375, 0.5, 5.25);
         return OdDbEntityPtr(ellipse);
     },
     "00000000000019400000000000001e40000000000000d0bf000000000000104000000000000008400000000000000000"
     "00000000000000000000000000000000000000000000f03f000000000000d83f000000000000e03f0000000000001540"},
    {"alignedDimension",
     [](OdDbDatabase* db)
     {
         // Three definition points taken from kPoints, then an oblique angle that is the aligned
         // kind's own.
         OdSmartPtr<OdDbAlignedDimension> dimension(
             new OdDbAlignedDimension(kPoints[0], kPoints[1], kPoints[2]), kOdRxObjAttach);
         setDimensionFields(dimension.get(), db);
         dimension->setOblique(0.625);
         return OdDbEntityPtr(dimension);
     },
     "0000000000000000333333333333e33f9a9999999999e93f00000000000004400000000000000c400000000000001240"
     "01050000003c3e206d6d000000000000d83f0400000046696e650500000000000000030000002a443701000000000000"
     "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
     "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
     "000000000000000000000000000000000000000000000000000000f83f00000000000002c00000000000000940000000"
     "00000012c00000000000001740000000000000e03f00000000000019400000000000001e40000000000000d0bf000000"
     "000000e43f"},
    {"rotatedDimension",
     [](OdDbDatabase* db)
     {
         // Built like the aligned case, but with four points and a negative oblique angle, so its
         // sign has to survive filing.
         OdSmartPtr<OdDbRotatedDimension> dimension(
             new OdDbRotatedDimension(0.875, kPoints[1], kPoints[2], kPoints[3]), kOdRxObjAttach);
         setDimensionFields(dimension.get(), db);
         dimension->setOblique(-0.5);
         return OdDbEntityPtr(dimension);
     },
     "0000000000000000333333333333e33f9a9999999999e93f00000000000004400000000000000c400000000000001240"
     "01050000003c3e206d6d000000000000d83f0400000046696e650500000000000000030000002a443701000000000000"
     "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
     "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
     "00000000000000000000000000000000000000000000000000000012c00000000000001740000000000000e03f000000"
     "00000019400000000000001e40000000000000d0bf000000000040204000000000000023c0000000000000fc3f000000"
     "000000e0bf000000000000ec3f"},
    {"angularDimension",
     [](OdDbDatabase* db)
     {
         // The angular kind gets only the shared dimension fields; its four points are its own
         // data.
         OdSmartPtr<OdDb3PointAngularDimension> dimension(
             new OdDb3PointAngularDimension(kPoints[0], kPoints[1], kPoints[2], kPoints[3]), kOdRxObjAttach);
         setDimensionFields(dimension.get(), db);
         return OdDbEntityPtr(dimension);
     },
     "0000000000000000333333333333e33f9a9999999999e93f00000000000004400000000000000c400000000000001240"
     "01050000003c3e206d6d000000000000d83f0400000046696e650500000000000000030000002a443701000000000000"
     "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
     "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
     "000000000000000000000000000000000000000000000000000000f83f00000000000002c00000000000000940000000"
     "00000012c00000000000001740000000000000e03f00000000000019400000000000001e40000000000000d0bf000000"
     "000040204000000000000023c0000000000000fc3f"},
    {"attribute", [](OdDbDatabase*) { return attribute(false); },
     "000000000000f83f00000000000002c0000000000000094000000000000012c00000000000001740000000000000e03f"
     "00000000000000000000000000000000000000000000f03f000000000000d03f0000000000000440000000000000ec3f"
     "000000000000000000000000000000c03f0500000056616c7565080000005374616e6461726400000000030000005441"
     "4701010c0000"},
    {"multiLineAttribute", [](OdDbDatabase*) { return attribute(true); },
     "000000000000f83f00000000000002c0000000000000094000000000000012c00000000000001740000000000000e03f"
     "00000000000000000000000000000000000000000000f03f000000000000d03f0000000000000440000000000000ec3f"
     "000000000000000000000000000000c03f0500000056616c7565080000005374616e6461726400000000030000005441"
     "4701010c0001000000000000f83f00000000000002c00000000000000940000000000000000000000000000000000000"
     "00000000f03fa2ee7d9f5401ef3f7815f3d4eeaacf3f0000000000000000000000000000044000000000000000000000"
     "000000000000070001000500000056616c7565080000005374616e646172640100000000000000f03f"},
    {"attributeDefinition", [](OdDbDatabase*) { return attributeDefinition(false); },
     "000000000000f83f00000000000002c0000000000000094000000000000012c00000000000001740000000000000e03f"
     "00000000000000000000000000000000000000000000f03f000000000000d03f0000000000000440000000000000ec3f"
     "000000000000000000000000000000c03f0500000056616c7565080000005374616e6461726400000000030000005441"
     "470f000000456e746572207468652076616c756509010c0000"},
    {"multiLineAttributeDefinition", [](OdDbDatabase*) { return attributeDefinition(true); },
     "000000000000f83f00000000000002c0000000000000094000000000000012c00000000000001740000000000000e03f"
     "00000000000000000000000000000000000000000000f03f000000000000d03f0000000000000440000000000000ec3f"
     "000000000000000000000000000000c03f0500000056616c7565080000005374616e6461726400000000030000005441"
     "470f000000456e746572207468652076616c756509010c0001000000000000f83f00000000000002c000000000000009"
     "4000000000000000000000000000000000000000000000f03fa2ee7d9f5401ef3f7815f3d4eeaacf3f00000000000000"
     "00000000000000044000000000000000000000000000000000070001000500000056616c7565080000005374616e6461"
     "72640100000000000000f03f"},
    {"face",
     [](OdDbDatabase*)
     {
         OdDbFacePtr face(new OdDbFace(kPoints[0], kPoints[1], kPoints[2], kPoints[3]), kOdRxObjAttach);
         // One invisible edge, so the edge flags differ from those of a face whose edges are all
         // visible.
         face->makeEdgeInvisibleAt(2);
         return OdDbEntityPtr(face);
     },
     "000000000000f83f00000000000002c0000000000000094000000000000012c00000000000001740000000000000e03f"
     "00000000000019400000000000001e40000000000000d0bf000000000040204000000000000023c0000000000000fc3f"
     "0400"},
    {"solid",
     [](OdDbDatabase*)
     {
         OdDbSolidPtr solid = OdDbSolid::createObject();
         // Only corners 0 and 3 are set; corners 1 and 2 keep what a new solid holds, and the
         // bytes record those too.
         solid->setPointAt(0, OdGePoint3d(1.5, -2.25, 0.5));
         solid->setPointAt(3, OdGePoint3d(4.5, 2.25, 0.5));
         solid->setThickness(0.75);
         return OdDbEntityPtr(solid);
     },
     "000000000000f83f00000000000002c0000000000000e03f000000000000000000000000000000000000000000000000"
     "00000000000000000000000000000000000000000000000000000000000012400000000000000240000000000000e03f"
     "00000000000000000000000000000000000000000000f03f000000000000e83f"},
    {"spline",
     [](OdDbDatabase*)
     {
         OdDbSplinePtr spline = OdDbSpline::createObject();
         OdGePoint3dArray points;
         points.append(kPoints[0]);
         points.append(kPoints[1]);
         OdArray<double> knots;
         for (double knot : {0.0, 0.0, 1.0, 1.0})
             knots.append(knot);
         OdArray<double> weights;
         weights.append(1.0);
         weights.append(0.5);
         // Degree 1 with two control points takes 2 + 1 + 1 = 4 knots, clamped here at 0 and 1;
         // the weights 1 and 0.5 differ from each other.
         spline->setNurbsData(1, points, knots, weights);
         return OdDbEntityPtr(spline);
     },
     "0c0001000400000000000000000000000000000000000000000000000000f03f000000000000f03f0200000000000000"
     "0000f03f000000000000e03f02000000000000000000f83f00000000000002c0000000000000094000000000000012c0"
     "0000000000001740000000000000e03f00000000bbbdd7d9df7cdb3dbbbdd7d9df7cdb3dbbbdd7d9df7cdb3d00000000"
     "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
     "000000000000000000000000000000000000f03f"},
    {"polyline2d",
     [](OdDbDatabase*)
     {
         OdDb2dPolylinePtr polyline = OdDb2dPolyline::createObject();
         // Only the first vertex gets the extra value 0.5, so the per-vertex data differs between
         // the two vertices.
         polyline->appendVertex(OdGePoint2d(1.5, -2.25), 0.5);
         polyline->appendVertex(OdGePoint2d(4.5, 2.25));
         polyline->setClosed(true);
         polyline->setElevation(0.25);
         return OdDbEntityPtr(polyline);
     },
     "0100000002000000000000000000f83f00000000000002c0000000000000000000000000000000000000000000000000"
     "000000000000e03f00000000000000000000000000000000124000000000000002400000000000000000000000000000"
     "00000000000000000000000000000000000000000000000000000000000000000000d03f000000000000000000000000"
     "00000000000000000000f03f000000000000000000000000000000000000000000000000"},
    {"leader",
     [](OdDbDatabase*)
     {
         OdDbLeaderPtr leader = OdDbLeader::createObject();
         leader->appendVertex(kPoints[0]);
         leader->appendVertex(kPoints[1]);
         leader->setDimensionStyleName(L"Fine");
         return OdDbEntityPtr(leader);
     },
     "0400000046696e65010000030000000000000000000000f03f000000000000f03f02000000000000000000f83f000000"
     "00000002c0000000000000094000000000000012c00000000000001740000000000000e03f0001000000000000000000"
     "000000000000000000000000000000000000000000f03f000000000000f03f0000000000000000000000000000000000"
     "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"},
    {"gridReference",
     [](OdDbDatabase*)
     {
         OdDbMInsertBlockPtr grid = OdDbMInsertBlock::createObject();
         // A 3 by 2 grid with a negative row spacing, so columns, rows and both spacings, sign
         // included, are all distinct.
         grid->setColumns(3);
         grid->setRows(2);
         grid->setColumnSpacing(2.5);
         grid->setRowSpacing(-1.5);
         return OdDbEntityPtr(grid);
     },
     "0000000000000000000000000000000000000000000000000000000000000000000000000000f03f000000000000f03f"
     "000000000000f03f000000000000000000000000000000000000000000000000000000000000f03f0000000000000000"
     "03000000020000000000000000000440000000000000f8bf"},
};

// The test framework calls this to show a parameter in failure messages; printing the name keeps
// it from dumping the struct as raw bytes.
void PrintTo(const FormatCase& c, std::ostream* out)
{
    *out << c.name;
}

// Files the entity through a copy filer into memory. With entityFieldsOnly the base
// OdDbEntity::dwgOutFields is called by its qualified name, which bypasses virtual dispatch and
// writes only the fields common to all entities.
Bytes written(const OdDbEntity* entity, OdDbDatabase* db, bool entityFieldsOnly)
{
    OdStaticRxObject<OdMemoryStream> stream;
    OdStaticRxObject<OdDbBinaryFiler> filer(&stream, OdDb::kCopyFiler, db);
    if (entityFieldsOnly)
        entity->OdDbEntity::dwgOutFields(&filer);
    else
        entity->dwgOutFields(&filer);
    return Bytes(stream.data(), stream.data() + stream.size());
}

// Lower-case hexadecimal of bytes[from] to the end, two digits per byte, the form the kCases
// strings use; a from at or past the end gives an empty string.
std::string hexOf(const Bytes& bytes, std::size_t from)
{
    std::string hex;
    // Room for two hex digits and the terminating null.
    char digits[3];
    for (std::size_t i = from; i < bytes.size(); ++i)
    {
        // Bounded by the buffer size, so at most two digits and the null are written; the byte is
        // promoted to int for %02x.
        std::snprintf(digits, sizeof digits, "%02x", bytes[i]);
        hex += digits;
    }
    return hex;
}

// Each test gets a new database, shared by the maker and by every filer of that test.
struct EntityBinaryFormat : ::testing::TestWithParam<FormatCase>
{
    // Created per test, so nothing a case adds to it carries over to the next case.
    OdDbDatabasePtr db = OdDbDatabase::createObject();
};
} // namespace

// Files the entity twice, in full and with base fields only; the full bytes must begin with the
// base ones, and the remainder must equal the case's hex exactly.
TEST_P(EntityBinaryFormat, WritesTheFormatsBytes)
{
    const OdDbEntityPtr entity = GetParam().make(db);
    const Bytes all = written(entity, db, false);
    const Bytes base = written(entity, db, true);
    // Checked first, so std::equal below never reads past the end of all.
    ASSERT_LE(base.size(), all.size());
    ASSERT_TRUE(std::equal(base.begin(), base.end(), all.begin())) << "the entity's own fields come first";
    EXPECT_EQ(hexOf(all, base.size()), GetParam().hex);
}

// Reads the full bytes into a new object of the same class, then checks that every byte was
// consumed and that filing the result gives exactly the same bytes, so each field written is also
// read back, in the same order.
TEST_P(EntityBinaryFormat, ReadsTheFormatsBytesBackToTheSameEntity)
{
    const OdDbEntityPtr entity = GetParam().make(db);
    const Bytes all = written(entity, db, false);
    // isA()->create() makes a blank object of the entity's runtime class, so each case reads into
    // its own kind.
    OdDbEntityPtr back = OdDbEntity::cast(entity->isA()->create().get());
    // A stream over the vector's bytes; its tell() afterwards shows how many of them the read
    // consumed.
    OdStaticRxObject<OdFlatMemStream> stream(all.data(), all.size());
    OdStaticRxObject<OdDbBinaryFiler> filer(&stream, OdDb::kCopyFiler, db);
    ASSERT_EQ(back->dwgInFields(&filer), eOk);
    // A read that stops early can still return eOk while leaving trailing bytes unread; this
    // catches it.
    EXPECT_EQ(stream.tell(), all.size()) << "every byte read";
    EXPECT_EQ(written(back, db, false), all);
}

// One instantiation per entry in kCases, each named by its case name.
INSTANTIATE_TEST_SUITE_P(Kinds, EntityBinaryFormat, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });
