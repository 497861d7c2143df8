// Deep clone and write-block clone of objects: notification order, what is followed, id
// translation (element-like data, Xrecords on and off), reactors that add clones and pairs, owner
// translation onto an existing object, duplicate-record policies, and abort.
#include "CloneTestObjects.h"
#include "db/OdDbRegAppTable.h"

#include "OdErrorMatchers.h"

#include <gtest/gtest.h>

using namespace clonetest;
using namespace dbtest;

namespace
{
using Strings = std::vector<std::string>;

// Chooses which of the two cloning calls run() makes; destination() and target() use it to pick
// where the clones should land.
enum class Kind
{
    kDeep,          // deepCloneObjects within the source
    kWblockOther,   // wblockCloneObjects into another database
};

// Gives a readable label for SCOPED_TRACE, so a failure inside a loop shows which kind of clone
// was running.
const char* nameOf(Kind kind)
{
    return kind == Kind::kDeep ? "deep clone" : "wblock clone";
}

// Each test starts with two fresh databases. Originals go into the SOURCE dictionary of the source
// database, and each database has a TARGET dictionary to receive clones. The reactor appends the
// name of every notification it hears to log, and mapping collects the id pairs of one operation.
struct CloneTest : ::testing::Test
{
    OdDbDatabasePtr source = OdDbDatabase::createObject();
    OdDbDatabasePtr other = OdDbDatabase::createObject();
    OdDbObjectId sourceDict = addDictionary(source, L"SOURCE");
    OdDbObjectId sourceTarget = addDictionary(source, L"TARGET");
    OdDbObjectId otherTarget = addDictionary(other, L"TARGET");
    // The reactor holds this vector by reference, so loops clear it before each operation and
    // compare only that operation's notifications.
    Strings log;
    LoggingReactor reactor{log};
    // Loops replace this with a fresh mapping on each pass, because pairs from an earlier
    // operation would otherwise stay in it and be found by cloneOf and pairOf.
    OdDbIdMappingPtr mapping = OdDbIdMapping::createObject();

    // A deep clone puts its clones into the source database itself; a write-block clone puts them
    // into other.
    OdDbDatabase* destination(Kind kind) const { return kind == Kind::kDeep ? source.get() : other.get(); }
    OdDbObjectId target(Kind kind) const { return kind == Kind::kDeep ? sourceTarget : otherTarget; }

    // drc matters only on the write-block path, because deepCloneObjects takes no duplicate
    // policy. The guard attaches the reactor only for this call, so notifications caused by setup
    // code never reach log.
    void run(Kind kind, const OdDbObjectIdArray& ids, OdDb::DuplicateRecordCloning drc = OdDb::kDrcIgnore)
    {
        ReactorGuard guard(&reactor);
        if (kind == Kind::kDeep)
            source->deepCloneObjects(ids, sourceTarget, *mapping);
        else
            source->wblockCloneObjects(ids, otherTarget, *mapping, drc);
    }

    /// An element under key in the source dictionary.
    OdDbObjectId addEntry(const OdString& key, OdInt32 value)
    {
        // putEntry stores the element under key in SOURCE, so sourceDict owns the original and the
        // key of a primary clone can be checked in TARGET.
        ElementPtr element = Element::createObject();
        element->setValue(value);
        return putEntry(sourceDict, key, element);
    }
};

// ---- notifications and placement ------------------------------------------------------------------

TEST_F(CloneTest, NotificationsComeInOrder)
{
    // expected holds notification names in the exact order the reactor must log them.
    struct Case
    {
        Kind kind;
        Strings expected;
    };
    // A write-block clone logs beginWblockObjects between beginDeepClone and
    // beginDeepCloneXlation; a deep clone has no such step.
    const Case cases[] = {
        {Kind::kDeep, {"beginDeepClone", "beginDeepCloneXlation", "endDeepClone"}},
        {Kind::kWblockOther, {"beginDeepClone", "beginWblockObjects", "beginDeepCloneXlation", "endDeepClone"}},
    };
    const OdDbObjectId entry = addEntry(L"E", 1);
    for (const Case& one : cases)
    {
        SCOPED_TRACE(nameOf(one.kind));
        log.clear();
        // Each case gets a fresh mapping, so origDb, destDb and operation are checked for that
        // case alone.
        mapping = OdDbIdMapping::createObject();
        run(one.kind, {entry});
        EXPECT_EQ(log, one.expected);
        EXPECT_EQ(mapping->origDb(), source.get());
        EXPECT_EQ(mapping->destDb(), destination(one.kind));
        // A null operation means the mapping no longer belongs to an open operation once the call
        // has returned.
        EXPECT_EQ(mapping->operation(), nullptr);
    }
}

TEST_F(CloneTest, APrimaryCloneGoesIntoTheOwnerUnderItsKey)
{
    for (Kind kind : {Kind::kDeep, Kind::kWblockOther})
    {
        SCOPED_TRACE(nameOf(kind));
        mapping = OdDbIdMapping::createObject();
        // Both passes add to the same sourceDict, so the keys D and W keep the second entry from
        // colliding with the first.
        const OdDbObjectId entry = addEntry(kind == Kind::kDeep ? L"D" : L"W", 7);
        run(kind, {entry});

        // A primary clone's pair is marked cloned, primary and owner-translated: the operation
        // itself set the clone's owner to the target.
        const OdDbIdPair pair = pairOf(*mapping, entry);
        EXPECT_TRUE(pair.isCloned());
        EXPECT_TRUE(pair.isPrimary());
        EXPECT_TRUE(pair.isOwnerXlated());
        ASSERT_FALSE(pair.value().isNull());
        EXPECT_EQ(pair.value().database(), destination(kind));
        // The clone sits in the target under the same key the original has in SOURCE.
        EXPECT_EQ(entryOf(target(kind), kind == Kind::kDeep ? L"D" : L"W"), pair.value());
        ElementPtr clone = openElement(pair.value());
        EXPECT_EQ(clone->value(), 7);
        EXPECT_EQ(clone->ownerId(), target(kind));
        EXPECT_EQ(entryOf(sourceDict, kind == Kind::kDeep ? L"D" : L"W"), entry); // the original stays
    }
}

TEST_F(CloneTest, OwnedObjectsFollowAsNonPrimaryClones)
{
    // An element with an extension dictionary holding an Xrecord, and an erased entry beside it.
    const OdDbObjectId entry = addEntry(L"E", 1);
    // erasedId shows how an owned but erased object is carried through cloning.
    OdDbObjectId xrecordId, erasedId;
    {
        ElementPtr element = openElement(entry, OdDb::kForWrite);
        element->createExtensionDictionary();
        xrecordId = putEntry(element->extensionDictionary(), L"X", newXrecord(OdResBuf::newRb(1, L"kept")));
        erasedId = putEntry(element->extensionDictionary(), L"GONE", newXrecord(OdResBuf::newRb(1, L"gone")));
        // The entry is erased after it was inserted, so the original dictionary still holds it but
        // hides it. The test checks for exactly this state in the copy.
        erasedId.openObject(OdDb::kForWrite)->erase();
    }
    for (Kind kind : {Kind::kDeep, Kind::kWblockOther})
    {
        SCOPED_TRACE(nameOf(kind));
        mapping = OdDbIdMapping::createObject();
        run(kind, {entry});

        const OdDbObjectId clone = cloneOf(*mapping, entry);
        // The original's extension dictionary is the key used to find the pair; the clone has its
        // own dictionary, which should be the value of that pair.
        const OdDbObjectId dictionary = openElement(entry)->extensionDictionary();
        const OdDbObjectId clonedDictionary = openElement(clone)->extensionDictionary();
        const OdDbIdPair dictionaryPair = pairOf(*mapping, dictionary);
        EXPECT_EQ(dictionaryPair.value(), clonedDictionary);
        EXPECT_TRUE(dictionaryPair.isCloned());
        // The dictionary was not listed in ids and came along only because the element owns it, so
        // its pair is cloned but not primary.
        EXPECT_FALSE(dictionaryPair.isPrimary());
        EXPECT_EQ(clonedDictionary.openObject()->ownerId(), clone);

        const OdDbIdPair xrecordPair = pairOf(*mapping, xrecordId);
        EXPECT_FALSE(xrecordPair.isPrimary());
        EXPECT_EQ(entryOf(clonedDictionary, L"X"), xrecordPair.value());
        EXPECT_EQ(xrecordPair.value().openObject()->ownerId(), clonedDictionary);
        OdDbXrecordPtr copied = OdDbXrecord::cast(xrecordPair.value().openObject());
        // The Xrecord's data is copied into the clone.
        EXPECT_EQ(copied->rbChain()->getString(), OdString(L"kept"));

        // The erased entry is cloned erased: hidden in the copy as in the original.
        EXPECT_TRUE(entryOf(clonedDictionary, L"GONE").isNull());
        EXPECT_TRUE(cloneOf(*mapping, erasedId).isErased());
        // The erased clone is not counted, so the cloned dictionary reports only X.
        EXPECT_EQ(OdDbDictionary::cast(clonedDictionary.openObject())->numEntries(), 1u);
    }
}

TEST_F(CloneTest, ErasedAndRepeatedPrimariesAreSkipped)
{
    const OdDbObjectId kept = addEntry(L"K", 1);
    const OdDbObjectId erased = addEntry(L"R", 2);
    erased.openObject(OdDb::kForWrite)->erase();
    // The ids hold an erased object, kept twice, and a null id; only kept should be cloned, and
    // only once.
    run(Kind::kDeep, {erased, kept, kept, OdDbObjectId()});
    OdDbIdPair pair(erased);
    // compute returns false for erased, so the operation recorded no pair for it.
    EXPECT_FALSE(mapping->compute(pair));
    // A single entry in TARGET shows that the repeated id produced no second clone.
    EXPECT_EQ(OdDbDictionary::cast(sourceTarget.openObject())->numEntries(), 1u);
}

// ---- id translation -------------------------------------------------------------------------------

// What an id of a clone refers to after the operation.
enum class Expect
{
    kClone,    // the clone of the original's reference
    kSame,     // the original's reference itself
    kNull,
};

const char* nameOf(Expect expect)
{
    switch (expect)
    {
    case Expect::kClone: return "clone";
    case Expect::kSame: return "same";
    case Expect::kNull: return "null";
    }
    // All listed enumerators return in the switch; this return only gives the function a value on
    // every path.
    return "";
}

TEST_F(CloneTest, ElementIdsAreTranslatedThroughAllFourIdCalls)
{
    // The element points at one object of each kind; it owns the two ownership targets.
    struct Case
    {
        Kind kind;
        bool softTargetCloned; // the soft pointer's target is cloned in the same operation
        Expect expected[kSlotCount];
    };
    // The rows follow these rules. In a deep clone, a soft pointer moves to the clone only when
    // its target was cloned too, and a hard pointer keeps the original. A write-block clone always
    // takes a hard pointer's target along, and it nulls a soft pointer whose target it does not
    // clone. Owned targets are cloned in every case.
    const Case cases[] = {
        {Kind::kDeep, true, {Expect::kClone, Expect::kSame, Expect::kClone, Expect::kClone}},
        {Kind::kDeep, false, {Expect::kSame, Expect::kSame, Expect::kClone, Expect::kClone}},
        {Kind::kWblockOther, true, {Expect::kClone, Expect::kClone, Expect::kClone, Expect::kClone}},
        {Kind::kWblockOther, false, {Expect::kNull, Expect::kClone, Expect::kClone, Expect::kClone}},
    };
    // n gives each case its own key suffix, so entries left in sourceDict by earlier cases never
    // collide. For example, the second case uses E2, SOFT2 and HARD2.
    int n = 0;
    for (const Case& one : cases)
    {
        SCOPED_TRACE(std::string(nameOf(one.kind)) + (one.softTargetCloned ? ", soft target cloned" : ""));
        mapping = OdDbIdMapping::createObject();
        const OdString suffix(std::to_wstring(++n).c_str());
        const OdDbObjectId element = addEntry(L"E" + suffix, 1);
        OdDbObjectId targets[kSlotCount];
        targets[kSoftPointer] = addEntry(L"SOFT" + suffix, 10);
        targets[kHardPointer] = addEntry(L"HARD" + suffix, 11);
        // The two owner targets are created with element as their owner, so cloning element
        // carries them along.
        targets[kSoftOwner] = addElement(source, 12, element);
        targets[kHardOwner] = addElement(source, 13, element);
        {
            ElementPtr opened = openElement(element, OdDb::kForWrite);
            for (int slot = 0; slot < kSlotCount; ++slot)
                opened->setId(static_cast<Slot>(slot), targets[slot]);
        }
        // element is always cloned as a primary; the soft pointer's target is added only when the
        // case asks for it.
        OdDbObjectIdArray ids{element};
        if (one.softTargetCloned)
            ids.append(targets[kSoftPointer]);
        run(one.kind, ids);

        ElementPtr clone = openElement(cloneOf(*mapping, element));
        for (int slot = 0; slot < kSlotCount; ++slot)
        {
            SCOPED_TRACE(slot);
            const OdDbObjectId id = clone->id(static_cast<Slot>(slot));
            switch (one.expected[slot])
            {
            case Expect::kClone:
                EXPECT_FALSE(id.isNull());
                // The streamed name labels which expectation failed.
                EXPECT_EQ(id, cloneOf(*mapping, targets[slot])) << nameOf(one.expected[slot]);
                EXPECT_EQ(id.database(), destination(one.kind));
                break;
            case Expect::kSame: EXPECT_EQ(id, targets[slot]) << nameOf(one.expected[slot]); break;
            case Expect::kNull: EXPECT_TRUE(id.isNull()) << nameOf(one.expected[slot]); break;
            }
        }
        // Owned targets are owned by the clone; a hard pointer's target goes where its owner's
        // counterpart is (the named objects dictionary stands for its counterpart).
        EXPECT_EQ(clone->id(kHardOwner).openObject()->ownerId(), clone->objectId());
        EXPECT_EQ(clone->id(kSoftOwner).openObject()->ownerId(), clone->objectId());
        EXPECT_EQ(openElement(clone->id(kHardOwner))->value(), 13);
        // Only a write-block clone takes the hard pointer's target into another database, and that
        // target's owner (sourceDict) comes along with it.
        if (one.kind == Kind::kWblockOther)
        {
            const OdDbObjectId hardClone = clone->id(kHardPointer);
            const OdDbObjectId clonedDict = hardClone.openObject()->ownerId();
            EXPECT_EQ(cloneOf(*mapping, sourceDict), clonedDict);
            EXPECT_EQ(clonedDict.openObject()->ownerId(), other->getNamedObjectsDictionaryId());
            // The hard pointer's target was not in ids, so its pair is not primary.
            EXPECT_FALSE(pairOf(*mapping, targets[kHardPointer]).isPrimary());
        }
    }
}

TEST_F(CloneTest, XrecordIdsAreTranslatedOnlyWhenAsked)
{
    struct Case
    {
        Kind kind;
        bool xlate;
        Expect soft330, hard340;
    };
    // soft is always in ids, so a translating deep clone moves the 330 item to soft's clone. hard
    // is never listed, so a deep clone keeps it, and only a translating write-block clone takes it
    // along. Without translation, a write-block clone nulls both items.
    const Case cases[] = {
        {Kind::kDeep, true, Expect::kClone, Expect::kSame},
        {Kind::kDeep, false, Expect::kSame, Expect::kSame},
        {Kind::kWblockOther, true, Expect::kClone, Expect::kClone},
        {Kind::kWblockOther, false, Expect::kNull, Expect::kNull},
    };
    int n = 0;
    for (const Case& one : cases)
    {
        SCOPED_TRACE(std::string(nameOf(one.kind)) + (one.xlate ? ", translating" : ", not translating"));
        mapping = OdDbIdMapping::createObject();
        const OdString suffix(std::to_wstring(++n).c_str());
        const OdDbObjectId soft = addEntry(L"S" + suffix, 1);
        const OdDbObjectId hard = addEntry(L"H" + suffix, 2);
        // After the two id items comes a plain string item; it checks that items which are not ids
        // survive unchanged and in place.
        OdResBufPtr chain = OdResBuf::newRb(330, soft);
        chain->setNext(OdResBuf::newRb(340, hard))->setNext(OdResBuf::newRb(1, L"after"));
        // The second argument sets whether the Xrecord translates its references; the clone must
        // keep this setting (isXlateReferences).
        const OdDbObjectId xrecord = putEntry(sourceDict, L"X" + suffix, newXrecord(chain, one.xlate));
        // soft is listed so that a clone exists for it to translate to; hard is not listed on
        // purpose.
        run(one.kind, {xrecord, soft});

        OdDbXrecordPtr clone = OdDbXrecord::cast(cloneOf(*mapping, xrecord).openObject());
        ASSERT_FALSE(clone.isNull());
        EXPECT_EQ(clone->isXlateReferences(), one.xlate);
        const std::vector<OdResBufPtr> items = itemsOf(clone->rbChain());
        ASSERT_EQ(items.size(), 3u);
        const std::pair<Expect, OdDbObjectId> checks[] = {{one.soft330, soft}, {one.hard340, hard}};
        // i walks the first two chain items in order, matched against checks: the 330 item and
        // then the 340 item.
        for (std::size_t i = 0; i < 2; ++i)
        {
            SCOPED_TRACE(items[i]->restype());
            const OdDbObjectId id = items[i]->getObjectId(nullptr);
            const OdDbObjectId original = checks[i].second;
            switch (checks[i].first)
            {
            case Expect::kClone:
                EXPECT_EQ(id, cloneOf(*mapping, original));
                EXPECT_FALSE(id.isNull());
                break;
            case Expect::kSame: EXPECT_EQ(id, original); break;
            case Expect::kNull: EXPECT_TRUE(id.isNull()); break;
            }
        }
        EXPECT_EQ(items[2]->getString(), OdString(L"after"));
        // The hard pointer's target is taken along only by a write-block clone that translates.
        EXPECT_EQ(!cloneOf(*mapping, hard).isNull(), one.kind == Kind::kWblockOther && one.xlate);
    }
}

// ---- reactors -------------------------------------------------------------------------------------

TEST_F(CloneTest, ReactorsCloneMoreObjectsAndAssignPairsBeforeTranslation)
{
    for (Kind kind : {Kind::kDeep, Kind::kWblockOther})
    {
        SCOPED_TRACE(nameOf(kind));
        mapping = OdDbIdMapping::createObject();
        log.clear();
        // The element points (soft) at an extra object that only a reactor clones, and (hard) at an
        // object that a reactor maps onto an existing one of the destination.
        const OdDbObjectId extra = addEntry(kind == Kind::kDeep ? L"XD" : L"XW", 5);
        const OdDbObjectId mappedAway = addEntry(kind == Kind::kDeep ? L"MD" : L"MW", 6);
        // existing already sits in the destination; mappedAway is mapped onto it instead of being
        // cloned.
        const OdDbObjectId existing = addElement(destination(kind), 60);
        const OdDbObjectId element = addEntry(kind == Kind::kDeep ? L"ED" : L"EW", 1);
        {
            ElementPtr opened = openElement(element, OdDb::kForWrite);
            opened->setId(kSoftPointer, extra);
            opened->setId(kHardPointer, mappedAway);
        }
        OdDbObjectId extraCloneSeenAtEnd;
        // This hook runs after cloning but before translation, so the clones exist and still hold
        // source ids. Pairs added here take part in translation.
        reactor.hooks["beginDeepCloneXlation"] = [&](OdDbIdMapping* idMap) {
            // Before translation the clone still holds the original's ids.
            EXPECT_EQ(openElement(cloneOf(*idMap, element))->id(kSoftPointer), extra);
            // The pair is assigned before translation, so the clone's hard pointer is translated
            // to existing rather than to a new clone.
            idMap->assign(OdDbIdPair(mappedAway, existing, false, false, true));
            // The clone's owner is the destination's TARGET, so the reactor's extra clone lands
            // beside the primary clone.
            OdDbObjectPtr owner = cloneOf(*idMap, element).openObject()->ownerId().openObject();
            // The reactor clones extra with the per-object call that matches the operation. The
            // pair this adds is checked below to be non-primary.
            OdDbObjectPtr clone = kind == Kind::kDeep ? extra.openObject()->deepClone(*idMap, owner.get(), false)
                                                      : extra.openObject()->wblockClone(*idMap, owner.get(), false);
            ASSERT_FALSE(clone.isNull());
        };
        // The clone of extra is read at endDeepClone, when translation is complete.
        reactor.hooks["endDeepClone"] = [&](OdDbIdMapping* idMap) { extraCloneSeenAtEnd = cloneOf(*idMap, extra); };
        run(kind, {element});
        // Hooks live on the fixture's reactor, so they are cleared before the next pass sets its
        // own.
        reactor.hooks.clear();

        ElementPtr clone = openElement(cloneOf(*mapping, element));
        EXPECT_FALSE(extraCloneSeenAtEnd.isNull());
        // The soft pointer was translated to the reactor-made clone, which shows that a pair added
        // before translation is used by it.
        EXPECT_EQ(clone->id(kSoftPointer), extraCloneSeenAtEnd);
        EXPECT_EQ(clone->id(kHardPointer), existing);
        EXPECT_FALSE(pairOf(*mapping, extra).isPrimary());
        EXPECT_EQ(openElement(extraCloneSeenAtEnd)->value(), 5);
    }
}

TEST_F(CloneTest, AnOwnerTranslatedPairPutsClonesUnderAnExistingObject)
{
    // A store owns a graph-like element that points back at the store; the reactor maps the store
    // onto the destination's own store and clones the element into it, as the block storage does.
    const OdDbObjectId sourceStore = addEntry(L"STORE", 1);
    // graph is owned by sourceStore and points back at it with a soft pointer.
    const OdDbObjectId graph = addElement(source, 2, sourceStore);
    {
        ElementPtr store = openElement(sourceStore, OdDb::kForWrite);
        // The store's hard-owner slot holds graph, so the ownership is recorded in both
        // directions.
        store->setId(kHardOwner, graph);
        ElementPtr opened = openElement(graph, OdDb::kForWrite);
        opened->setId(kSoftPointer, sourceStore);
    }
    const OdDbObjectId entry = addEntry(L"E", 3);
    // destStore already exists in other's TARGET and is empty; the checks at the end show it is
    // used as is.
    const OdDbObjectId destStore = putEntry(otherTarget, L"STORE", Element::createObject());

    // Only entry is in ids, so the store and graph reach the destination solely through this hook.
    reactor.hooks["beginDeepCloneXlation"] = [&](OdDbIdMapping* idMap) {
        // Because a pair for sourceStore exists before anything clones it, sourceStore itself is
        // never cloned. Ids that point at it translate to destStore.
        idMap->assign(OdDbIdPair(sourceStore, destStore, true, true, false));
        OdDbObjectPtr owner = destStore.openObject();
        // graph is cloned with destStore as its owner.
        graph.openObject()->wblockClone(*idMap, owner.get(), false);
        OdDbIdPair pair = pairOf(*idMap, graph);
        ASSERT_TRUE(pair.isCloned());
        // The pair is marked primary and assigned again, which replaces graph's entry; this is
        // checked after the run.
        pair.setIsPrimary(true);
        idMap->assign(pair);
    };
    run(Kind::kWblockOther, {entry});

    const OdDbObjectId graphClone = cloneOf(*mapping, graph);
    ASSERT_FALSE(graphClone.isNull());
    ElementPtr clone = openElement(graphClone);
    EXPECT_EQ(clone->ownerId(), destStore);
    // graph's soft pointer to sourceStore went through the assigned pair to destStore.
    EXPECT_EQ(clone->id(kSoftPointer), destStore);
    EXPECT_TRUE(pairOf(*mapping, graph).isPrimary());
    EXPECT_TRUE(pairOf(*mapping, graph).isOwnerXlated());
    // The destination's store is used as it is: not filled again, its owner unchanged.
    ElementPtr store = openElement(destStore);
    EXPECT_EQ(store->ownerId(), otherTarget);
    EXPECT_TRUE(store->id(kHardOwner).isNull());
    EXPECT_EQ(entryOf(otherTarget, L"STORE"), destStore);
}

// ---- duplicate records ----------------------------------------------------------------------------

OdDbObjectId regApp(OdDbDatabase* db, const OdString& name)
{
    // The id comes from the table lookup, not from newRegApp, whose result is ignored here.
    db->newRegApp(name);
    OdDbSymbolTablePtr table = OdDbSymbolTable::cast(db->getRegAppTableId().openObject());
    // In DuplicateRecordPoliciesOfWriteBlockClones the lookup of "APP" finds the record added as
    // "app", so table names compare regardless of case.
    return table->getAt(name);
}

OdDbObjectId markWith(const OdDbObjectId& record, const OdString& text)
{
    // markWith gives the record an extension dictionary with a MARK Xrecord holding text. It
    // returns that Xrecord's id, so a test can see which contents a record ends up with and
    // whether the destination's old mark survives.
    OdDbObjectPtr opened = record.openObject(OdDb::kForWrite);
    opened->createExtensionDictionary();
    return putEntry(opened->extensionDictionary(), L"MARK", newXrecord(OdResBuf::newRb(1, text)));
}

OdString markOf(const OdDbObjectId& record)
{
    OdDbXrecordPtr mark = OdDbXrecord::cast(entryOf(record.openObject()->extensionDictionary(), L"MARK").openObject());
    // When there is no MARK entry, the cast gives null and the result is an empty string.
    return mark.isNull() ? OdString() : mark->rbChain()->getString();
}

TEST_F(CloneTest, DuplicateRecordPoliciesOfWriteBlockClones)
{
    struct Case
    {
        OdDb::DuplicateRecordCloning policy;
        bool cloned;
        bool ontoExisting;        // the value is the destination's record
        const wchar_t* valueName; // the record the source ends up as
        const wchar_t* mark;      // what the record the source maps onto carries
    };
    // The destination's record is named "app" and the source's is "APP", yet every policy treats
    // them as duplicates. Ignore and not-applicable keep the destination's record and clone
    // nothing. Replace clones onto the existing record, so the id stays and the source's mark
    // arrives. Mangle makes a new record, $0$APP.
    const Case cases[] = {
        {OdDb::kDrcIgnore, false, true, L"APP", L"destination"},
        {OdDb::kDrcNotApplicable, false, true, L"APP", L"destination"},
        {OdDb::kDrcReplace, true, true, L"APP", L"source"},
        {OdDb::kDrcMangleName, true, false, L"$0$APP", L"source"},
    };
    for (const Case& one : cases)
    {
        SCOPED_TRACE(one.policy);
        // Each case uses fresh databases, so a record replaced or renamed by one case cannot
        // affect the next.
        OdDbDatabasePtr from = OdDbDatabase::createObject();
        OdDbDatabasePtr into = OdDbDatabase::createObject();
        const OdDbObjectId sourceRecord = regApp(from, L"APP");
        markWith(sourceRecord, L"source");
        const OdDbObjectId existing = regApp(into, L"app");
        const OdDbObjectId oldMark = markWith(existing, L"destination");
        mapping = OdDbIdMapping::createObject();
        from->wblockCloneObjects({sourceRecord}, into->getRegAppTableId(), *mapping, one.policy);

        EXPECT_EQ(mapping->duplicateRecordCloning(), one.policy);
        const OdDbIdPair pair = pairOf(*mapping, sourceRecord);
        EXPECT_EQ(pair.isCloned(), one.cloned);
        EXPECT_TRUE(pair.isPrimary());
        EXPECT_EQ(pair.value() == existing, one.ontoExisting);
        OdDbSymbolTablePtr table = OdDbSymbolTable::cast(into->getRegAppTableId().openObject());
        EXPECT_EQ(table->getAt(one.valueName), pair.value());
        EXPECT_EQ(markOf(pair.value()), OdString(one.mark));
        // Only replace erases the destination's old mark, because it fills the existing record
        // with the source's contents, extension dictionary included.
        EXPECT_EQ(oldMark.isErased(), one.policy == OdDb::kDrcReplace);
        EXPECT_EQ(pair.value().openObject()->ownerId(), into->getRegAppTableId());
    }
}

TEST_F(CloneTest, ARecordClonedWithinItsDatabaseMustBeRenamedBeforeTheEnd)
{
    const OdDbObjectId record = regApp(source, L"APP");
    OdDbSymbolTablePtr table = OdDbSymbolTable::cast(source->getRegAppTableId().openObject());
    // The same record is cloned twice: first with no rename, which must fail, then with a rename
    // done by the hook.
    for (bool rename : {false, true})
    {
        SCOPED_TRACE(rename ? "renamed" : "left");
        mapping = OdDbIdMapping::createObject();
        log.clear();
        if (rename)
            reactor.hooks["beginDeepCloneXlation"] = [&](OdDbIdMapping* idMap) {
                OdDbSymbolTableRecordPtr clone =
                    OdDbSymbolTableRecord::cast(cloneOf(*idMap, record).openObject(OdDb::kForWrite));
                EXPECT_EQ(clone->getName(), OdString(L"APP"));
                clone->setName(L"APP2");
            };
        ReactorGuard guard(&reactor);
        if (rename)
        {
            source->deepCloneObjects({record}, source->getRegAppTableId(), *mapping);
            EXPECT_EQ(table->getAt(L"APP2"), cloneOf(*mapping, record));
            EXPECT_EQ(table->getAt(L"APP"), record);
        }
        else
        {
            // With no rename the operation throws, abortDeepClone is the last notification, the
            // clone is erased, and the original stays under APP.
            EXPECT_THROW(source->deepCloneObjects({record}, source->getRegAppTableId(), *mapping), OdError);
            EXPECT_EQ(log.back(), "abortDeepClone");
            EXPECT_TRUE(cloneOf(*mapping, record).isErased());
            EXPECT_EQ(table->getAt(L"APP"), record);
        }
        reactor.hooks.clear();
    }
}

// ---- failure --------------------------------------------------------------------------------------

TEST_F(CloneTest, AFailureAbortsAndRemovesEveryClone)
{
    struct Case
    {
        const char* name;
        const char* failIn;   // notification whose hook throws, or null
        bool objectFails;     // an object refuses to be cloned
        Strings expected;
    };
    // A throwing hook stops the notifications after it, and abortDeepClone follows. An object that
    // refuses to be cloned fails before translation, right after beginDeepClone.
    const Case cases[] = {
        {"reactor in beginDeepClone", "beginDeepClone", false, {"beginDeepClone", "abortDeepClone"}},
        {"reactor in beginDeepCloneXlation", "beginDeepCloneXlation", false,
         {"beginDeepClone", "beginDeepCloneXlation", "abortDeepClone"}},
        {"reactor in endDeepClone", "endDeepClone", false,
         {"beginDeepClone", "beginDeepCloneXlation", "endDeepClone", "abortDeepClone"}},
        {"an object that cannot be cloned", nullptr, true, {"beginDeepClone", "abortDeepClone"}},
    };
    for (Kind kind : {Kind::kDeep, Kind::kWblockOther})
    {
        for (const Case& one : cases)
        {
            SCOPED_TRACE(std::string(nameOf(kind)) + ", " + one.name);
            OdDbDatabasePtr from = OdDbDatabase::createObject();
            // For a deep clone the receiving database is from itself.
            OdDbDatabasePtr into = kind == Kind::kDeep ? from : OdDbDatabase::createObject();
            const OdDbObjectId fromDict = addDictionary(from, L"SOURCE");
            const OdDbObjectId intoDict = kind == Kind::kDeep ? addDictionary(from, L"TARGET") : addDictionary(into, L"TARGET");
            OdDbObjectId failing;
            {
                ElementPtr element = Element::createObject();
                element->setFailWhenCloned(one.objectFails);
                failing = putEntry(fromDict, L"F", element);
            }
            // plain is listed before failing, so plain is already cloned when a later failure
            // hits. Its extension dictionary gives the abort an owned clone to remove as well.
            const OdDbObjectId plain = putEntry(fromDict, L"P", newXrecord(OdResBuf::newRb(1, L"p")));
            {
                OdDbObjectPtr opened = plain.openObject(OdDb::kForWrite);
                opened->createExtensionDictionary();
            }
            // The saved bytes and the handle seed are taken before the run, so the checks after
            // the abort show it left the database as it was and used up no handles.
            const std::vector<OdUInt8> before = savedBytes(into);
            const OdDbHandle seed = into->handseed();

            log.clear();
            mapping = OdDbIdMapping::createObject();
            OdDbObjectId cloneSeenOnAbort;
            if (one.failIn)
                reactor.hooks[one.failIn] = [](OdDbIdMapping*) { throw OdError(eInvalidContext); };
            // plain's clone may be null here when the failure came before plain was cloned.
            reactor.hooks["abortDeepClone"] = [&](OdDbIdMapping* idMap) {
                cloneSeenOnAbort = cloneOf(*idMap, plain);
                // The clones are still there while the reactors hear of the abort.
                if (!cloneSeenOnAbort.isNull())
                {
                    EXPECT_FALSE(cloneSeenOnAbort.openObject().isNull());
                }
            };
            {
                ReactorGuard guard(&reactor);
                OdDbObjectIdArray ids{plain, failing};
                const auto clone = [&]
                {
                    if (kind == Kind::kDeep)
                        from->deepCloneObjects(ids, intoDict, *mapping);
                    else
                        from->wblockCloneObjects(ids, intoDict, *mapping, OdDb::kDrcIgnore);
                };
                // The failing object reports eInvalidData; a throwing hook reports
                // eInvalidContext.
                EXPECT_OD_ERROR(clone(), one.objectFails ? eInvalidData : eInvalidContext);
            }
            reactor.hooks.clear();
            Strings expected = one.expected;
            // A write-block clone logs beginWblockObjects right after beginDeepClone, unless the
            // beginDeepClone hook already threw. For example, "reactor in endDeepClone" then
            // expects beginDeepClone, beginWblockObjects, beginDeepCloneXlation, endDeepClone,
            // abortDeepClone.
            if (kind == Kind::kWblockOther && std::string(one.name) != "reactor in beginDeepClone")
                expected.insert(expected.begin() + 1, "beginWblockObjects");
            EXPECT_EQ(log, expected);
            EXPECT_EQ(mapping->operation(), nullptr);
            if (!cloneSeenOnAbort.isNull())
            {
                EXPECT_TRUE(cloneSeenOnAbort.isErased());
                // Even when opened with erased objects allowed, the clone gives null, so the abort
                // removed it rather than only erasing it.
                EXPECT_TRUE(cloneSeenOnAbort.openObject(OdDb::kForRead, true).isNull());
            }
            EXPECT_EQ(OdDbDictionary::cast(intoDict.openObject())->numEntries(), 0u);
            EXPECT_EQ(into->handseed(), seed);
            EXPECT_EQ(savedBytes(into), before);
        }
    }
}

// ---- deferred translation and undo ----------------------------------------------------------------

TEST_F(CloneTest, DeferredTranslationSpansSeveralCalls)
{
    const OdDbObjectId first = addEntry(L"A", 1);
    const OdDbObjectId second = addEntry(L"B", 2);
    openElement(first, OdDb::kForWrite)->setId(kSoftPointer, second);
    ReactorGuard guard(&reactor);
    // The last argument defers translation. Only beginDeepClone is logged, the operation stays
    // open, and first's clone still points at the original second.
    source->deepCloneObjects({first}, sourceTarget, *mapping, true);
    EXPECT_EQ(log, Strings{"beginDeepClone"});
    EXPECT_NE(mapping->operation(), nullptr);
    EXPECT_EQ(openElement(cloneOf(*mapping, first))->id(kSoftPointer), second);

    // A second call without deferral joins the open operation, clones second, and then translates
    // both. first's clone now points at second's clone.
    source->deepCloneObjects({second}, sourceTarget, *mapping);
    EXPECT_EQ(log, (Strings{"beginDeepClone", "beginDeepCloneXlation", "endDeepClone"}));
    EXPECT_EQ(openElement(cloneOf(*mapping, first))->id(kSoftPointer), cloneOf(*mapping, second));
    EXPECT_EQ(mapping->operation(), nullptr);
}

TEST_F(CloneTest, UndoRemovesTheClonesOfAnOperation)
{
    const OdDbObjectId entry = addEntry(L"E", 1);
    const std::vector<OdUInt8> before = savedBytes(source);
    // The undo record starts just before the clone, so undo reverts exactly that operation and the
    // saved bytes match those taken before it.
    source->startUndoRecord();
    source->deepCloneObjects({entry}, sourceTarget, *mapping);
    EXPECT_EQ(OdDbDictionary::cast(sourceTarget.openObject())->numEntries(), 1u);
    source->undo();
    EXPECT_TRUE(cloneOf(*mapping, entry).isErased());
    EXPECT_EQ(OdDbDictionary::cast(sourceTarget.openObject())->numEntries(), 0u);
    EXPECT_EQ(savedBytes(source), before);
}

TEST_F(CloneTest, WrongArgumentsChangeNothing)
{
    const OdDbObjectId entry = addEntry(L"E", 1);
    const OdDbObjectId foreign = addElement(other, 1);
    ReactorGuard guard(&reactor);
    // The calls use a null owner, an owner in another database, and an object from another
    // database. Each throws before any notification and before any pair is added.
    EXPECT_THROW(source->deepCloneObjects({entry}, OdDbObjectId(), *mapping), OdError);
    EXPECT_THROW(source->deepCloneObjects({entry}, otherTarget, *mapping), OdError);
    EXPECT_THROW(source->deepCloneObjects({foreign}, sourceTarget, *mapping), OdError);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(mapping->numPairs(), 0u);
    // Outside an operation the per-object clone answers null.
    EXPECT_TRUE(entry.openObject()->deepClone(*mapping, sourceTarget.openObject().get()).isNull());
}
} // namespace
