// Attributes and their definitions: placing an attribute from its definition keeps what the
// attribute holds (text, multi-line contents, field) and changes nothing when it cannot be done;
// fields attached under "TEXT"; multi-line contents are copies.
#include "../db/BlockTestDrawing.h"

#include "db/OdDbField.h"
#include "db/OdDbObjectFiling.h"
#include "entities/OdDbAttribute.h"
#include "entities/OdDbAttributeDefinition.h"
#include "ge/OdGeExtents3d.h"
#include "ge/OdGeMatrix3d.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace blocktest;

namespace
{
// Checks how an attribute takes its placement and properties from a definition, using one fixture
// definition and a table of starting states that two tests share. Each case prepares a fresh
// attribute, calls setAttributeFromBlock, and compares the text and multi-line contents with what
// the case expects. The refusal test instead files the attribute before a failing call and
// requires the same bytes afterwards. Further tests follow a field through re-placing, a save and
// reload, replacement under undo, and removal, then check that multi-line contents are held as
// copies and that definitions draw their tag unless they are constant.
constexpr double kPi = 3.14159265358979323846;
const OdGeTol kTol(1e-9, 1e-9);

/// Everything the object files.
std::vector<OdUInt8> stateOf(const OdDbObject* object)
{
    // Files the object into memory with the undo filer; comparing two such byte vectors is how the
    // refusal test shows that nothing changed.
    OdStaticRxObject<OdMemoryStream> stream;
    OdDbObjectFiling::write(object, &stream, OdDb::kUndoFiler, object->database());
    return std::vector<OdUInt8>(stream.data(), stream.data() + stream.size());
}

OdDbMTextPtr contents(const OdString& text, const OdGePoint3d& location)
{
    OdDbMTextPtr mtext = OdDbMText::createObject();
    mtext->setContents(text);
    mtext->setLocation(location);
    return mtext;
}

/// A definition "TAG" at (1, 2) in block coordinates, locked, invisible, default "default".
OdDbAttributeDefinitionPtr definition(bool multiLine)
{
    // Each property is set here so that the placement test can check it was carried over to the
    // attribute.
    OdDbAttributeDefinitionPtr def = OdDbAttributeDefinition::createObject();
    def->setTag(L"TAG");
    def->setPrompt(L"Value?");
    def->setTextString(L"default");
    def->setPosition({1, 2, 0});
    def->setHeight(0.5);
    def->setInvisible(true);
    def->setLockPositionInBlock(true);
    def->setLayer(L"Notes");
    // The multi-line contents sit at the definition's own position, so after placement they must
    // land exactly where the attribute lands.
    if (multiLine)
        def->setMTextAttributeDefinition(contents(L"def line 1\\Pdef line 2", {1, 2, 0}));
    return def;
}

// One starting state of an attribute before it is placed. prepare runs on the fresh attribute, and
// the expected fields give what textString and getMTextAttribute must report afterwards.
struct FromBlockCase
{
    const char* title;
    bool multiLineDefinition;
    std::function<void(OdDbAttribute*)> prepare;
    const wchar_t* expectedText;
    const wchar_t* expectedContents; ///< null: single-line
};

// Covers fresh and already-filled attributes against single-line and multi-line definitions. The
// last case shows that an attribute keeps its own multi-line contents even when the definition has
// none.
const FromBlockCase kFromBlockCases[] = {
    {"a fresh attribute takes the default text", false, [](OdDbAttribute*) {}, L"default", nullptr},
    {"the text is kept", false, [](OdDbAttribute* a) { a->setTextString(L"mine"); }, L"mine", nullptr},
    {"a fresh attribute of a multi-line definition takes its contents", true, [](OdDbAttribute*) {},
     L"default", L"def line 1\\Pdef line 2"},
    {"multi-line contents are kept", true,
     [](OdDbAttribute* a)
     {
         a->setTextString(L"mine");
         // The location (50, 50) is far from the placement point, so the later location check
         // proves the contents were moved rather than left in place.
         a->setMTextAttribute(contents(L"my 1\\Pmy 2", {50, 50, 0}));
     },
     L"mine", L"my 1\\Pmy 2"},
    {"multi-line contents stay when the definition became single-line", false,
     [](OdDbAttribute* a)
     {
         a->setTextString(L"mine");
         a->setMTextAttribute(contents(L"kept", {50, 50, 0}));
     },
     L"mine", L"kept"},
};
} // namespace

TEST(Attribute, SetAttributeFromBlockPlacesTheAttributeAndKeepsWhatItHolds)
{
    // The matrices apply right to left: scale by 2, turn a quarter turn about Z, then shift by 10
    // in X.
    const OdGeMatrix3d blockTransform = OdGeMatrix3d::translation({10, 0, 0}) *
                                        OdGeMatrix3d::rotation(kPi / 2, OdGeVector3d::kZAxis) *
                                        OdGeMatrix3d::scaling(2.0);
    // Trace of the definition's (1, 2, 0): scaled to (2, 4, 0), turned to (-4, 2, 0), shifted to
    // (6, 2, 0). The height of 0.5 doubles to 1 in the same way, and the rotation becomes a
    // quarter turn.
    const OdGePoint3d placed(10 - 4, 2, 0);
    for (const FromBlockCase& c : kFromBlockCases)
    {
        SCOPED_TRACE(c.title);
        OdDbAttributeDefinitionPtr def = definition(c.multiLineDefinition);
        OdDbAttributePtr attribute = OdDbAttribute::createObject();
        c.prepare(attribute);
        ASSERT_EQ(attribute->setAttributeFromBlock(def, blockTransform), eOk);

        EXPECT_EQ(attribute->tag(), L"TAG");
        EXPECT_TRUE(attribute->isInvisible());
        EXPECT_TRUE(attribute->lockPositionInBlock());
        EXPECT_EQ(attribute->layer(), L"Notes");
        EXPECT_TRUE(attribute->position().isEqualTo(placed, kTol));
        EXPECT_NEAR(attribute->height(), 1.0, 1e-12);
        EXPECT_NEAR(attribute->rotation(), kPi / 2, 1e-12);
        EXPECT_EQ(attribute->textString(), c.expectedText);
        ASSERT_EQ(attribute->isMTextAttribute(), c.expectedContents != nullptr);
        if (c.expectedContents)
        {
            OdDbMTextPtr mtext = attribute->getMTextAttribute();
            EXPECT_EQ(mtext->contents(), c.expectedContents);
            EXPECT_TRUE(mtext->location().isEqualTo(placed, kTol)) << "re-placed with the attribute";
            // The contents' baseline, X in block coordinates, is turned onto world Y by the
            // quarter turn.
            EXPECT_TRUE(mtext->direction().isEqualTo(OdGeVector3d::kYAxis, kTol));
        }
    }
    EXPECT_EQ(OdDbAttribute::createObject()->setAttributeFromBlock(nullptr, blockTransform),
              eNullObjectPointer);
}

TEST(Attribute, APlacementTheTextCannotFollowLeavesTheAttributeAsItWas)
{
    // Both transforms are degenerate. The first gives X and Y the same direction; the second has a
    // zero Z axis. Neither leaves a text orientation that can be derived.
    const struct
    {
        const char* title;
        OdGeMatrix3d transform;
    } transforms[] = {
        {"a skew that lays the text's up direction onto its baseline",
         OdGeMatrix3d().setCoordSystem({10, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 0, 1})},
        {"a flattening that loses the text's normal",
         OdGeMatrix3d().setCoordSystem({10, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0})},
    };
    for (const auto& t : transforms)
    {
        for (const FromBlockCase& c : kFromBlockCases)
        {
            SCOPED_TRACE(std::string(t.title) + ", " + c.title);
            OdDbAttributeDefinitionPtr def = definition(c.multiLineDefinition);
            OdDbAttributePtr attribute = OdDbAttribute::createObject();
            c.prepare(attribute);
            // A first valid placement gives the attribute a definite state. Changing its layer
            // afterwards makes it differ from the definition's "Notes", so any partial copy would
            // show up in the snapshot.
            ASSERT_EQ(attribute->setAttributeFromBlock(def, OdGeMatrix3d::translation({5, 5, 0})), eOk);
            attribute->setLayer(L"Placed");
            const std::vector<OdUInt8> before = stateOf(attribute);

            EXPECT_NE(attribute->setAttributeFromBlock(def, t.transform), eOk);
            EXPECT_EQ(stateOf(attribute), before) << "nothing of the definition was taken";
        }
    }
}

TEST(Attribute, TheFieldOnTheTextStaysThroughReplacingSavingAndUndo)
{
    Drawing drawing;
    OdDbAttributeDefinitionPtr def = definition(false);
    OdDbAttributePtr attribute = OdDbAttribute::createObject();
    // The attribute is added to the database before setField, because the final expectation shows
    // setField throwing for an attribute that is in no database.
    const OdDbObjectId attributeId = drawing.db->addOdDbObject(attribute, drawing.modelSpace());
    EXPECT_FALSE(attribute->hasFields());
    OdDbFieldPtr field = OdDbField::createObject();
    field->setFieldCode(L"%<\\AcVar Date>%");
    field->setValue(L"today");
    // The returned id, not the pointer, is what the later checks compare against.
    const OdDbObjectId fieldId = attribute->setField(L"TEXT", field);
    field.release();
    EXPECT_EQ(attribute->getField(L"TEXT"), fieldId);
    EXPECT_TRUE(attribute->hasFields());
    ASSERT_EQ(attribute->setAttributeFromBlock(def, OdGeMatrix3d::translation({1, 0, 0})), eOk);
    EXPECT_EQ(attribute->getField(L"TEXT"), fieldId) << "re-placing keeps the field";
    attribute.release();

    OdDbDatabasePtr loaded = reloaded(drawing.db);
    ASSERT_FALSE(loaded.isNull());
    // Ids belong to one database, so the attribute is found again in the reloaded one through its
    // handle.
    OdDbAttributePtr loadedAttribute = open<OdDbAttribute>(loaded->getOdDbObjectId(attributeId.getHandle()));
    OdDbFieldPtr loadedField = loadedAttribute->getField(L"TEXT", OdDb::kForRead);
    ASSERT_FALSE(loadedField.isNull());
    EXPECT_EQ(loadedField->getFieldCode(), L"%<\\AcVar Date>%");
    EXPECT_EQ(loadedField->getValue(), L"today");

    // Replacing the field inside one undo record lets undo() bring back the original id. The inner
    // scope ends the held pointers before undo runs.
    drawing.db->startUndoRecord();
    {
        OdDbAttributePtr held = open<OdDbAttribute>(attributeId, OdDb::kForWrite);
        OdDbFieldPtr replacement = OdDbField::createObject();
        replacement->setFieldCode(L"other");
        EXPECT_NE(held->setField(L"TEXT", replacement), fieldId);
        EXPECT_TRUE(fieldId.isErased()) << "the earlier field goes";
    }
    drawing.db->undo();
    EXPECT_EQ(open<OdDbAttribute>(attributeId)->getField(L"TEXT"), fieldId);

    OdDbAttributePtr again = open<OdDbAttribute>(attributeId, OdDb::kForWrite);
    EXPECT_EQ(again->removeField(L"TEXT"), eOk);
    EXPECT_TRUE(again->getField(L"TEXT").isNull());
    // Removing a key that is already gone reports eKeyNotFound instead of succeeding a second
    // time.
    EXPECT_EQ(again->removeField(L"TEXT"), eKeyNotFound);
    EXPECT_THROW(OdDbAttribute::createObject()->setField(L"TEXT", OdDbField::createObject()), OdError)
        << "fields live in the database";
}

TEST(Attribute, MultiLineContentsAreCopies)
{
    OdDbAttributePtr attribute = OdDbAttribute::createObject();
    OdDbMTextPtr mtext = contents(L"one", OdGePoint3d::kOrigin);
    attribute->setMTextAttribute(mtext);
    // Changing the source after setMTextAttribute, and changing the copy returned by
    // getMTextAttribute, both leave the stored contents at "one".
    mtext->setContents(L"changed after");
    OdDbMTextPtr copy = attribute->getMTextAttribute();
    copy->setContents(L"changed copy");
    EXPECT_EQ(attribute->getMTextAttribute()->contents(), L"one");
    attribute->setMTextAttribute(nullptr);
    EXPECT_FALSE(attribute->isMTextAttribute());

    attribute->setTextString(L"from text");
    attribute->setPosition({1, 1, 0});
    // With its default argument this builds contents from the single-line text and position;
    // passing false later turns the attribute back and keeps the text string.
    attribute->convertIntoMTextAttribute();
    ASSERT_TRUE(attribute->isMTextAttribute());
    EXPECT_EQ(attribute->getMTextAttribute()->contents(), L"from text");
    EXPECT_EQ(attribute->getMTextAttribute()->location(), OdGePoint3d(1, 1, 0));
    attribute->convertIntoMTextAttribute(false);
    EXPECT_FALSE(attribute->isMTextAttribute());
    EXPECT_EQ(attribute->textString(), L"from text");
}

TEST(Attribute, DefinitionsDrawTheirTagUnlessConstant)
{
    OdDbAttributeDefinitionPtr def = definition(false);
    OdGeExtents3d tagExtents;
    ASSERT_EQ(def->getGeomExtents(tagExtents), eOk);
    // Width is expected at 0.6 of the height per character: 3 × 0.6 × 0.5 = 0.9 for "TAG", and 7 ×
    // 0.6 × 0.5 = 2.1 for "default" once the definition is constant.
    EXPECT_NEAR(tagExtents.maxPoint().x - tagExtents.minPoint().x, 3 * 0.6 * 0.5, 1e-12)
        << "the tag, three letters";
    def->setConstant(true);
    OdGeExtents3d textExtents;
    ASSERT_EQ(def->getGeomExtents(textExtents), eOk);
    EXPECT_NEAR(textExtents.maxPoint().x - textExtents.minPoint().x, 7 * 0.6 * 0.5, 1e-12) << "the text";
}
