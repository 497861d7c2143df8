// The open model of database objects: open modes and open-state errors, nested opens, closing on
// the last release with subClose and transient reactors, mode changes, erasure, non-resident clones.
#include "DbTestObjects.h"

#include "OdErrorMatchers.h"

#include <gtest/gtest.h>

using namespace dbtest;

namespace
{
struct ObjectTest : ::testing::Test
{
    // Declared first: objects hold their reactors, so the reactor must outlive the database.
    OdStaticRxObject<RecordingReactor> reactor;
    OdDbDatabasePtr db = OdDbDatabase::createObject();

    // Sample::events() lasts beyond a single test, so it is emptied before each one.
    void SetUp() override { Sample::events().clear(); }

    // Attaches the recording reactor through a temporary open that closes at the end of the
    // statement, then clears the events so the caller sees only what happens after.
    OdDbObjectId sampleWithReactor(OdInt32 value = 1)
    {
        const OdDbObjectId id = addSample(db, value);
        openSample(id)->addReactor(&reactor);
        Sample::events().clear();
        return id;
    }
};

// The expected outcome of an access check: it passes, or it fails with one of the two open-state
// errors.
enum class Access
{
    kPasses,
    kNotOpenForRead,
    kNotOpenForWrite
};

// Only failing values reach this, because expectAccess returns early for kPasses.
OdResult codeOf(Access access)
{
    return access == Access::kNotOpenForRead ? eNotOpenForRead : eNotOpenForWrite;
}

// Runs call once and expects either no throw or an OdError with the code for the expected failure.
template <class Call> void expectAccess(Access expected, Call call)
{
    if (expected == Access::kPasses)
    {
        EXPECT_NO_THROW(call());
        return;
    }
    EXPECT_OD_ERROR(call(), codeOf(expected));
}
} // namespace

TEST_F(ObjectTest, OpenStateChecksFollowTheOpenMode)
{
    enum class Held
    {
        kRead,
        kNotify,
        kWrite,
        kClosedButReferenced,
        kNotResident
    };
    struct Case
    {
        Held held;
        Access read, write, notify;
    };
    // Read and notify checks pass in every open mode and write checks only for kForWrite. A
    // non-resident object passes every check, and a closed object that is still referenced fails
    // all of them.
    const Case cases[] = {
        {Held::kRead, Access::kPasses, Access::kNotOpenForWrite, Access::kPasses},
        {Held::kNotify, Access::kPasses, Access::kNotOpenForWrite, Access::kPasses},
        {Held::kWrite, Access::kPasses, Access::kPasses, Access::kPasses},
        {Held::kClosedButReferenced, Access::kNotOpenForRead, Access::kNotOpenForWrite, Access::kNotOpenForRead},
        {Held::kNotResident, Access::kPasses, Access::kPasses, Access::kPasses},
    };
    for (const Case& c : cases)
    {
        // The trace shows the enum's number, from 0 for kRead to 4 for kNotResident.
        SCOPED_TRACE(static_cast<int>(c.held));
        // Each case adds its own sample, so the opens left by one case cannot change the next.
        const OdDbObjectId id = addSample(db, 7);
        SamplePtr object;
        switch (c.held)
        {
        case Held::kRead: object = openSample(id, OdDb::kForRead); break;
        case Held::kNotify: object = openSample(id, OdDb::kForNotify); break;
        case Held::kWrite: object = openSample(id, OdDb::kForWrite); break;
        case Held::kClosedButReferenced:
        {
            // A reference taken from an open one survives the close without opening the object.
            Sample* raw = openSample(id).get();
            object = raw;
            break;
        }
        case Held::kNotResident: object = Sample::createObject(); break;
        }
        // value() and setValue() are expected to fail exactly as assertReadEnabled and
        // assertWriteEnabled do.
        expectAccess(c.read, [&] { object->assertReadEnabled(); });
        expectAccess(c.write, [&] { object->assertWriteEnabled(); });
        expectAccess(c.notify, [&] { object->assertNotifyEnabled(); });
        expectAccess(c.read, [&] { object->value(); });
        expectAccess(c.write, [&] { object->setValue(8); });
    }
}

TEST_F(ObjectTest, NestedOpensShareOneObjectAndCloseOnTheLastRelease)
{
    const OdDbObjectId id = addSample(db, 1);
    // Clearing here drops the events from adding the sample, so only the close of the nested opens
    // is compared.
    Sample::events().clear();
    {
        SamplePtr reader = openSample(id, OdDb::kForRead);
        {
            // A write open of an object open for read upgrades it in place.
            SamplePtr writer = openSample(id, OdDb::kForWrite);
            ASSERT_EQ(reader.get(), writer.get());
            EXPECT_EQ(reader->openMode(), OdDb::kForWrite);
            writer->setValue(2);
            // A read open keeps the stronger mode.
            SamplePtr third = openSample(id, OdDb::kForRead);
            EXPECT_EQ(third->openMode(), OdDb::kForWrite);
        }
        // Releasing writer and third does not close the object, because reader still refers to it.
        EXPECT_TRUE(Sample::events().empty()) << "closed before the last reference went";
        EXPECT_EQ(reader->value(), 2);
    }
    // The one close comes when reader goes. It reports modified=1 from setValue(2) and the write
    // mode the object was upgraded to.
    EXPECT_EQ(Sample::events(), std::vector<std::string>{"subClose modified=1 erased=0 mode=1"});
    EXPECT_EQ(openSample(id)->openMode(), OdDb::kForRead) << "a new open starts from the mode asked";
}

TEST_F(ObjectTest, CloseRunsSubCloseThenTheTransientReactors)
{
    const OdDbObjectId id = sampleWithReactor();
    {
        SamplePtr object = openSample(id, OdDb::kForWrite);
        object->setValue(5);
        object->setValue(6);
    }
    // This read open closes at the end of the statement. It logs a second subClose with nothing
    // modified and its own objectClosed, but no modified event.
    openSample(id, OdDb::kForRead);
    // openedForModify is heard once even after two setValue calls. At close, subClose runs before
    // the reactors hear modified and then objectClosed.
    const std::vector<std::string> expected = {
        "reactor openedForModify", "subClose modified=1 erased=0 mode=1", "reactor modified", "reactor objectClosed",
        "subClose modified=0 erased=0 mode=0", "reactor objectClosed"};
    EXPECT_EQ(Sample::events(), expected);
}

TEST_F(ObjectTest, AnAddedObjectStaysOpenForWriteUntilTheCallerLetsGo)
{
    SamplePtr sample = Sample::createObject();
    sample->addReactor(&reactor);
    // The object stays open for write under the caller's pointer after being added.
    const OdDbObjectId id = db->addOdDbObject(sample);
    EXPECT_TRUE(sample->isDBRO());
    EXPECT_TRUE(sample->isNewObject());
    EXPECT_EQ(sample->openMode(), OdDb::kForWrite);
    EXPECT_EQ(sample->objectId(), id);
    EXPECT_EQ(sample->database(), db.get());
    EXPECT_TRUE(db->isModified());
    sample->setValue(3);
    // Dropping the only reference closes the object with the same sequence as a write open, and
    // after that it is no longer new.
    sample.release();
    const std::vector<std::string> expected = {"reactor openedForModify", "subClose modified=1 erased=0 mode=1",
                                               "reactor modified", "reactor objectClosed"};
    EXPECT_EQ(Sample::events(), expected);
    EXPECT_FALSE(openSample(id)->isNewObject());
}

TEST_F(ObjectTest, UpgradeAndDowngradeChangeTheModeInPlace)
{
    const OdDbObjectId id = addSample(db, 1);
    SamplePtr object = openSample(id, OdDb::kForRead);
    object->upgradeOpen();
    EXPECT_TRUE(object->isWriteEnabled());
    object->setValue(4);
    object->downgradeOpen();
    EXPECT_EQ(object->openMode(), OdDb::kForRead);
    expectAccess(Access::kNotOpenForWrite, [&] { object->setValue(5); });
    // downgradeOpen itself needs write access, so a second downgrade fails like a write.
    expectAccess(Access::kNotOpenForWrite, [&] { object->downgradeOpen(); });
    EXPECT_TRUE(object->isModified()) << "the change made before the downgrade is still this open's";

    // Releasing the SamplePtr closes the object. Wrapping the raw pointer again only references it
    // without opening it, so upgradeOpen finds it not open for read.
    Sample* raw = object.get();
    object.release();
    SamplePtr closed(raw);
    expectAccess(Access::kNotOpenForRead, [&] { closed->upgradeOpen(); });
}

TEST_F(ObjectTest, IdsThatCannotBeOpenedOpenAsNull)
{
    const OdDbObjectId erased = addSample(db, 1);
    openSample(erased, OdDb::kForWrite)->erase();
    db->startTransaction();
    const OdDbObjectId removed = addSample(db, 2);
    db->abortTransaction();
    // An id for a handle to which no object was added.
    const OdDbObjectId unknown = db->getOdDbObjectId(OdDbHandle(0x7777), true);

    struct Case
    {
        const char* name;
        OdDbObjectId id;
        OdResult safeOpenError;
    };
    // openObject answers null for every case in every mode, while safeOpenObject throws:
    // eNullObjectId for the null id and eWasErased for all the others.
    const Case cases[] = {
        {"null", OdDbObjectId::kNull, eNullObjectId},
        {"erased", erased, eWasErased},
        {"removed by an abort", removed, eWasErased},
        {"handle without object", unknown, eWasErased},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (OdDb::OpenMode mode : {OdDb::kForRead, OdDb::kForWrite, OdDb::kForNotify})
            EXPECT_TRUE(c.id.openObject(mode).isNull());
        EXPECT_OD_ERROR(c.id.safeOpenObject(), c.safeOpenError) << "safeOpenObject opened it";
    }
    // The id with no object cannot be opened, yet it does not count as erased, while the id
    // removed by the abort counts as both erased and invalid.
    EXPECT_TRUE(erased.isErased());
    EXPECT_TRUE(removed.isErased());
    EXPECT_FALSE(removed.isValid());
    EXPECT_FALSE(unknown.isErased());
    ASSERT_FALSE(erased.openObject(OdDb::kForRead, true).isNull()) << "erased objects open when asked";
}

TEST_F(ObjectTest, EraseNeedsWriteAccessTellsReactorsAndCanBeUndone)
{
    const OdDbObjectId id = sampleWithReactor();
    // A read open cannot erase, and the failed attempt leaves the object unerased. Its close
    // events are cleared before the expected sequence starts.
    expectAccess(Access::kNotOpenForWrite, [&] { openSample(id, OdDb::kForRead)->erase(); });
    EXPECT_FALSE(id.isErased());
    Sample::events().clear();
    {
        SamplePtr object = openSample(id, OdDb::kForWrite);
        EXPECT_EQ(object->erase(), eOk);
        EXPECT_TRUE(object->isErased());
        EXPECT_EQ(object->erase(), eOk) << "erasing again changes nothing";
    }
    EXPECT_TRUE(id.isErased());
    // Once erased and closed, a plain open answers null. Passing true to openSample opens the
    // erased object so that erase(false) can unerase it.
    EXPECT_TRUE(openSample(id).isNull());
    {
        SamplePtr object = openSample(id, OdDb::kForWrite, true);
        EXPECT_EQ(object->erase(false), eOk);
    }
    EXPECT_FALSE(id.isErased());
    // The erased and unerased reactor events come during the open, before subClose, which sees
    // erased=1 the first time and erased=0 the second.
    const std::vector<std::string> expected = {"reactor openedForModify",
                                               "reactor erased",
                                               "subClose modified=1 erased=1 mode=1",
                                               "reactor modified",
                                               "reactor objectClosed",
                                               "reactor openedForModify",
                                               "reactor unerased",
                                               "subClose modified=1 erased=0 mode=1",
                                               "reactor modified",
                                               "reactor objectClosed"};
    EXPECT_EQ(Sample::events(), expected);
    EXPECT_EQ(Sample::createObject()->erase(), eNullObjectId) << "a non-resident object cannot be erased";
}

TEST_F(ObjectTest, ANonResidentCloneKeepsItsDatabase)
{
    const OdDbObjectId target = addSample(db, 9);
    const OdDbObjectId id = sampleWithReactor();
    SamplePtr original = openSample(id, OdDb::kForWrite);
    original->setValue(42);
    original->setText(L"wide \u00e9t\u00e9");
    original->setRef(target);
    original->setOwnerId(target);

    // The clone of an object that is open in the database is not in the database and has a null
    // id, yet it reports the same database. The reference is copied and the owner is not.
    SamplePtr copy = Sample::cast(original->clone());
    ASSERT_FALSE(copy.isNull());
    EXPECT_NE(copy.get(), original.get());
    EXPECT_FALSE(copy->isDBRO());
    EXPECT_TRUE(copy->objectId().isNull());
    EXPECT_EQ(copy->database(), db.get());
    EXPECT_EQ(copy->value(), 42);
    EXPECT_EQ(copy->text(), original->text());
    EXPECT_EQ(copy->ref(), target);
    EXPECT_TRUE(copy->ownerId().isNull()) << "ownership is not copied";
    // Changing the copy leaves the original at 42, so the two share no value.
    copy->setValue(1);
    EXPECT_EQ(original->value(), 42);
    EXPECT_EQ(Sample::events().back(), "reactor copied");

    // A clone outliving its database answers no database instead of a dangling one.
    original.release();
    db.release();
    EXPECT_EQ(copy->database(), nullptr);
}

TEST_F(ObjectTest, CopyFromRefusesAnotherClass)
{
    SamplePtr sample = Sample::createObject();
    OdDbObjectPtr dictionary = OdDbObject::cast(odrxCreateObject(L"OdDbDictionary"));
    ASSERT_FALSE(dictionary.isNull());
    // copyFrom refuses a source of another class with eNotThatKindOfClass.
    EXPECT_OD_ERROR(sample->copyFrom(dictionary), eNotThatKindOfClass) << "copied another class";
}

TEST_F(ObjectTest, TransientReactorsAreKeptOnceInOrderAndMayLeaveWhileNotified)
{
    // Removes itself when it hears that the object closed.
    struct LeavingReactor : OdDbObjectReactor
    {
        OdDbObject* object = nullptr;
        int heard = 0;
        void objectClosed(const OdDbObjectId&) override
        {
            ++heard;
            object->removeReactor(this);
        }
    };
    SamplePtr sample = Sample::createObject();
    OdStaticRxObject<LeavingReactor> leaving;
    leaving.object = sample.get();
    sample->addReactor(&reactor);
    sample->addReactor(&leaving);
    // The reactor is added a second time, but it is kept only once, in the place of its first add.
    sample->addReactor(&reactor);
    OdDbObjectReactorArray reactors = sample->getTransientReactors();
    ASSERT_EQ(reactors.size(), 2u);
    EXPECT_EQ(reactors[0].get(), &reactor);
    EXPECT_EQ(reactors[1].get(), &leaving);

    const OdDbObjectId id = db->addOdDbObject(sample);
    sample.release();
    // Opening and closing the object sends objectClosed. The leaving reactor hears it once and
    // takes itself off, so only the recording reactor remains.
    openSample(id);
    EXPECT_EQ(leaving.heard, 1);
    // This open also closes, but leaving is already off, so heard stays at 1.
    EXPECT_EQ(openSample(id)->getTransientReactors().size(), 1u);
    openSample(id)->removeReactor(&reactor);
    EXPECT_TRUE(openSample(id)->getTransientReactors().isEmpty());
}

TEST_F(ObjectTest, GoodbyeComesBeforeANonResidentObjectIsDeleted)
{
    SamplePtr sample = Sample::createObject();
    sample->addReactor(&reactor);
    sample.release();
    // Releasing the last reference deletes the non-resident object, and its reactor hears goodbye
    // before that.
    EXPECT_EQ(Sample::events(), std::vector<std::string>{"reactor goodbye"});
}

TEST_F(ObjectTest, ObjectsStillHeldWhenTheDatabaseGoesAwayLoseIt)
{
    const OdDbObjectId id = addSample(db, 3);
    SamplePtr held = openSample(id, OdDb::kForWrite);
    held->addReactor(&reactor);
    Sample::events().clear();
    // Releasing the database while the object is held open for write makes the object non-resident
    // with no database. It keeps its value, sends no close events and only says goodbye on its
    // final release.
    db.release();
    EXPECT_FALSE(held->isDBRO());
    EXPECT_EQ(held->database(), nullptr);
    EXPECT_EQ(held->value(), 3);
    held.release();
    EXPECT_EQ(Sample::events(), std::vector<std::string>{"reactor goodbye"});
}
