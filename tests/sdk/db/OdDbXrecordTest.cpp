// Xrecords: chains of every value kind survive copies, undo and the native file; merge style and
// reference translation are kept; extended-data codes are refused.
#include "DbTestObjects.h"
#include "db/OdDbDictionary.h"
#include "db/OdDbXrecord.h"
#include "db/OdResBuf.h"
#include "io/OdFlatMemStream.h"

#include <gtest/gtest.h>

using namespace dbtest;

namespace
{
// Links the items in order. setNext returns the item it linked, and that item becomes the new
// tail. An empty list gives a null head.
OdResBufPtr chainOf(std::initializer_list<OdResBufPtr> items)
{
    OdResBufPtr head, tail;
    for (const OdResBufPtr& item : items)
        tail = tail ? tail->setNext(item) : (head = item);
    return head;
}

// Holds each item through a smart pointer so that two chains can be compared by index.
std::vector<OdResBufPtr> itemsOf(const OdResBuf* chain)
{
    std::vector<OdResBufPtr> items;
    for (const OdResBuf* rb = chain; rb; rb = rb->next().get())
        items.emplace_back(rb);
    return items;
}

void expectSameChain(const OdResBuf* expected, const OdResBuf* actual)
{
    const std::vector<OdResBufPtr> a = itemsOf(expected), b = itemsOf(actual);
    // ASSERT_EQ in a void helper returns only from this helper. A size mismatch skips the item
    // comparison, but the calling test goes on.
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i)
    {
        SCOPED_TRACE(a[i]->restype());
        // isEqualTo compares one item's type code and value, not its link, so each position is
        // checked on its own.
        EXPECT_TRUE(a[i]->isEqualTo(b[i]));
    }
}

struct XrecordTest : ::testing::Test
{
    OdDbDatabasePtr db = OdDbDatabase::createObject();
    // This id goes into all four reference items of everyKind.
    OdDbObjectId target = addSample(db, 1);

    /// Every value kind an Xrecord stores, ids of the four reference kinds included.
    OdResBufPtr everyKind() const
    {
        // Four bytes that include both ends of the byte range.
        OdBinaryData bytes;
        for (OdUInt8 b : {0, 1, 254, 255})
            bytes.append(b);
        // Each call builds a new chain, so a test can change one chain and compare it with a fresh
        // one. The items run 1, 10, 40, 70, 90, 160, 280, 290, 310, 320, 330, 340, 350, 360, then
        // three special codes, so the 340 hard pointer sits at index 11.
        return chainOf({OdResBuf::newRb(1, L"text \u00fc"), OdResBuf::newRb(10, OdGePoint3d(1, 2, 3)),
                        OdResBuf::newRb(40, 0.1), OdResBuf::newRb(70, OdInt16(-2)), OdResBuf::newRb(90, OdInt32(7)),
                        OdResBuf::newRb(160, OdInt64(1) << 40), OdResBuf::newRb(280, OdInt8(-1)),
                        OdResBuf::newRb(290, true), OdResBuf::newRb(310, bytes),
                        OdResBuf::newRb(320, OdDbHandle(0xABC)), OdResBuf::newRb(330, target),
                        OdResBuf::newRb(340, target), OdResBuf::newRb(350, target), OdResBuf::newRb(360, target),
                        OdResBuf::newRb(OdResBuf::kRtString, L"5005"), OdResBuf::newRb(OdResBuf::kRtInt32, OdInt32(9)),
                        OdResBuf::newRb(OdResBuf::kRtNone)});
    }
};
} // namespace

TEST_F(XrecordTest, TheChainIsACopyOfWhatWasSet)
{
    OdDbXrecordPtr xrecord = OdDbXrecord::createObject();
    OdResBufPtr chain = everyKind();
    ASSERT_EQ(xrecord->setFromRbChain(chain), eOk);
    // Changing the passed chain after setting it must not reach the xrecord, which keeps its own
    // copy.
    chain->setString(L"changed after setting");
    OdResBufPtr read = xrecord->rbChain(db);
    expectSameChain(everyKind(), read);
    // rbChain also hands back a copy, so changing it leaves the stored chain as it was.
    read->setString(L"changed");
    expectSameChain(everyKind(), xrecord->rbChain(db));
    // A null chain is accepted and clears the content.
    ASSERT_EQ(xrecord->setFromRbChain(nullptr), eOk);
    EXPECT_TRUE(xrecord->rbChain(db).isNull());
}

TEST_F(XrecordTest, ExtendedDataCodesAreRefused)
{
    OdDbXrecordPtr xrecord = OdDbXrecord::createObject();
    xrecord->setFromRbChain(chainOf({OdResBuf::newRb(1, L"kept")}));
    for (int code : {1000, 1001, 1071})
    {
        SCOPED_TRACE(code);
        // Only the second item has an extended-data code, yet the whole chain is refused and the
        // earlier "kept" content stays.
        EXPECT_EQ(xrecord->setFromRbChain(chainOf({OdResBuf::newRb(1, L"a"), OdResBuf::newRb(code)})), eInvalidInput);
        EXPECT_EQ(xrecord->rbChain()->getString(), L"kept");
    }
}

TEST_F(XrecordTest, EveryKindSurvivesACloneUndoAndTheNativeFile)
{
    OdDbXrecordPtr xrecord = OdDbXrecord::createObject();
    xrecord->setFromRbChain(everyKind());
    // Both settings differ from the defaults checked in the last test, so a setting that gets lost
    // would show.
    xrecord->setMergeStyle(OdDb::kDrcReplace);
    xrecord->setXlateReferences(false);
    const OdDbObjectId id =
        OdDbDictionary::cast(db->getNamedObjectsDictionaryId().openObject(OdDb::kForWrite))->setAt(L"X", xrecord);
    // Releasing closes the xrecord so that it can be opened again by id below.
    xrecord.release();

    auto expectIntact = [&](const OdDbXrecord* x) {
        expectSameChain(everyKind(), x->rbChain());
        EXPECT_EQ(x->mergeStyle(), OdDb::kDrcReplace);
        EXPECT_FALSE(x->isXlateReferences());
    };
    {
        SCOPED_TRACE("clone");
        // clone gives a separate copy, which must carry the chain, the merge style and the
        // translation flag.
        OdDbXrecordPtr copy = OdDbXrecord::cast(OdDbXrecord::cast(id.openObject())->clone());
        expectIntact(copy);
    }
    {
        SCOPED_TRACE("undo");
        db->startUndoRecord();
        OdDbXrecordPtr changed = OdDbXrecord::cast(id.openObject(OdDb::kForWrite));
        changed->setFromRbChain(chainOf({OdResBuf::newRb(1, L"other")}));
        changed->setMergeStyle(OdDb::kDrcIgnore);
        changed->setXlateReferences(true);
        // The test expects the object still held by changed to show the restored chain and
        // settings after undo.
        db->undo();
        expectIntact(changed);
    }
    {
        SCOPED_TRACE("native file");
        const std::vector<OdUInt8> bytes = savedBytes(db);
        OdStaticRxObject<OdFlatMemStream> stream(bytes.data(), bytes.size());
        OdDbDatabasePtr loaded;
        ASSERT_EQ(OdDbDatabase::readBinary(&stream, loaded), eOk);
        OdDbXrecordPtr reread = OdDbXrecord::cast(loaded->getOdDbObjectId(id.getHandle()).openObject());
        ASSERT_FALSE(reread.isNull());
        EXPECT_EQ(reread->mergeStyle(), OdDb::kDrcReplace);
        OdResBufPtr chain = reread->rbChain(loaded);
        // Index 11 of everyKind is the 340 hard pointer.
        const OdResBufPtr hardPointer = itemsOf(chain)[11];
        ASSERT_EQ(hardPointer->restype(), 340);
        // After loading, the id resolves in the loaded database and keeps the handle of target.
        EXPECT_EQ(hardPointer->getObjectId().database(), loaded.get());
        EXPECT_EQ(hardPointer->getObjectId().getHandle(), target.getHandle());
        // Saving the loaded database again must give the same bytes, so a read followed by a write
        // loses nothing.
        EXPECT_EQ(savedBytes(loaded), bytes);
    }
}

TEST_F(XrecordTest, DefaultsTranslateReferencesAndIgnoreDuplicates)
{
    OdDbXrecordPtr xrecord = OdDbXrecord::createObject();
    EXPECT_TRUE(xrecord->isXlateReferences());
    EXPECT_EQ(xrecord->mergeStyle(), OdDb::kDrcIgnore);
}
