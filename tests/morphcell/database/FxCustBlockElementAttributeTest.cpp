// Attribute lookup of elements: an attribute definition of a block stands for the attribute with
// its tag on the block's first reference, placed by that reference's block transform.
#include "database/FxCustBlockElementImpl.h"

#include "db/OdDbBlockTable.h"
#include "db/OdDbBlockTableRecord.h"
#include "db/OdDbDatabase.h"
#include "db/OdDbObjectIterator.h"
#include "entities/OdDbAttribute.h"
#include "entities/OdDbAttributeDefinition.h"
#include "entities/OdDbBlockReference.h"
#include "entities/OdDbText.h"
#include "ge/OdGeMatrix3d.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
constexpr double kPi = 3.14159265358979323846;

template <class T> OdSmartPtr<T> open(const OdDbObjectId& id, OdDb::OpenMode mode = OdDb::kForRead)
{
    return T::cast(id.openObject(mode));
}

/// A block with origin (1, 1) holding definitions "A", "a", "B" and "C" and a text, and two
/// references to it: the first at (10, 5), turned a quarter and scaled 2, with attributes "A" (twice)
/// and "B"; the second with an attribute "C". A second block holds a definition "A" and has no
/// reference.
struct AttributeLookupTest : ::testing::Test
{
    OdDbDatabasePtr db = OdDbDatabase::createObject();
    OdDbObjectId blockId, unreferencedBlockId;
    OdDbObjectId firstReferenceId, secondReferenceId;

    void SetUp() override
    {
        blockId = addBlock(L"TAGGED", {1, 1, 0});
        unreferencedBlockId = addBlock(L"ALONE", OdGePoint3d::kOrigin);
        for (const wchar_t* tag : {L"A", L"a", L"B", L"C"})
            addDefinition(blockId, tag);
        addDefinition(unreferencedBlockId, L"A");
        OdDbTextPtr text = OdDbText::createObject();
        text->setTextString(L"A");
        open<OdDbBlockTableRecord>(blockId, OdDb::kForWrite)->appendOdDbEntity(text);

        firstReferenceId = addReference({10, 5, 0}, kPi / 2, 2.0);
        secondReferenceId = addReference({-20, 0, 0}, 0.0, 1.0);
        addAttribute(firstReferenceId, L"A");
        addAttribute(firstReferenceId, L"A");
        addAttribute(firstReferenceId, L"B");
        addAttribute(secondReferenceId, L"C");
    }

    OdDbObjectId addBlock(const OdString& name, const OdGePoint3d& origin)
    {
        OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
        block->setName(name);
        block->setOrigin(origin);
        return open<OdDbBlockTable>(db->getBlockTableId(), OdDb::kForWrite)->add(block);
    }

    void addDefinition(const OdDbObjectId& block, const OdString& tag)
    {
        OdDbAttributeDefinitionPtr definition = OdDbAttributeDefinition::createObject();
        definition->setTag(tag);
        definition->setPosition({3, 2, 0});
        open<OdDbBlockTableRecord>(block, OdDb::kForWrite)->appendOdDbEntity(definition);
    }

    OdDbObjectId addReference(const OdGePoint3d& position, double rotation, double scale)
    {
        OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
        reference->setBlockTableRecord(blockId);
        reference->setPosition(position);
        reference->setRotation(rotation);
        reference->setScaleFactors(OdGeScale3d(scale));
        return open<OdDbBlockTableRecord>(db->getModelSpaceId(), OdDb::kForWrite)->appendOdDbEntity(reference);
    }

    void addAttribute(const OdDbObjectId& referenceId, const OdString& tag)
    {
        OdDbAttributePtr attribute = OdDbAttribute::createObject();
        attribute->setTag(tag);
        open<OdDbBlockReference>(referenceId, OdDb::kForWrite)->appendAttribute(attribute);
    }

    /// The block's entity: the definition with that tag, or the text for a null tag.
    OdDbEntityPtr entityOf(const OdDbObjectId& block, const wchar_t* tag) const
    {
        const OdDbBlockTableRecordPtr record = open<OdDbBlockTableRecord>(block);
        for (OdDbObjectIteratorPtr it = record->newIterator(); !it->done(); it->step())
        {
            const OdDbEntityPtr entity = it->entity();
            const OdDbAttributeDefinitionPtr definition = OdDbAttributeDefinition::cast(entity);
            if (tag ? !definition.isNull() && definition->tag() == tag : definition.isNull())
                return entity;
        }
        return OdDbEntityPtr();
    }

    /// The id of the reference's attribute at that place.
    OdDbObjectId attributeAt(const OdDbObjectId& referenceId, int place) const
    {
        OdDbObjectIteratorPtr it = open<OdDbBlockReference>(referenceId)->attributeIterator();
        for (int i = 0; i < place; ++i)
            it->step();
        return it->objectId();
    }
};
} // namespace

TEST_F(AttributeLookupTest, ADefinitionStandsForTheFirstAttributeWithItsTagOnTheFirstReference)
{
    const OdGeMatrix3d firstTransform = open<OdDbBlockReference>(firstReferenceId)->blockTransform();
    const struct
    {
        const char* title;
        OdDbObjectId block;
        const wchar_t* tag; ///< the definition asked about; null: the text
        int attributePlace; ///< on the first reference; -1: none found
    } cases[] = {
        {"the first of two attributes with the tag", blockId, L"A", 0},
        {"an attribute after others", blockId, L"B", 2},
        {"tags compare exactly", blockId, L"a", -1},
        {"only the first reference is asked", blockId, L"C", -1},
        {"a block without references", unreferencedBlockId, L"A", -1},
        {"an entity that is no attribute definition", blockId, nullptr, -1},
    };
    const CFxCustBlockElementImpl data;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.title);
        const OdDbEntityPtr entity = entityOf(c.block, c.tag);
        ASSERT_FALSE(entity.isNull());
        OdDbEntityPtr attribute;
        OdGeMatrix3d transform = OdGeMatrix3d::translation({7, 7, 7});
        const bool found = data.GetAttribute(entity, attribute, transform);
        EXPECT_EQ(found, c.attributePlace >= 0);
        if (!found)
        {
            EXPECT_TRUE(attribute.isNull());
            EXPECT_EQ(transform, OdGeMatrix3d::translation({7, 7, 7})) << "left alone";
            continue;
        }
        ASSERT_FALSE(attribute.isNull());
        EXPECT_EQ(attribute->objectId(), attributeAt(firstReferenceId, c.attributePlace));
        EXPECT_TRUE(attribute->isWriteEnabled());
        EXPECT_EQ(transform, firstTransform);
    }
    OdDbEntityPtr none;
    OdGeMatrix3d transform;
    EXPECT_FALSE(data.GetAttribute(OdDbEntityPtr(), none, transform));
}

TEST_F(AttributeLookupTest, TheTransformTakesBlockCoordinatesToTheReferencesPlace)
{
    // The definition at (3, 2) lies (2, 1) from the block's origin: scaled by 2 and turned a quarter
    // about the reference's position (10, 5) it lands at (8, 9).
    OdDbEntityPtr attribute;
    OdGeMatrix3d transform;
    ASSERT_TRUE(CFxCustBlockElementImpl().GetAttribute(entityOf(blockId, L"A"), attribute, transform));
    const OdGePoint3d placed = OdGePoint3d(3, 2, 0).transformBy(transform);
    EXPECT_TRUE(placed.isEqualTo({8, 9, 0})) << placed.x << ", " << placed.y << ", " << placed.z;
}
