// Text, attribute definitions, attributes and multi-line text: transforms (mirrors included) keep
// the drawn glyphs where the transform puts them, stretch points per class, justification
// estimate, formatted contents, property checks.
#include "../db/BlockTestDrawing.h"
#include "RecordingWorldDraw.h"

#include "entities/OdDbAttribute.h"
#include "entities/OdDbAttributeDefinition.h"
#include "entities/OdDbMText.h"
#include "ge/OdGeExtents3d.h"
#include "ge/OdGePlane.h"

#include "OdErrorMatchers.h"

#include <gtest/gtest.h>

#include <functional>

using namespace blocktest;
using namespace entitytest;

namespace
{
constexpr double kPi = 3.14159265358979323846;
// Tolerance for positions, axes and extents below.
const OdGeTol kTol(1e-9, 1e-9);

struct MatrixCase
{
    const char* title;
    OdGeMatrix3d matrix;
};

// The three mirrors have a negative determinant; the non-uniform scale stretches only x, by 2.
const MatrixCase kMatrices[] = {
    {"translation", OdGeMatrix3d::translation({5, -2, 1})},
    {"rotation about an oblique axis", OdGeMatrix3d::rotation(0.65, {1, 2, 3}, {1, 1, 0})},
    {"uniform scale", OdGeMatrix3d::scaling(2.5, {1, 2, 3})},
    {"mirror in the YZ plane", OdGeMatrix3d::mirroring(OdGePlane({3, 0, 0}, OdGeVector3d::kXAxis))},
    {"mirror in an oblique plane", OdGeMatrix3d::mirroring(OdGePlane({0, 0, 0}, {1, 1, 0}))},
    {"mirror in the XY plane", OdGeMatrix3d::mirroring(OdGePlane({0, 0, 1}, OdGeVector3d::kZAxis))},
    {"non-uniform scale", OdGeMatrix3d::scaling(OdGeScale3d(2, 1, 1))},
};

/// Single-line text kinds, made with the same placement; definitions are constant so that they
/// draw their text.
struct TextKind
{
    const char* name;
    std::function<OdDbTextPtr()> make;
};

// Each maker returns a fresh entity through OdDbTextPtr, so the same checks run on all three
// classes.
const TextKind kTextKinds[] = {
    {"text", [] { return OdDbTextPtr(OdDbText::createObject()); }},
    {"attribute definition",
     []
     {
         OdDbAttributeDefinitionPtr definition = OdDbAttributeDefinition::createObject();
         definition->setConstant(true);
         return OdDbTextPtr(definition);
     }},
    {"attribute", [] { return OdDbTextPtr(OdDbAttribute::createObject()); }},
};

struct TextPlacement
{
    const char* title;
    std::function<void(OdDbText*)> place;
};

// Each placement runs after the text string is set; the test uses their titles to tell which one
// starts mirrored.
const TextPlacement kPlacements[] = {
    {"plain",
     [](OdDbText* t) {
         t->setPosition({1, 2, 0});
     }},
    {"rotated, narrow, slanted",
     [](OdDbText* t)
     {
         t->setPosition({1, 2, 3});
         t->setRotation(kPi / 6);
         t->setHeight(2.0);
         t->setWidthFactor(0.8);
         t->setOblique(0.2);
     }},
    {"backward and upside down",
     [](OdDbText* t)
     {
         t->setPosition({0, 1, 0});
         t->mirrorInX(true);
         t->mirrorInY(true);
         t->setOblique(-0.1);
     }},
    {"tilted plane, centred",
     [](OdDbText* t)
     {
         // With centre and middle modes the alignment point (2, 1, 1) governs placement, and the
         // transform test checks that it maps with the matrix.
         t->setNormal({0, 1, 1});
         t->setPosition({1, 1, 1});
         t->setAlignmentPoint({2, 1, 1});
         t->setHorizontalMode(OdDb::kTextCenter);
         t->setVerticalMode(OdDb::kTextVertMid);
         t->setRotation(1.0);
     }},
};

// Exactly one text primitive is expected. If none is drawn, a default DrawnText comes back so the
// caller's checks still run after the failed expectation.
DrawnText drawnText(const OdDbEntity* entity)
{
    RecordingWorldDraw draw;
    entity->worldDraw(&draw);
    EXPECT_EQ(draw.texts.size(), 1u);
    return draw.texts.empty() ? DrawnText{} : draw.texts.front();
}

// Takes its argument by value, because transformBy changes the vector in place.
OdGeVector3d mapped(OdGeVector3d v, const OdGeMatrix3d& m)
{
    return v.transformBy(m);
}

OdGePoint3d mapped(OdGePoint3d p, const OdGeMatrix3d& m)
{
    return p.transformBy(m);
}
} // namespace

// Runs 3 kinds times 4 placements times 7 matrices, 84 cases in all.
TEST(Text, TransformsMoveTheDrawnGlyphsAsTheTransformDoes)
{
    for (const TextKind& kind : kTextKinds)
        for (const TextPlacement& placement : kPlacements)
            for (const MatrixCase& m : kMatrices)
            {
                SCOPED_TRACE(std::string(kind.name) + ", " + placement.title + ", " + m.title);
                OdDbTextPtr text = kind.make();
                text->setTextString(L"Hello");
                placement.place(text);
                // Recorded in world terms, including any model transform the entity pushes, so
                // before and after compare the glyphs as seen.
                const DrawnText before = drawnText(text);
                const OdGePoint3d alignment = text->alignmentPoint();
                ASSERT_EQ(text->transformBy(m.matrix), eOk);
                const DrawnText after = drawnText(text);
                // The position and both glyph axes must map exactly like the matrix. The axes
                // carry the height, width factor, oblique angle and any mirror flags.
                EXPECT_TRUE(after.worldPosition().isEqualTo(mapped(before.worldPosition(), m.matrix), kTol));
                EXPECT_TRUE(after.xAxis().isEqualTo(mapped(before.xAxis(), m.matrix), kTol));
                EXPECT_TRUE(after.yAxis().isEqualTo(mapped(before.yAxis(), m.matrix), kTol));
                EXPECT_TRUE(text->alignmentPoint().isEqualTo(mapped(alignment, m.matrix), kTol));
                EXPECT_GT(text->height(), 0.0);
                EXPECT_GT(text->widthFactor(), 0.0);
                // Only the backward placement starts mirrored in X, and a negative-determinant
                // matrix flips that flag. For example, backward text mirrored in the YZ plane ends
                // up not mirrored.
                const bool wasBackward = placement.title == std::string("backward and upside down");
                EXPECT_EQ(text->isMirroredInX(), wasBackward != (m.matrix.det() < 0.0))
                    << "a mirror writes the text backward";
            }
}

TEST(Text, MultiLineTextFollowsTransformsButIsNeverMirrored)
{
    for (const MatrixCase& m : kMatrices)
    {
        SCOPED_TRACE(m.title);
        OdDbMTextPtr mtext = OdDbMText::createObject();
        mtext->setLocation({1, 2, 0});
        mtext->setRotation(kPi / 6);
        mtext->setTextHeight(2.0);
        mtext->setWidth(10.0);
        mtext->setContents(L"Hello");
        const OdGeVector3d direction = mtext->direction();
        // Up is the reading direction across the lines, normal cross direction.
        const OdGeVector3d up = mtext->normal().crossProduct(direction);
        ASSERT_EQ(mtext->transformBy(m.matrix), eOk);
        EXPECT_TRUE(mtext->location().isEqualTo(mapped(OdGePoint3d(1, 2, 0), m.matrix), kTol));
        const OdGeVector3d newUp = mtext->normal().crossProduct(mtext->direction());
        // Under proper transforms the direction follows the mapped direction. Under mirrors the up
        // direction follows instead, and the text direction is chosen so that it still reads
        // forward.
        if (m.matrix.det() > 0.0)
            EXPECT_TRUE(mtext->direction().isEqualTo(mapped(direction, m.matrix).normal(), kTol));
        else
            EXPECT_TRUE(newUp.isEqualTo(mapped(up, m.matrix).normal(), kTol)) << "reads upright";
        // Height and width scale by how the matrix stretches up and direction. With the x-only
        // scale of 2 at a rotation of pi/6, up (-0.5, 0.866) maps to a length of about 1.323,
        // giving a height of about 2.646.
        EXPECT_NEAR(mtext->textHeight(), 2.0 * mapped(up, m.matrix).length(), 1e-9);
        EXPECT_NEAR(mtext->width(), 10.0 * mapped(direction, m.matrix).length(), 1e-9);
    }
}

TEST(Text, StretchPointsPerClass)
{
    // Each case holds a maker, the one stretch point expected, and a reader of every point that a
    // stretch must move.
    struct StretchCase
    {
        const char* title;
        std::function<OdDbEntityPtr()> make;
        OdGePoint3d point;
        std::function<std::vector<OdGePoint3d>(const OdDbEntity*)> watched;
    };
    auto textPoints = [](const OdDbEntity* e)
    {
        const OdDbText* t = static_cast<const OdDbText*>(e);
        return std::vector<OdGePoint3d>{t->position(), t->alignmentPoint()};
    };
    // Right justification keeps the alignment point apart from the position, so the test can see
    // that both move.
    auto placedText = [](OdDbTextPtr text)
    {
        text->setPosition({1, 2, 0});
        text->setAlignmentPoint({3, 2, 0});
        text->setHorizontalMode(OdDb::kTextRight);
        return OdDbEntityPtr(text);
    };
    const StretchCase cases[] = {
        {"text", [&] { return placedText(OdDbText::createObject()); }, {1, 2, 0}, textPoints},
        {"attribute definition",
         [&] { return placedText(OdDbAttributeDefinition::createObject()); },
         {1, 2, 0},
         textPoints},
        {"multi-line attribute",
         [&]
         {
             // The attribute is converted only after placement and string are set, so its
             // multi-line text location must also follow the stretch.
             OdDbAttributePtr attribute = OdDbAttribute::createObject();
             placedText(attribute);
             attribute->setTextString(L"x");
             attribute->convertIntoMTextAttribute();
             return OdDbEntityPtr(attribute);
         },
         {1, 2, 0},
         [&](const OdDbEntity* e)
         {
             std::vector<OdGePoint3d> points = textPoints(e);
             points.push_back(static_cast<const OdDbAttribute*>(e)->getMTextAttribute()->location());
             return points;
         }},
        {"multi-line text",
         []
         {
             OdDbMTextPtr mtext = OdDbMText::createObject();
             mtext->setLocation({1, 2, 0});
             return OdDbEntityPtr(mtext);
         },
         {1, 2, 0},
         [](const OdDbEntity* e)
         { return std::vector<OdGePoint3d>{static_cast<const OdDbMText*>(e)->location()}; }},
    };
    const OdGeVector3d offset(1, -1, 2);
    for (const StretchCase& c : cases)
    {
        SCOPED_TRACE(c.title);
        OdDbEntityPtr entity = c.make();
        OdGePoint3dArray points;
        ASSERT_EQ(entity->getStretchPoints(points), eOk);
        // Each class reports a single stretch point, at (1, 2, 0).
        ASSERT_EQ(points.size(), 1u);
        EXPECT_EQ(points[0], c.point);

        const std::vector<OdGePoint3d> before = c.watched(entity);
        // Index 1 is out of range: the call still returns eOk but must leave every watched point
        // as it was.
        ASSERT_EQ(entity->moveStretchPointsAt({1}, offset), eOk);
        EXPECT_EQ(c.watched(entity), before) << "an index the entity does not have moves nothing";
        // Moving index 0 shifts every watched point by the same offset.
        ASSERT_EQ(entity->moveStretchPointsAt({0}, offset), eOk);
        const std::vector<OdGePoint3d> after = c.watched(entity);
        ASSERT_EQ(after.size(), before.size());
        for (std::size_t i = 0; i < after.size(); ++i)
            EXPECT_EQ(after[i], before[i] + offset) << "point " << i;
    }
}

TEST(Text, JustificationPlacesTheEstimatedTextOnTheAlignmentPoint)
{
    struct Case
    {
        OdDb::TextHorzMode horizontal;
        OdDb::TextVertMode vertical;
        OdGePoint3d expectedMin;
        OdGePoint3d expectedMax;
    };
    // Four characters 0.6 high units wide each at height 1: 2.4 wide.
    const Case cases[] = {
        {OdDb::kTextLeft, OdDb::kTextBase, {0, 0, 0}, {2.4, 1, 0}},
        {OdDb::kTextCenter, OdDb::kTextBase, {8.8, 5, 0}, {11.2, 6, 0}},
        {OdDb::kTextRight, OdDb::kTextTop, {7.6, 4, 0}, {10, 5, 0}},
        {OdDb::kTextMid, OdDb::kTextBase, {8.8, 4.5, 0}, {11.2, 5.5, 0}},
        {OdDb::kTextAlign, OdDb::kTextBase, {0, 0, 0}, {10, 100.0 / 24.0 - 0.0, 0}},
    };
    for (const Case& c : cases)
    {
        // Labels each case by a code built from its two modes.
        SCOPED_TRACE(static_cast<int>(c.horizontal) * 10 + static_cast<int>(c.vertical));
        OdDbTextPtr text = OdDbText::createObject();
        text->setTextString(L"abcd");
        text->setHorizontalMode(c.horizontal);
        text->setVerticalMode(c.vertical);
        // Aligned text gets its alignment point at (10, 0), so the baseline runs along X from the
        // default position at the origin.
        text->setAlignmentPoint(c.horizontal == OdDb::kTextAlign ? OdGePoint3d(10, 0, 0)
                                                                 : OdGePoint3d(10, 5, 0));
        OdGeExtents3d extents;
        ASSERT_EQ(text->getGeomExtents(extents), eOk);
        EXPECT_TRUE(extents.minPoint().isEqualTo(c.expectedMin, kTol))
            << extents.minPoint().x << " " << extents.minPoint().y;
        EXPECT_TRUE(extents.maxPoint().isEqualTo(c.expectedMax, kTol))
            << extents.maxPoint().x << " " << extents.maxPoint().y;
    }
    OdGeExtents3d extents;
    // Without a string there is nothing to measure, and the call reports eNotApplicable rather
    // than an empty box.
    EXPECT_EQ(OdDbText::createObject()->getGeomExtents(extents), eNotApplicable)
        << "an empty text has no extents";
}

TEST(Text, MultiLineContentsReadAsPlainText)
{
    OdDbMTextPtr mtext = OdDbMText::createObject();
    // The format codes are stripped. Height and font changes disappear, \P becomes a new line, \~
    // a space and \S1^2; the text 1/2. Escaped braces and backslash stay literal, \U+00B0 becomes
    // the degree sign, and the underline toggles \L and \l disappear.
    mtext->setContents(L"{\\H2;\\fArial|b1;Big}\\Pline\\~two \\S1^2;\\P\\{x\\}\\\\ \\U+00B0\\Lu\\l");
    EXPECT_EQ(mtext->text(), L"Big\nline two 1/2\n{x}\\ \u00B0u");
    mtext->setTextHeight(1.0);
    // The expected values rest on a line pitch of 5/3 of a height and characters 0.6 of a height
    // wide. The longest line, "line two 1/2", has 12 characters, which gives a width of 7.2.
    EXPECT_NEAR(mtext->actualHeight(), 2 * 5.0 / 3.0 + 1.0, 1e-12);
    EXPECT_NEAR(mtext->actualWidth(), 12 * 0.6, 1e-12);

    RecordingWorldDraw draw;
    mtext->setLocation({0, 10, 0});
    mtext->worldDraw(&draw);
    ASSERT_EQ(draw.texts.size(), 3u);
    // Three lines give three text primitives. The location (0, 10) is the top left, so the first
    // baseline sits one height lower at y = 9.
    EXPECT_TRUE(draw.texts[0].position.isEqualTo({0, 9, 0}, kTol))
        << "top left: the first baseline one height down";
    EXPECT_TRUE(draw.texts[1].position.isEqualTo({0, 9 - 5.0 / 3.0, 0}, kTol));
}

TEST(Text, SettersRefuseValuesTextCannotHave)
{
    OdDbTextPtr text = OdDbText::createObject();
    OdDbMTextPtr mtext = OdDbMText::createObject();
    // Each call must throw eInvalidInput through EXPECT_OD_ERROR: zero height, negative width
    // factor, zero normal, modes out of range, zero multi-line height, attachment out of range,
    // and a direction along Z.
    const std::function<void()> calls[] = {
        [&] { text->setHeight(0.0); },
        [&] { text->setWidthFactor(-1.0); },
        [&] { text->setNormal(OdGeVector3d()); },
        [&] { text->setHorizontalMode(static_cast<OdDb::TextHorzMode>(6)); },
        [&] { text->setVerticalMode(static_cast<OdDb::TextVertMode>(-1)); },
        [&] { mtext->setTextHeight(0.0); },
        [&] { mtext->setAttachment(static_cast<OdDbMText::AttachmentPoint>(10)); },
        [&] { mtext->setDirection(OdGeVector3d::kZAxis); },
    };
    for (std::size_t i = 0; i < std::size(calls); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_OD_ERROR(calls[i](), eInvalidInput);
    }
}
