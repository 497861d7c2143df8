// Block references: the block transform from position, rotation, scale, normal and the block's
// origin (and back), transforms including mirrors, attributes that follow the reference, extents,
// explosion and drawing.
#include "../db/BlockTestDrawing.h"
#include "RecordingWorldDraw.h"

#include "entities/OdDbAttribute.h"
#include "entities/OdDbAttributeDefinition.h"
#include "ge/OdGeExtents3d.h"
#include "ge/OdGePlane.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace blocktest;
using namespace entitytest;

namespace
{
// Exercises block references built by ReferenceDrawing: a drawing with a block "B" holding one
// text, and a model-space reference set up from a Placement. A table of transforms checks that
// blockTransform maps chosen block points to world points and that setBlockTransform reproduces
// the matrix. A second table crosses references with world matrices to check that transformBy
// composes and refuses skewed results. The remaining tests add attributes through addAttribute,
// then follow them through moves, visibility, erasure, copying, drawing, explosion and extents,
// along with ByBlock properties and a block that contains itself.
constexpr double kPi = 3.14159265358979323846;
const OdGeTol kTol(1e-9, 1e-9);

// Everything needed to set up a reference. The defaults give an identity block transform, as the
// first case of the table below shows.
struct Placement
{
    Placement(const OdGePoint3d& origin = OdGePoint3d(), const OdGePoint3d& position = OdGePoint3d(),
              double rotation = 0.0, const OdGeScale3d& scale = OdGeScale3d(),
              const OdGeVector3d& normal = OdGeVector3d::kZAxis)
        : origin(origin), position(position), rotation(rotation), scale(scale), normal(normal)
    {
    }
    OdGePoint3d origin;
    OdGePoint3d position;
    double rotation;
    OdGeScale3d scale;
    OdGeVector3d normal;
};

struct TransformCase
{
    const char* title;
    Placement placement;
    // Pairs of a point in block coordinates and the world point the reference's transform must put
    // it at.
    std::vector<std::pair<OdGePoint3d, OdGePoint3d>> blockToWorld;
};

// In "origin and position", block (2, 1) lies (1, 0) from the origin (1, 1), so it lands at the
// position (10, 0) plus (1, 0). The normal cases follow the arbitrary axis rule: for -Z, block X
// becomes -X and Z becomes -Z; for +X, block X becomes world Y and Y becomes Z. In "everything",
// (2, 0, 0) minus the origin is (1, 0, 0), which is scaled to (2, 0, 0), turned to (0, 2, 0) and
// shifted to (0, 2, 5).
const TransformCase kTransformCases[] = {
    {"identity", {}, {{{1, 2, 3}, {1, 2, 3}}}},
    {"origin and position", {{1, 1, 0}, {10, 0, 0}}, {{{1, 1, 0}, {10, 0, 0}}, {{2, 1, 0}, {11, 0, 0}}}},
    {"rotation", {{}, {5, 5, 0}, kPi / 2}, {{{1, 0, 0}, {5, 6, 0}}, {{0, 1, 0}, {4, 5, 0}}}},
    {"scale", {{}, {}, 0.0, {2, 3, 4}}, {{{1, 1, 1}, {2, 3, 4}}}},
    {"mirrored scale", {{}, {}, 0.0, {-1, 1, 1}}, {{{1, 2, 0}, {-1, 2, 0}}}},
    {"normal -Z (arbitrary axis)",
     {{}, {}, 0.0, {}, {0, 0, -1}},
     {{{1, 0, 0}, {-1, 0, 0}}, {{0, 1, 0}, {0, 1, 0}}, {{0, 0, 1}, {0, 0, -1}}}},
    {"normal X", {{}, {}, 0.0, {}, {1, 0, 0}}, {{{1, 0, 0}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}}}},
    {"everything",
     {{1, 0, 0}, {0, 0, 5}, kPi / 2, OdGeScale3d(2)},
     {{{2, 0, 0}, {0, 2, 5}}, {{1, 1, 0}, {-2, 0, 5}}}},
};

/// A block "B" at the placement's origin with one text, and a reference to it in model space.
struct ReferenceDrawing : Drawing
{
    OdDbObjectId block;
    OdDbObjectId reference;

    // The block's base point is the placement's origin and the text sits on it, so the text's
    // world position is wherever the origin maps.
    explicit ReferenceDrawing(const Placement& placement = Placement())
    {
        block = addBlock(L"B", placement.origin);
        addText(block, placement.origin, L"abc");
        reference = insert(block, placement.position);
        // Rotation, scale and normal are set after inserting, since insert() is given only the
        // position.
        OdDbBlockReferencePtr ref = open<OdDbBlockReference>(reference, OdDb::kForWrite);
        ref->setRotation(placement.rotation);
        ref->setScaleFactors(placement.scale);
        ref->setNormal(placement.normal);
    }
    OdDbBlockReferencePtr ref(OdDb::OpenMode mode = OdDb::kForRead) const
    {
        return open<OdDbBlockReference>(reference, mode);
    }
    /// An attribute definition in the block and the reference's attribute placed from it.
    OdDbObjectId addAttribute(const OdString& tag, const OdGePoint3d& at, const OdString& text)
    {
        OdDbAttributeDefinitionPtr definition = OdDbAttributeDefinition::createObject();
        definition->setTag(tag);
        definition->setPosition(at);
        definition->setTextString(L"default");
        open<OdDbBlockTableRecord>(block, OdDb::kForWrite)->appendOdDbEntity(definition);
        OdDbAttributePtr attribute = OdDbAttribute::createObject();
        attribute->setTextString(text);
        // The attribute is placed with the reference's transform at the moment of the call, so the
        // later moves have to carry it along.
        EXPECT_EQ(attribute->setAttributeFromBlock(definition, ref()->blockTransform()), eOk);
        // The reference takes the attribute and returns its id. attributesOf lists the attributes
        // in the order of these calls.
        return ref(OdDb::kForWrite)->appendAttribute(attribute);
    }
};

std::vector<OdDbObjectId> attributesOf(const OdDbBlockReference* reference)
{
    std::vector<OdDbObjectId> ids;
    for (OdDbObjectIteratorPtr it = reference->attributeIterator(); !it->done(); it->step())
        ids.push_back(it->objectId());
    return ids;
}
} // namespace

TEST(BlockReference, BlockTransformPlacesTheBlock)
{
    for (const TransformCase& c : kTransformCases)
    {
        SCOPED_TRACE(c.title);
        ReferenceDrawing drawing(c.placement);
        const OdGeMatrix3d transform = drawing.ref()->blockTransform();
        for (const auto& [blockPoint, worldPoint] : c.blockToWorld)
        {
            OdGePoint3d mapped = blockPoint;
            EXPECT_TRUE(mapped.transformBy(transform).isEqualTo(worldPoint, kTol))
                << mapped.x << " " << mapped.y << " " << mapped.z;
        }

        // The transform written back gives the same transform.
        OdDbBlockReferencePtr other = OdDbBlockReference::createObject();
        // The written-back reference uses the same block, so the block's origin is part of the
        // round trip.
        other->setBlockTableRecord(drawing.block);
        ASSERT_EQ(other->setBlockTransform(transform), eOk);
        EXPECT_TRUE(other->blockTransform().isEqualTo(transform, kTol));
    }
}

TEST(BlockReference, TransformByComposesWithTheBlockTransform)
{
    const Placement references[] = {
        {},
        {{1, 0, 0}, {3, 4, 0}, kPi / 6, OdGeScale3d(2)},
        {{}, {1, 1, 1}, kPi / 4, {-1, 1, 1}},
        {{0, 2, 0}, {0, 0, 0}, 0.2, {1, 2, 3}, {1, 1, 1}},
    };
    struct MatrixCase
    {
        const char* title;
        OdGeMatrix3d matrix;
    };
    const MatrixCase matrices[] = {
        {"translation", OdGeMatrix3d::translation({5, -2, 1})},
        {"rotation about an oblique axis", OdGeMatrix3d::rotation(0.65, {1, 2, 3}, {1, 1, 0})},
        {"uniform scale", OdGeMatrix3d::scaling(2.5, {1, 2, 3})},
        {"mirror in the YZ plane", OdGeMatrix3d::mirroring(OdGePlane({3, 0, 0}, OdGeVector3d::kXAxis))},
        {"mirror in an oblique plane", OdGeMatrix3d::mirroring(OdGePlane({0, 0, 0}, {1, 1, 0}))},
        {"mirror in the XY plane", OdGeMatrix3d::mirroring(OdGePlane({0, 0, 1}, OdGeVector3d::kZAxis))},
        {"non-uniform scale", OdGeMatrix3d::scaling(OdGeScale3d(2, 1, 1))},
    };
    int refused = 0;
    for (const MatrixCase& m : matrices)
    {
        for (std::size_t r = 0; r < std::size(references); ++r)
        {
            SCOPED_TRACE(std::string(m.title) + ", reference " + std::to_string(r));
            ReferenceDrawing drawing(references[r]);
            OdDbBlockReferencePtr ref = drawing.ref(OdDb::kForWrite);
            const OdGeMatrix3d before = ref->blockTransform();
            // A world matrix acts after the existing block transform, which is why the product is
            // in this order.
            const OdGeMatrix3d expected = m.matrix * before;
            const OdResult answer = ref->transformBy(m.matrix);
            // A skewed result cannot be written as position, rotation, scale and normal.
            if (!expected.isScaledOrtho(kTol))
            {
                EXPECT_EQ(answer, eNotApplicable);
                EXPECT_TRUE(ref->blockTransform().isEqualTo(before, kTol)) << "unchanged";
                ++refused;
                continue;
            }
            ASSERT_EQ(answer, eOk);
            EXPECT_TRUE(ref->blockTransform().isEqualTo(expected, kTol));
            // A negative determinant means a mirror. The product of the old and new scale factors
            // must then be negative, so an odd number of factors changed sign.
            if (m.matrix.det() < 0.0)
            {
                const OdGeScale3d after = ref->scaleFactors();
                const OdGeScale3d& made = references[r].scale;
                EXPECT_LT(after.sx * after.sy * after.sz * made.sx * made.sy * made.sz, 0.0)
                    << "a mirror changes the handedness of the scale";
            }
        }
    }
    // Only reference 0 has neither a rotation nor a tilted normal. In references 1 to 3, a stretch
    // along world X turns into a skew.
    EXPECT_EQ(refused, 3) << "the non-uniform scale skews the three rotated references";
}

TEST(BlockReference, AttributesFollowTheReference)
{
    // The reference sits at (10, 0, 0) with no rotation and unit scale, so the definition at (1,
    // 0, 0) places the first attribute at (11, 0, 0).
    ReferenceDrawing drawing({{}, {10, 0, 0}});
    const OdDbObjectId first = drawing.addAttribute(L"A", {1, 0, 0}, L"one");
    const OdDbObjectId second = drawing.addAttribute(L"B", {0, 1, 0}, L"two");
    EXPECT_EQ(attributesOf(drawing.ref()), (std::vector<OdDbObjectId>{first, second}));
    EXPECT_EQ(open<OdDbAttribute>(first)->ownerId(), drawing.reference);
    EXPECT_EQ(open<OdDbAttribute>(first)->position(), OdGePoint3d(11, 0, 0));

    struct Move
    {
        const char* title;
        std::function<OdResult(OdDbBlockReference*)> apply;
        std::function<OdGePoint3d(const OdGePoint3d&)> expect;
    };
    // A quarter turn about the reference's position, so the reference stays put while its
    // attributes swing around it.
    const OdGeMatrix3d rotation = OdGeMatrix3d::rotation(kPi / 2, OdGeVector3d::kZAxis, {10, 0, 0});
    const Move moves[] = {
        {"transformBy", [&](OdDbBlockReference* ref) { return ref->transformBy(rotation); },
         [&](const OdGePoint3d& p)
         {
             OdGePoint3d q = p;
             return q.transformBy(rotation);
         }},
        {"stretch point",
         [](OdDbBlockReference* ref) {
             // Stretch and grip index 0 is the insertion point. Moving index 1 succeeds and
             // changes nothing, and getStretchPoints below reports a single point.
             return ref->moveStretchPointsAt({0}, {0, 0, 2});
         },
         [](const OdGePoint3d& p) { return p + OdGeVector3d(0, 0, 2); }},
        {"grip point",
         [](OdDbBlockReference* ref) {
             return ref->moveGripPointsAt({0}, {1, 1, 0});
         },
         [](const OdGePoint3d& p) { return p + OdGeVector3d(1, 1, 0); }},
        {"other stretch index",
         [](OdDbBlockReference* ref) {
             return ref->moveStretchPointsAt({1}, {1, 1, 0});
         },
         [](const OdGePoint3d& p) { return p; }},
    };
    for (const Move& move : moves)
    {
        SCOPED_TRACE(move.title);
        const OdGePoint3d firstBefore = open<OdDbAttribute>(first)->position();
        const OdGePoint3d secondBefore = open<OdDbAttribute>(second)->position();
        const OdGePoint3d refBefore = drawing.ref()->position();
        // Each move starts from where the previous one left the reference and its attributes.
        ASSERT_EQ(move.apply(drawing.ref(OdDb::kForWrite)), eOk);
        EXPECT_TRUE(drawing.ref()->position().isEqualTo(move.expect(refBefore), kTol));
        EXPECT_TRUE(open<OdDbAttribute>(first)->position().isEqualTo(move.expect(firstBefore), kTol));
        EXPECT_TRUE(open<OdDbAttribute>(second)->position().isEqualTo(move.expect(secondBefore), kTol));
    }

    OdGePoint3dArray points;
    ASSERT_EQ(drawing.ref()->getStretchPoints(points), eOk);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0], drawing.ref()->position());

    // Visibility and erasure of the reference both reach its attributes; un-erasing the reference
    // brings the first attribute back.
    ASSERT_EQ(drawing.ref(OdDb::kForWrite)->setVisibility(OdDb::kInvisible), eOk);
    EXPECT_EQ(open<OdDbAttribute>(second)->visibility(), OdDb::kInvisible);
    ASSERT_EQ(drawing.ref(OdDb::kForWrite)->erase(), eOk);
    EXPECT_TRUE(first.isErased());
    EXPECT_TRUE(second.isErased());
    ASSERT_EQ(open<OdDbBlockReference>(drawing.reference, OdDb::kForWrite, true)->erase(false), eOk);
    EXPECT_FALSE(first.isErased());
}

TEST(BlockReference, ACopyHasNoAttributesAndLeavesTheOriginalsAlone)
{
    ReferenceDrawing drawing;
    const OdDbObjectId attribute = drawing.addAttribute(L"A", {1, 0, 0}, L"one");
    // clone() copies the reference alone. The copy points at the same block but has no attributes,
    // so moving it cannot move the original's attribute.
    OdDbBlockReferencePtr copy = OdDbBlockReference::cast(drawing.ref()->clone());
    ASSERT_FALSE(copy.isNull());
    EXPECT_TRUE(attributesOf(copy).empty());
    EXPECT_EQ(copy->blockTableRecord(), drawing.block);
    ASSERT_EQ(copy->transformBy(OdGeMatrix3d::translation({5, 0, 0})), eOk);
    EXPECT_EQ(open<OdDbAttribute>(attribute)->position(), OdGePoint3d(1, 0, 0));

    OdDbEntityPtr moved;
    // getTransformedCopy also leaves the original's attribute at (1, 0, 0).
    ASSERT_EQ(drawing.ref()->getTransformedCopy(OdGeMatrix3d::translation({0, 5, 0}), moved), eOk);
    EXPECT_EQ(OdDbBlockReference::cast(moved)->position(), OdGePoint3d(0, 5, 0));
    EXPECT_EQ(open<OdDbAttribute>(attribute)->position(), OdGePoint3d(1, 0, 0));
}

TEST(BlockReference, AppendingAttributesChecksThem)
{
    ReferenceDrawing drawing;
    OdDbBlockReferencePtr ref = drawing.ref(OdDb::kForWrite);
    // A null attribute throws, and so does an attribute appended to a reference that is in no
    // database.
    EXPECT_THROW(ref->appendAttribute(nullptr), OdError);
    EXPECT_THROW(OdDbBlockReference::createObject()->appendAttribute(OdDbAttribute::createObject()), OdError);
    // A reader binds the attribute itself and hands it over; handing it again changes nothing.
    OdDbAttributePtr bound = OdDbAttribute::createObject();
    // The attribute is bound to the database with the reference as owner before appendAttribute is
    // called, as a file reader would do it.
    const OdDbObjectId boundId = drawing.db->addOdDbObject(bound, drawing.reference);
    EXPECT_EQ(ref->appendAttribute(bound), boundId);
    EXPECT_EQ(ref->appendAttribute(bound), boundId);
    EXPECT_EQ(attributesOf(ref), (std::vector<OdDbObjectId>{boundId}));
}

TEST(BlockReference, ExtentsExplosionAndDrawingShowTheBlockAndTheAttributes)
{
    // The reference at (10, 0, 0) is turned a quarter turn, so block X runs along world Y.
    ReferenceDrawing drawing({{}, {10, 0, 0}, kPi / 2});
    drawing.addAttribute(L"SHOWN", {0, 2, 0}, L"shown");
    const OdDbObjectId hidden = drawing.addAttribute(L"HIDDEN", {0, 3, 0}, L"hidden");
    open<OdDbAttribute>(hidden, OdDb::kForWrite)->setInvisible(true);
    // Unlike the other two definitions, a constant definition is still drawn inside the block and
    // has no attribute of its own.
    OdDbAttributeDefinitionPtr constant = OdDbAttributeDefinition::createObject();
    constant->setConstant(true);
    constant->setTag(L"C");
    constant->setTextString(L"fixed");
    open<OdDbBlockTableRecord>(drawing.block, OdDb::kForWrite)->appendOdDbEntity(constant);
    constant.release();

    RecordingWorldDraw draw;
    ASSERT_TRUE(drawing.ref()->worldDraw(&draw));
    // push and pop bracket the block's contents; the visible attribute is drawn after the pop.
    EXPECT_EQ(draw.log, (std::vector<std::string>{"push", "text abc", "text fixed", "pop", "text shown"}))
        << "the non-constant definitions stand for the attributes; hidden attributes draw nothing";
    EXPECT_TRUE(draw.texts[0].worldPosition().isEqualTo({10, 0, 0}, kTol));
    EXPECT_TRUE(draw.texts[0].xAxis().normal().isEqualTo(OdGeVector3d::kYAxis, kTol));

    OdRxObjectPtrArray parts;
    ASSERT_EQ(drawing.ref()->explode(parts), eOk);
    // Three parts: the text, the constant definition, and the visible attribute as text. The
    // hidden attribute and the non-constant definitions add nothing.
    ASSERT_EQ(parts.size(), 3u);
    OdDbTextPtr text = OdDbText::cast(parts[0]);
    ASSERT_FALSE(text.isNull());
    EXPECT_TRUE(text->position().isEqualTo({10, 0, 0}, kTol));
    EXPECT_NEAR(text->rotation(), kPi / 2, 1e-9);
    EXPECT_FALSE(OdDbAttributeDefinition::cast(parts[1]).isNull()) << "constant definitions stay";
    OdDbTextPtr attributeText = OdDbText::cast(parts[2]);
    ASSERT_FALSE(attributeText.isNull());
    EXPECT_TRUE(OdDbAttribute::cast(parts[2]).isNull()) << "attributes come out as plain text";
    EXPECT_EQ(attributeText->textString(), L"shown");
    // The exploded text is a new object that is not in the database.
    EXPECT_FALSE(attributeText->isDBRO());

    OdGeExtents3d extents;
    ASSERT_EQ(drawing.ref()->getGeomExtents(extents), eOk);
    EXPECT_TRUE(extents.contains({10, 0, 0}, kTol));
    EXPECT_TRUE(extents.contains({8, 0, 0}, kTol)) << "the attribute at block (0, 2) lands at (8, 0)";

    ReferenceDrawing empty;
    // Erasing the block's only text leaves nothing to measure, which getGeomExtents reports as
    // eNotApplicable.
    open<OdDbText>(empty.entities(empty.block).front(), OdDb::kForWrite)->erase();
    EXPECT_EQ(empty.ref()->getGeomExtents(extents), eNotApplicable);
}

TEST(BlockReference, ByBlockPropertiesTakeTheReferences)
{
    ReferenceDrawing drawing;
    OdDbTextPtr byBlock = open<OdDbText>(drawing.entities(drawing.block).front(), OdDb::kForWrite);
    // Color index 0 is ByBlock, so the drawn text takes the reference's color 3; the drawn text is
    // also expected to report the reference's layer.
    byBlock->setColorIndex(0);
    byBlock.release();
    OdDbBlockReferencePtr ref = drawing.ref(OdDb::kForWrite);
    ref->setColorIndex(3);
    ref->setLayer(L"Walls");
    RecordingWorldDraw draw;
    ref->worldDraw(&draw);
    ASSERT_EQ(draw.texts.size(), 1u);
    EXPECT_EQ(draw.texts[0].color.colorIndex(), 3);
    EXPECT_EQ(draw.texts[0].layer, L"Walls");
}

TEST(BlockReference, ABlockThatContainsItselfStillDraws)
{
    ReferenceDrawing drawing;
    // A second reference to B is put inside B itself. Drawing and extents must still finish and
    // still produce text.
    drawing.insert(drawing.block, {1, 0, 0}, drawing.block);
    RecordingWorldDraw draw;
    EXPECT_TRUE(drawing.ref()->worldDraw(&draw));
    EXPECT_FALSE(draw.texts.empty());
    OdGeExtents3d extents;
    EXPECT_EQ(drawing.ref()->getGeomExtents(extents), eOk);
    OdRxObjectPtrArray parts;
    EXPECT_EQ(drawing.ref()->explode(parts), eOk) << "one level only";
}
