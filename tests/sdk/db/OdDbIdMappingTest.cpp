// Id mappings: made through their class, pairs with their flags, lookup, replacement in place,
// deletion and iteration in assignment order.
#include "CloneTestObjects.h"
#include "rx/OdRxClass.h"

#include <gtest/gtest.h>

using namespace clonetest;

namespace
{
// Four ids from one database serve as the keys and values of every pair below, and the mapping
// starts empty in each test.
struct IdMappingTest : ::testing::Test
{
    OdDbDatabasePtr db = OdDbDatabase::createObject();
    OdDbObjectId a = addElement(db, 1), b = addElement(db, 2), c = addElement(db, 3), d = addElement(db, 4);
    OdDbIdMappingPtr mapping = OdDbIdMapping::createObject();

    // Collects the pairs in iteration order from a new iterator, and fails the test if getMap
    // refuses any position before done().
    std::vector<OdDbIdPair> walk() const
    {
        std::vector<OdDbIdPair> pairs;
        for (OdDbIdMappingIterPtr it = mapping->newIterator(); !it->done(); it->next())
        {
            OdDbIdPair pair;
            EXPECT_TRUE(it->getMap(pair));
            pairs.push_back(pair);
        }
        return pairs;
    }
};

TEST_F(IdMappingTest, IsMadeThroughItsRegisteredClass)
{
    ASSERT_NE(OdDbIdMapping::desc(), nullptr);
    EXPECT_EQ(OdDbIdMapping::desc()->name(), OdString(L"OdDbIdMapping"));
    OdRxObjectPtr made = odrxCreateObject(L"OdDbIdMapping");
    EXPECT_FALSE(OdDbIdMapping::cast(made).isNull());
    EXPECT_EQ(mapping->numPairs(), 0u);
    EXPECT_EQ(mapping->origDb(), nullptr);
    EXPECT_EQ(mapping->destDb(), nullptr);
    EXPECT_EQ(mapping->duplicateRecordCloning(), OdDb::kDrcNotApplicable);
}

TEST_F(IdMappingTest, ComputeAnswersValueAndFlagsOfAssignedPairsOnly)
{
    struct Case
    {
        const char* name;
        OdDbIdPair pair;
    };
    // The cases differ in their three flag arguments and one has a null value, so compute must
    // give back the flags exactly as assigned, not only the value.
    const Case cases[] = {
        {"cloned primary", OdDbIdPair(a, b, true, true, true)},
        {"mapped onto existing", OdDbIdPair(b, c, false, false, true)},
        {"owner not translated", OdDbIdPair(c, d, true, true, false)},
        {"mapped onto nothing", OdDbIdPair(d, OdDbObjectId(), false, true, true)},
    };
    // Every pair is assigned before any lookup, so an assign that disturbed an earlier pair would
    // show up in the loop below.
    for (const Case& one : cases)
        mapping->assign(one.pair);
    for (const Case& one : cases)
    {
        SCOPED_TRACE(one.name);
        // The pair starts with only the key set, and compute fills in the value and the flags.
        OdDbIdPair found(one.pair.key());
        ASSERT_TRUE(mapping->compute(found));
        EXPECT_EQ(found, one.pair);
    }
    // For an id that was never assigned, compute answers false and leaves the value null.
    OdDbIdPair unknown(addElement(db, 5));
    EXPECT_FALSE(mapping->compute(unknown));
    EXPECT_TRUE(unknown.value().isNull());
    // A default pair has a null key, and looking it up also answers false.
    OdDbIdPair null;
    EXPECT_FALSE(mapping->compute(null));
}

TEST_F(IdMappingTest, ReassigningAKeyReplacesItsPairInPlace)
{
    mapping->assign(OdDbIdPair(a, b, true, false));
    mapping->assign(OdDbIdPair(c, d, true, false));
    // Taking the stored pair, changing one flag and assigning it again replaces the entry for a.
    OdDbIdPair changed = pairOf(*mapping, a);
    changed.setIsPrimary(true);
    mapping->assign(changed);

    const std::vector<OdDbIdPair> pairs = walk();
    ASSERT_EQ(pairs.size(), 2u);
    // The replaced pair keeps a's first place in the walk instead of moving to the end, and it
    // carries the new flag.
    EXPECT_EQ(pairs[0], OdDbIdPair(a, b, true, true));
    EXPECT_EQ(pairs[1].key(), c);
}

TEST_F(IdMappingTest, IteratorWalksTheAssignmentOrderAsItWasWhenMade)
{
    mapping->assign(OdDbIdPair(c, a, true));
    mapping->assign(OdDbIdPair(a, b, true));
    // The iterator is made after two assigns, so the later assign of b and the deletion of c must
    // not reach it.
    OdDbIdMappingIterPtr it = mapping->newIterator();
    mapping->assign(OdDbIdPair(b, c, true));
    EXPECT_TRUE(mapping->del(c));

    std::vector<OdDbObjectId> keys;
    // start() rewinds the iterator, and it still yields c then a, as they were when it was made,
    // including the deleted c.
    for (it->start(); !it->done(); it->next())
    {
        OdDbIdPair pair;
        it->getMap(pair);
        keys.push_back(pair.key());
    }
    EXPECT_EQ(keys, (std::vector<OdDbObjectId>{c, a}));
    std::vector<OdDbObjectId> now;
    for (const OdDbIdPair& pair : walk())
        now.push_back(pair.key());
    // A new walk sees the current state: c is gone, and a and b remain in assignment order.
    EXPECT_EQ(now, (std::vector<OdDbObjectId>{a, b}));
    OdDbIdPair past;
    // The loop left the iterator done, so getMap has nothing to give and answers false.
    EXPECT_FALSE(it->getMap(past));
}

TEST_F(IdMappingTest, DelAndNullKeys)
{
    mapping->assign(OdDbIdPair(a, b, true));
    // Deleting a key that was never assigned answers false, and deleting a twice answers true and
    // then false.
    EXPECT_FALSE(mapping->del(c));
    EXPECT_TRUE(mapping->del(a));
    EXPECT_FALSE(mapping->del(a));
    EXPECT_EQ(mapping->numPairs(), 0u);
    // A pair with a null key is refused with OdError instead of being stored.
    EXPECT_THROW(mapping->assign(OdDbIdPair(OdDbObjectId(), b, true)), OdError);
}
} // namespace
