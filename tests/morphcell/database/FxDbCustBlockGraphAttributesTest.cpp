// Attribute synchronisation on real blocks, references and attributes: which attributes are
// re-placed with an own or a caller's snapshot, what they keep, the flags and tags they take, and
// how attributes pair with definitions.
#include "database/FxDbCustBlockAttributeSnapshot.h"
#include "database/FxDbCustBlockGraph.h"

#include "db/OdDbBlockTable.h"
#include "db/OdDbBlockTableRecord.h"
#include "db/OdDbDatabase.h"
#include "db/OdDbField.h"
#include "entities/OdDbAttribute.h"
#include "entities/OdDbAttributeDefinition.h"
#include "entities/OdDbBlockReference.h"
#include "ge/OdGeMatrix3d.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
constexpr double kPi = 3.14159265358979323846;
constexpr double kDefinitionHeight = 0.5;
// Re-placing sets the height from the definition (0.5 under a scale of 2); an attribute that still
// has this height was left alone.
constexpr double kUntouchedHeight = 7.0;

template <class T> OdSmartPtr<T> open(const OdDbObjectId& id, OdDb::OpenMode mode = OdDb::kForRead)
{
    return T::cast(id.openObject(mode));
}

struct DefinitionSpec
{
    const wchar_t* tag;
    OdGePoint3d position;
    bool invisible = false;
    bool locked = false;
    bool constant = false;
};

/// A block with origin (1, 1) and one reference to it at (10, 5), turned a quarter and scaled 2.
struct AttributeSyncTest : ::testing::Test
{
    // Each test gets a fresh database.
    OdDbDatabasePtr db = OdDbDatabase::createObject();
    OdDbObjectId blockId, referenceId;

    void SetUp() override
    {
        OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
        block->setName(L"TAGGED");
        block->setOrigin({1, 1, 0});
        blockId = open<OdDbBlockTable>(db->getBlockTableId(), OdDb::kForWrite)->add(block);
        OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
        reference->setBlockTableRecord(blockId);
        reference->setPosition({10, 5, 0});
        // A quarter turn plus a scale of 2 means that a point placed in block coordinates differs
        // from its world place.
        reference->setRotation(kPi / 2);
        reference->setScaleFactors(OdGeScale3d(2.0));
        referenceId =
            open<OdDbBlockTableRecord>(db->getModelSpaceId(), OdDb::kForWrite)->appendOdDbEntity(reference);
    }

    // Read from the reference each time, so it maps the block's coordinates to world coordinates
    // as the reference stands now.
    OdGeMatrix3d blockTransform() const { return open<OdDbBlockReference>(referenceId)->blockTransform(); }

    OdGePoint3d inWorld(const OdGePoint3d& blockPoint) const
    {
        // Transforms a copy, leaving the argument unchanged.
        return OdGePoint3d(blockPoint).transformBy(blockTransform());
    }

    /// A definition whose alignment point lies one unit right of its position (centred text).
    OdDbObjectId addDefinition(const DefinitionSpec& spec)
    {
        OdDbAttributeDefinitionPtr definition = OdDbAttributeDefinition::createObject();
        definition->setTag(spec.tag);
        definition->setTextString(L"default");
        definition->setHeight(kDefinitionHeight);
        // With centred text, the alignment point decides where the text stands, so the tests check
        // it as well as the position.
        definition->setHorizontalMode(OdDb::kTextCenter);
        definition->setPosition(spec.position);
        definition->setAlignmentPoint(spec.position + OdGeVector3d(1, 0, 0));
        definition->setInvisible(spec.invisible);
        definition->setLockPositionInBlock(spec.locked);
        definition->setConstant(spec.constant);
        return open<OdDbBlockTableRecord>(blockId, OdDb::kForWrite)->appendOdDbEntity(definition);
    }

    /// An attribute of the reference placed from definitionId, with its own text and tag.
    OdDbObjectId addAttribute(const OdDbObjectId& definitionId, const OdString& text,
                              const OdString& tag = OdString())
    {
        OdDbAttributePtr attribute = OdDbAttribute::createObject();
        // setAttributeFromBlock places the attribute where the definition stands under the
        // reference's transform. The tag argument lets tests spell the tag differently or give it
        // no definition.
        attribute->setAttributeFromBlock(open<OdDbAttributeDefinition>(definitionId), blockTransform());
        attribute->setTextString(text);
        if (!tag.isEmpty())
            attribute->setTag(tag);
        return open<OdDbBlockReference>(referenceId, OdDb::kForWrite)->appendAttribute(attribute);
    }

    /// Moves the attribute's position or alignment point by offset and marks it untouched.
    static void disturb(const OdDbObjectId& attributeId, const OdGeVector3d& positionOffset,
                        const OdGeVector3d& alignmentOffset = OdGeVector3d::kIdentity)
    {
        // The height marker is set last: re-placing resets the height from the definition, so a
        // height still at kUntouchedHeight proves the attribute was not re-placed. The default
        // alignment offset is the zero vector.
        OdDbAttributePtr attribute = open<OdDbAttribute>(attributeId, OdDb::kForWrite);
        attribute->setPosition(attribute->position() + positionOffset);
        attribute->setAlignmentPoint(attribute->alignmentPoint() + alignmentOffset);
        attribute->setHeight(kUntouchedHeight);
    }

    /// Whether the attribute stands where definitionId puts it now and was re-placed.
    ::testing::AssertionResult replacedFrom(const OdDbObjectId& attributeId,
                                            const OdDbObjectId& definitionId) const
    {
        const OdDbAttributePtr attribute = open<OdDbAttribute>(attributeId);
        const OdDbAttributeDefinitionPtr definition = open<OdDbAttributeDefinition>(definitionId);
        // The marker is checked first, so an attribute that was never re-placed fails here even if
        // it happens to stand in place.
        if (attribute->height() == kUntouchedHeight)
            return ::testing::AssertionFailure() << "not re-placed";
        // Both points are compared with the definition's current points carried to the world
        // through blockTransform.
        if (!attribute->position().isEqualTo(inWorld(definition->position())) ||
            !attribute->alignmentPoint().isEqualTo(inWorld(definition->alignmentPoint())))
            return ::testing::AssertionFailure() << "not where the definition puts it";
        return ::testing::AssertionSuccess();
    }
    static bool untouched(const OdDbObjectId& attributeId)
    {
        return open<OdDbAttribute>(attributeId)->height() == kUntouchedHeight;
    }
};
} // namespace

TEST_F(AttributeSyncTest, AnOwnSnapshotReplacesOnlyAttributesThatAreNotWhereTheirDefinitionsPutThem)
{
    struct Case
    {
        const char* title;
        OdGeVector3d positionOffset;
        OdGeVector3d alignmentOffset;
        bool replaced;
    };
    const Case cases[] = {
        {"in place", OdGeVector3d::kIdentity, OdGeVector3d::kIdentity, false},
        {"within tolerance", OdGeVector3d(1e-12, 0, 0), OdGeVector3d::kIdentity, false},
        {"position moved", OdGeVector3d(0.5, 0, 0), OdGeVector3d(0.5, 0, 0), true},
        {"alignment point moved alone", OdGeVector3d::kIdentity, OdGeVector3d(0, 0.25, 0), true},
    };
    int row = 0;
    // Each row adds its own definition and attribute two units above the last (y = 2, 4, 6, 8).
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.title);
        // A distinct tag per row (ROW0, ROW1, …) pairs each attribute only with its own
        // definition.
        const OdString tag = OdString(L"ROW") + OdString(std::to_wstring(row));
        const OdDbObjectId definition = addDefinition({tag.c_str(), OdGePoint3d(2, 2.0 + 2 * row++, 0)});
        const OdDbObjectId attribute = addAttribute(definition, L"value");
        disturb(attribute, c.positionOffset, c.alignmentOffset);
        // With no snapshot passed, the call compares each attribute with its definition itself. An
        // offset of 1e-12 counts as in place, while a moved alignment point alone is enough to
        // re-place.
        CFxDbCustBlockGraph::UpdateAttributes(referenceId, nullptr);
        if (c.replaced)
            EXPECT_TRUE(replacedFrom(attribute, definition));
        else
            EXPECT_TRUE(untouched(attribute));
    }
}

TEST_F(AttributeSyncTest, ACallersSnapshotReplacesTheAttributesWhoseDefinitionsMoved)
{
    const OdDbObjectId movedDefinition = addDefinition({L"MOVED", {2, 2, 0}});
    const OdDbObjectId stillDefinition = addDefinition({L"STILL", {2, 4, 0}});
    const OdDbObjectId followsMove = addAttribute(movedDefinition, L"a");
    const OdDbObjectId misplaced = addAttribute(stillDefinition, L"b");

    CFxDbCustBlockAttributeSnapshot* snapshot = nullptr;
    // The snapshot is taken before the definition moves. The caller owns it, and the unique_ptr
    // deletes it at the end of the test.
    CFxDbCustBlockGraph::BeginUpdateAttributes(referenceId, snapshot);
    const std::unique_ptr<CFxDbCustBlockAttributeSnapshot> owned(snapshot);
    ASSERT_NE(snapshot, nullptr);
    {
        OdDbAttributeDefinitionPtr definition =
            open<OdDbAttributeDefinition>(movedDefinition, OdDb::kForWrite);
        // The definition moves one unit in X, together with its alignment point.
        definition->setPosition({3, 2, 0});
        definition->setAlignmentPoint({4, 2, 0});
    }
    disturb(followsMove, OdGeVector3d::kIdentity);
    disturb(misplaced, OdGeVector3d(0.5, 0, 0));

    CFxDbCustBlockGraph::UpdateAttributes(referenceId, snapshot);
    EXPECT_TRUE(replacedFrom(followsMove, movedDefinition));
    EXPECT_TRUE(untouched(misplaced))
        << "its definition stayed: a caller's snapshot does not look at the attribute";

    // The same snapshot again: the definition it remembers is still away from where it was.
    disturb(followsMove, OdGeVector3d::kIdentity);
    CFxDbCustBlockGraph::UpdateAttributes(referenceId, snapshot);
    EXPECT_TRUE(replacedFrom(followsMove, movedDefinition));
}

TEST_F(AttributeSyncTest, ReplacingKeepsTextMultiLineContentsAndTheFieldOnTheText)
{
    const OdDbObjectId definition = addDefinition({L"NOTE", {2, 2, 0}});
    const OdDbObjectId emptyDefinition = addDefinition({L"CLEARED", {2, 4, 0}});
    const OdDbObjectId attributeId = addAttribute(definition, L"mine");
    const OdDbObjectId cleared = addAttribute(emptyDefinition, L"");
    OdDbObjectId fieldId;
    {
        OdDbAttributePtr attribute = open<OdDbAttribute>(attributeId, OdDb::kForWrite);
        // The attribute is turned into a multi-line attribute whose contents sit at its position.
        OdDbMTextPtr contents = OdDbMText::createObject();
        contents->setContents(L"line 1\\Pline 2");
        contents->setLocation(attribute->position());
        attribute->setMTextAttribute(contents);
        OdDbFieldPtr field = OdDbField::createObject();
        field->setFieldCode(L"%<\\AcVar Filename>%");
        field->setValue(L"mine");
        // A field on the TEXT property, with a value matching the text.
        fieldId = attribute->setField(L"TEXT", field);
    }
    // Both attributes are displaced, so both must be re-placed.
    disturb(attributeId, OdGeVector3d(1, 1, 0));
    disturb(cleared, OdGeVector3d(1, 1, 0));

    CFxDbCustBlockGraph::UpdateAttributes(referenceId, nullptr);

    ASSERT_TRUE(replacedFrom(attributeId, definition));
    const OdDbAttributePtr attribute = open<OdDbAttribute>(attributeId);
    // The attribute keeps its own text, not the definition's "default".
    EXPECT_EQ(attribute->textString(), L"mine");
    ASSERT_TRUE(attribute->isMTextAttribute());
    EXPECT_EQ(attribute->getMTextAttribute()->contents(), L"line 1\\Pline 2");
    EXPECT_TRUE(attribute->getMTextAttribute()->location().isEqualTo(attribute->position()))
        << "the contents moved with the attribute";
    // The same field object stays attached, with its value unchanged.
    EXPECT_EQ(attribute->getField(L"TEXT"), fieldId);
    EXPECT_EQ(attribute->getField(L"TEXT", OdDb::kForRead)->getValue(), L"mine");

    ASSERT_TRUE(replacedFrom(cleared, emptyDefinition));
    EXPECT_EQ(open<OdDbAttribute>(cleared)->textString(), L"")
        << "a cleared value does not become the default";
}

TEST_F(AttributeSyncTest, AttributesTakeTheirDefinitionsFlagsInPlaceAndTheirTagWhenReplaced)
{
    struct Case
    {
        const char* title;
        bool definitionInvisible, definitionLocked, attributeInvisible, attributeLocked;
    };
    const Case cases[] = {
        {"definition hidden and locked", true, true, false, false},
        {"definition shown and free", false, false, true, true},
        {"only the lock differs", false, true, false, false},
        {"only the visibility differs", true, false, false, false},
    };
    int row = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.title);
        const OdString tag = OdString(L"FLAGS") + OdString(std::to_wstring(row));
        const OdDbObjectId definition = addDefinition(
            {tag.c_str(), OdGePoint3d(2, 2.0 + 2 * row++, 0), c.definitionInvisible, c.definitionLocked});
        const OdDbObjectId attributeId = addAttribute(definition, L"v");
        {
            OdDbAttributePtr attribute = open<OdDbAttribute>(attributeId, OdDb::kForWrite);
            attribute->setInvisible(c.attributeInvisible);
            attribute->setLockPositionInBlock(c.attributeLocked);
        }
        // A zero offset only sets the height marker, so the attribute stays in place.
        disturb(attributeId, OdGeVector3d::kIdentity);
        CFxDbCustBlockGraph::UpdateAttributes(referenceId, nullptr);
        const OdDbAttributePtr attribute = open<OdDbAttribute>(attributeId);
        // Both flags are copied from the definition without the attribute being re-placed.
        EXPECT_EQ(attribute->isInvisible(), c.definitionInvisible);
        EXPECT_EQ(attribute->lockPositionInBlock(), c.definitionLocked);
        EXPECT_TRUE(untouched(attributeId)) << "flags alone do not re-place";
    }

    // Tags pair with case ignored; a re-placed attribute takes the definition's spelling.
    const OdDbObjectId definition = addDefinition({L"Name", {2, 20, 0}});
    // The attribute is tagged "NAME" against the definition "Name", and it is displaced so that it
    // gets re-placed.
    const OdDbObjectId attributeId = addAttribute(definition, L"v", L"NAME");
    disturb(attributeId, OdGeVector3d(0, 1, 0));
    CFxDbCustBlockGraph::UpdateAttributes(referenceId, nullptr);
    EXPECT_TRUE(replacedFrom(attributeId, definition));
    EXPECT_EQ(open<OdDbAttribute>(attributeId)->tag(), L"Name");
}

TEST_F(AttributeSyncTest, AttributesPairWithDefinitionsOfTheirTagInOrder)
{
    addDefinition({L"ROW", {2, 0, 0}, false, false, true}); // constant: references hold no attribute for it
    const OdDbObjectId firstRow = addDefinition({L"ROW", {2, 2, 0}});
    addDefinition({L"OTHER", {2, 3, 0}});
    const OdDbObjectId secondRow = addDefinition({L"ROW", {2, 4, 0}});
    // The attributes stand swapped: the first at the second row's place and the other way round.
    const OdDbObjectId first = addAttribute(secondRow, L"first");
    const OdDbObjectId second = addAttribute(firstRow, L"second");
    const OdDbObjectId extra = addAttribute(secondRow, L"third");
    disturb(first, OdGeVector3d::kIdentity);
    disturb(second, OdGeVector3d::kIdentity);
    // The extra ROW attribute and the orphan are both moved by 5, so leaving them alone shows they
    // were paired with nothing.
    disturb(extra, OdGeVector3d(5, 0, 0));
    const OdDbObjectId orphan = addAttribute(firstRow, L"orphan", L"NO DEFINITION");
    disturb(orphan, OdGeVector3d(5, 0, 0));

    CFxDbCustBlockGraph::UpdateAttributes(referenceId, nullptr);

    EXPECT_TRUE(replacedFrom(first, firstRow));
    EXPECT_TRUE(replacedFrom(second, secondRow));
    EXPECT_EQ(open<OdDbAttribute>(first)->textString(), L"first");
    EXPECT_EQ(open<OdDbAttribute>(second)->textString(), L"second");
    EXPECT_TRUE(untouched(extra)) << "a third ROW attribute has no third definition";
    EXPECT_TRUE(untouched(orphan));
}

TEST_F(AttributeSyncTest, WhatIsNotABlockReferenceGivesAnEmptySnapshotAndNothingChanges)
{
    const OdDbObjectId definition = addDefinition({L"ROW", {2, 2, 0}});
    const OdDbObjectId attribute = addAttribute(definition, L"v");
    disturb(attribute, OdGeVector3d(1, 0, 0));
    // A null id, the block record and an attribute: none of them is a block reference.
    for (const OdDbObjectId& id : {OdDbObjectId(), blockId, attribute})
    {
        CFxDbCustBlockAttributeSnapshot* snapshot = nullptr;
        CFxDbCustBlockGraph::BeginUpdateAttributes(id, snapshot);
        const std::unique_ptr<CFxDbCustBlockAttributeSnapshot> owned(snapshot);
        // A snapshot is still allocated, just empty.
        ASSERT_NE(snapshot, nullptr);
        EXPECT_TRUE(snapshot->IsEmpty());
        // Neither the empty snapshot nor a null one changes anything, so the displaced attribute
        // keeps its marker.
        CFxDbCustBlockGraph::UpdateAttributes(id, snapshot);
        CFxDbCustBlockGraph::UpdateAttributes(id, nullptr);
    }
    EXPECT_TRUE(untouched(attribute));
}
