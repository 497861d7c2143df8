// Transactions and undo: rollback restores the same objects in place (while callers hold them),
// removes objects made inside, unerases erased ones and rolls back handles, dictionary entries and
// undo participants, so that the saved database is byte for byte what it was.
#include "DbTestObjects.h"
#include "db/OdDbDictionary.h"
#include "db/OdDbUndoParticipant.h"

#include "OdErrorMatchers.h"

#include <gtest/gtest.h>

using namespace dbtest;

namespace
{
OdDbDictionaryPtr namedObjects(OdDbDatabase* db, OdDb::OpenMode mode = OdDb::kForRead)
{
    // Opens the named objects dictionary in the given mode.
    return OdDbDictionary::cast(db->getNamedObjectsDictionaryId().openObject(mode));
}

/// A drawing with a kept, a doomed and an already erased sample, two of them in the named objects
/// dictionary.
struct Drawing
{
    OdDbDatabasePtr db = OdDbDatabase::createObject();
    OdDbObjectId kept, doomed, erasedBefore;

    Drawing()
    {
        OdDbDictionaryPtr nod = namedObjects(db, OdDb::kForWrite);
        SamplePtr a = Sample::createObject();
        a->setValue(1);
        a->setText(L"kept");
        // kept is owned by the dictionary under KEPT, and changeEverything removes that key, so a
        // rollback must restore both the entry and the owner.
        kept = nod->setAt(L"KEPT", a);
        SamplePtr b = Sample::createObject();
        b->setValue(2);
        doomed = nod->setAt(L"DOOMED", b);
        // doomed refers to kept, which gives the saved bytes a reference that must survive every
        // rollback.
        b->setRef(kept);
        erasedBefore = addSample(db, 3);
        // erasedBefore is erased before any transaction, so a rollback must leave it erased even
        // though changeEverything unerases it.
        openSample(erasedBefore, OdDb::kForWrite)->erase();
    }

    /// Changes of every kind: the held object and a dictionary entry modified, an object erased,
    /// objects created (one of them under a new key), a key removed.
    void changeEverything(Sample* held)
    {
        // The held object is changed three times. Rollback must go back to its state before the
        // first change, value 1 and text "kept", not to any state in between.
        held->setValue(100);
        held->setText(L"changed");
        held->setValue(101);
        openSample(doomed, OdDb::kForWrite)->erase();
        OdDbDictionaryPtr nod = namedObjects(db, OdDb::kForWrite);
        SamplePtr created = Sample::createObject();
        created->setRef(kept);
        nod->setAt(L"CREATED", created);
        // This sample is created outside the dictionary, so only the handle seed and the saved
        // bytes show whether it was removed.
        addSample(db, 77);
        nod->remove(L"KEPT");
        openSample(erasedBefore, OdDb::kForWrite, true)->erase(false);
    }

    void expectAsBefore(const std::vector<OdUInt8>& before, Sample* held) const
    {
        EXPECT_EQ(held->value(), 1);
        EXPECT_EQ(held->text(), L"kept");
        EXPECT_FALSE(doomed.isErased());
        EXPECT_TRUE(erasedBefore.isErased());
        OdDbDictionaryPtr nod = namedObjects(db);
        EXPECT_EQ(nod->getAt(L"KEPT"), kept);
        EXPECT_FALSE(nod->has(L"CREATED"));
        EXPECT_EQ(held->ownerId(), db->getNamedObjectsDictionaryId());
        // Comparing the whole saved database catches anything the checks above miss, such as the
        // handle seed or objects created and not removed.
        EXPECT_EQ(savedBytes(db), before);
    }
};

struct TransactionTest : ::testing::Test
{
    // Sample::events() lasts beyond a single test, so it is emptied before each one.
    void SetUp() override { Sample::events().clear(); }
};
} // namespace

TEST_F(TransactionTest, AbortRestoresTheHeldObjectsInPlaceAndTheSavedBytes)
{
    Drawing drawing;
    const std::vector<OdUInt8> before = savedBytes(drawing.db);
    ASSERT_FALSE(before.empty());
    // The handle seed is the next handle to be handed out. After the abort it must be back at this
    // value.
    const OdDbHandle seed = drawing.db->handseed();

    drawing.db->startTransaction();
    SamplePtr held = openSample(drawing.kept, OdDb::kForWrite);
    // The address is kept so the test can check that the rollback restores the same object in
    // memory instead of replacing it.
    Sample* const address = held.get();
    drawing.changeEverything(held);
    const OdDbObjectId created = namedObjects(drawing.db)->getAt(L"CREATED");
    ASSERT_FALSE(created.isNull());
    drawing.db->abortTransaction();

    EXPECT_EQ(openSample(drawing.kept).get(), address) << "the same C++ object";
    EXPECT_EQ(held->openMode(), OdDb::kForWrite) << "still open for the caller";
    drawing.expectAsBefore(before, held);
    EXPECT_TRUE(created.openObject().isNull());
    EXPECT_TRUE(created.isErased());
    EXPECT_EQ(drawing.db->handseed(), seed);
    EXPECT_EQ(drawing.db->numActiveTransactions(), 0);

    // The handles freed by the abort are handed out again.
    EXPECT_EQ(addSample(drawing.db, 5).getHandle(), seed);
}

TEST_F(TransactionTest, UndoRestoresWhileTheCallerHoldsTheObjectOpenForRead)
{
    Drawing drawing;
    const std::vector<OdUInt8> before = savedBytes(drawing.db);
    // The changes after this call form one undo record.
    drawing.db->startUndoRecord();
    EXPECT_TRUE(drawing.db->hasUndo());
    {
        SamplePtr writer = openSample(drawing.kept, OdDb::kForWrite);
        drawing.changeEverything(writer);
    }
    SamplePtr reader = openSample(drawing.kept, OdDb::kForRead);
    EXPECT_EQ(reader->value(), 101);
    // Undo restores the object while it is still open for read, and its open mode stays read.
    drawing.db->undo();
    EXPECT_FALSE(drawing.db->hasUndo());
    EXPECT_EQ(reader->openMode(), OdDb::kForRead);
    drawing.expectAsBefore(before, reader);
}

TEST_F(TransactionTest, NestedTransactionsCommitIntoAndRollBackOnlyTheirOwnChanges)
{
    Drawing drawing;
    const std::vector<OdUInt8> before = savedBytes(drawing.db);
    OdDbDatabase* db = drawing.db;
    SamplePtr held = openSample(drawing.kept, OdDb::kForWrite);

    db->startTransaction();
    held->setValue(2);
    // This snapshot is the state the inner abort must return to exactly.
    const std::vector<OdUInt8> afterOuterChange = savedBytes(db);

    db->startTransaction();
    held->setValue(3);
    const OdDbObjectId innerAborted = addSample(db, 30);
    db->abortTransaction();
    EXPECT_EQ(held->value(), 2) << "the outer change stays";
    EXPECT_TRUE(innerAborted.openObject().isNull());
    EXPECT_EQ(savedBytes(db), afterOuterChange);

    db->startTransaction();
    held->setValue(4);
    const OdDbObjectId innerCommitted = addSample(db, 40);
    openSample(innerCommitted, OdDb::kForWrite)->setValue(41);
    openSample(drawing.doomed, OdDb::kForWrite)->erase();
    // Ending the inner transaction commits its changes into the outer one, which stays active.
    db->endTransaction();
    EXPECT_EQ(db->numActiveTransactions(), 1);
    EXPECT_EQ(held->value(), 4);
    EXPECT_EQ(openSample(innerCommitted)->value(), 41);

    // Aborting the outer transaction also undoes the inner changes already committed into it,
    // including the object created and the erase.
    db->abortTransaction();
    EXPECT_EQ(held->value(), 1) << "the outer abort goes back past the committed inner change";
    EXPECT_TRUE(innerCommitted.openObject().isNull());
    EXPECT_FALSE(drawing.doomed.isErased());
    EXPECT_EQ(savedBytes(db), before);
}

TEST_F(TransactionTest, CommittedChangesStayAndJoinTheUndoRecord)
{
    Drawing drawing;
    const std::vector<OdUInt8> before = savedBytes(drawing.db);
    OdDbDatabase* db = drawing.db;
    db->startUndoRecord();
    db->startTransaction();
    openSample(drawing.kept, OdDb::kForWrite)->setValue(9);
    const OdDbObjectId created = addSample(db, 10);
    // The commit keeps the changes, but they are still in the open undo record, so undo reverts
    // them too.
    db->endTransaction();
    EXPECT_EQ(openSample(drawing.kept)->value(), 9);
    EXPECT_FALSE(created.openObject().isNull());

    db->undo();
    EXPECT_EQ(openSample(drawing.kept)->value(), 1);
    EXPECT_TRUE(created.openObject().isNull());
    EXPECT_EQ(savedBytes(db), before);
}

TEST_F(TransactionTest, UndoRecordsAreUndoneLatestFirst)
{
    Drawing drawing;
    OdDbDatabase* db = drawing.db;
    const OdDbObjectId id = drawing.kept;
    // There are three undo records, each holding two changes, and each undo reverts a whole
    // record: 31 to 21, 21 to 11, then 11 to 1.
    for (OdInt32 value : {10, 20, 30})
    {
        db->startUndoRecord();
        openSample(id, OdDb::kForWrite)->setValue(value);
        openSample(id, OdDb::kForWrite)->setValue(value + 1);
    }
    for (OdInt32 expected : {21, 11, 1})
    {
        db->undo();
        EXPECT_EQ(openSample(id)->value(), expected);
    }
    EXPECT_FALSE(db->hasUndo());
    db->undo();
    EXPECT_EQ(openSample(id)->value(), 1) << "undo without a record does nothing";
}

TEST_F(TransactionTest, DisabledUndoRecordingLeavesChangesOutOfTheRecordButTransactionsStillAbort)
{
    Drawing drawing;
    OdDbDatabase* db = drawing.db;
    db->startUndoRecord();
    // With recording off, the change to 5 is not in the undo record, so undo keeps 5. The
    // transaction is still rolled back from 6 to 5.
    db->disableUndoRecording(true);
    EXPECT_TRUE(db->isUndoRecordingDisabled());
    openSample(drawing.kept, OdDb::kForWrite)->setValue(5);
    db->startTransaction();
    openSample(drawing.kept, OdDb::kForWrite)->setValue(6);
    db->abortTransaction();
    EXPECT_EQ(openSample(drawing.kept)->value(), 5);
    db->undo();
    EXPECT_EQ(openSample(drawing.kept)->value(), 5);
    db->disableUndoRecording(false);
}

TEST_F(TransactionTest, MisuseIsAnsweredWithInvalidContext)
{
    Drawing drawing;
    OdDbDatabase* db = drawing.db;
    // Each of the three calls is expected to throw eInvalidContext: ending or aborting with no
    // transaction, and undo while a transaction is active.
    const std::pair<const char*, void (*)(OdDbDatabase*)> calls[] = {
        {"end without transaction", [](OdDbDatabase* d) { d->endTransaction(); }},
        {"abort without transaction", [](OdDbDatabase* d) { d->abortTransaction(); }},
        {"undo inside a transaction",
         [](OdDbDatabase* d) {
             d->startTransaction();
             d->undo();
         }},
    };
    for (const auto& call : calls)
    {
        SCOPED_TRACE(call.first);
        EXPECT_OD_ERROR(call.second(db), eInvalidContext);
    }
}

TEST_F(TransactionTest, ReactorsHearOfUndoneAndRemovedObjects)
{
    Drawing drawing;
    OdStaticRxObject<RecordingReactor> reactor;
    openSample(drawing.kept)->addReactor(&reactor);
    // created is added inside the transaction, so the abort removes it from the database.
    drawing.db->startTransaction();
    SamplePtr created = Sample::createObject();
    created->addReactor(&reactor);
    drawing.db->addOdDbObject(created);
    openSample(drawing.kept, OdDb::kForWrite)->setValue(3);
    // Only the abort's events are compared: unappended for the removed object and modifyUndone for
    // kept.
    Sample::events().clear();
    drawing.db->abortTransaction();
    const std::vector<std::string> expected = {"reactor unappended", "reactor modifyUndone"};
    EXPECT_EQ(Sample::events(), expected);
    EXPECT_FALSE(created->isDBRO()) << "a removed object still held becomes non-resident";
    EXPECT_EQ(created->database(), drawing.db.get());
    // A removed object that is still held can be changed. The reactor is declared after drawing
    // and goes first, so it is taken off both objects before then.
    created->setValue(1);
    created->removeReactor(&reactor);
    openSample(drawing.kept)->removeReactor(&reactor);
}

TEST_F(TransactionTest, UndoParticipantsAreRolledBackWithTheirScope)
{
    // A side table: a counter that saves itself before it changes.
    struct Counter : OdDbUndoParticipant
    {
        struct Saved : Memento
        {
            int value;
            explicit Saved(int v) : value(v) {}
        };
        OdDbDatabase* db;
        int value = 0;
        explicit Counter(OdDbDatabase* d) : db(d) {}
        ~Counter() override { db->forgetUndoParticipant(this); }
        void bump()
        {
            db->recordUndoParticipant(this);
            ++value;
        }
        std::unique_ptr<Memento> saveUndoState() const override { return std::make_unique<Saved>(value); }
        void restoreUndoState(const Memento& memento) override { value = static_cast<const Saved&>(memento).value; }
    };
    Drawing drawing;
    Counter counter(drawing.db);
    // Value 1 before any transaction. Then 2 in the outer one and 3 and 4 in the inner one. The
    // inner abort goes back to 2, the next bump makes 3, and the outer abort goes back to 1.
    counter.bump();
    drawing.db->startTransaction();
    counter.bump();
    drawing.db->startTransaction();
    counter.bump();
    counter.bump();
    drawing.db->abortTransaction();
    EXPECT_EQ(counter.value, 2);
    counter.bump();
    drawing.db->abortTransaction();
    EXPECT_EQ(counter.value, 1);
}

TEST_F(TransactionTest, AbortRestoresTheModifiedFlag)
{
    Drawing drawing;
    // The flag is cleared first, so the flag from before the transaction is false and the abort
    // must restore it.
    drawing.db->setModified(false);
    drawing.db->startTransaction();
    openSample(drawing.kept, OdDb::kForWrite)->setValue(2);
    EXPECT_TRUE(drawing.db->isModified());
    drawing.db->abortTransaction();
    EXPECT_FALSE(drawing.db->isModified());
}
