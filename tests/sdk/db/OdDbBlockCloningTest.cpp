// Cloning blocks: block records with their entities and owned objects, references with their
// attributes and blocks, anonymous names, duplicate block records, and wblock and insert with their
// notifications and the block -> reference index.
#include "BlockTestDrawing.h"
#include "CloneTestObjects.h"

#include "db/OdDbSymbolTableIterator.h"
#include "entities/OdDbAttribute.h"
#include "entities/OdDbLine.h"

#include "OdErrorMatchers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

using namespace blocktest;
using namespace clonetest;

namespace
{
using Strings = std::vector<std::string>;

// Part's base point; each copy of Part, and the model space of its wblock, must keep it.
const OdGePoint3d kPartOrigin(5.0, 5.0, 0.0);

/// A drawing with block "Bolt" (one line) and block "Part" (origin kPartOrigin): a line, an erased
/// line, a reference to Bolt with attribute "SIZE", another line. Part's extension dictionary holds
/// the Xrecord "LINK" (reference translation on) pointing at the reference (340) and at Bolt (330).
struct PartDrawing : Drawing
{
    // Members initialise in declaration order, so bolt exists before boltRef inserts it, and Part
    // lists firstLine, erasedLine, boltRef, lastLine in that order.
    OdDbObjectId bolt = addBlock(L"Bolt");
    OdDbObjectId boltLine = addLine(bolt, {0, 0, 0}, {0, 1, 0});
    OdDbObjectId part = addBlock(L"Part", kPartOrigin);
    OdDbObjectId firstLine = addLine(part, {5, 5, 0}, {8, 5, 0});
    OdDbObjectId erasedLine = addLine(part, {5, 5, 0}, {5, 9, 0});
    OdDbObjectId boltRef = insert(bolt, {6, 6, 0}, part);
    OdDbObjectId lastLine = addLine(part, {8, 5, 0}, {8, 9, 0});
    OdDbObjectId attribute;
    OdDbObjectId link;

    // Runs after the member initialisers. The erased line stays in Part and is listed only when
    // erased entries are not skipped; the Xrecord chain is 340 -> boltRef, then 330 -> bolt.
    PartDrawing()
    {
        open<OdDbEntity>(erasedLine, OdDb::kForWrite)->erase();
        OdDbAttributePtr size = OdDbAttribute::createObject();
        size->setTag(L"SIZE");
        size->setTextString(L"M8");
        attribute = open<OdDbBlockReference>(boltRef, OdDb::kForWrite)->appendAttribute(size);
        OdDbObjectPtr block = part.openObject(OdDb::kForWrite);
        block->createExtensionDictionary();
        OdResBufPtr chain = OdResBuf::newRb(340, boltRef);
        chain->setNext(OdResBuf::newRb(330, bolt));
        link = putEntry(block->extensionDictionary(), L"LINK", newXrecord(chain));
    }

    // Appends to the block opened for write and answers the appended entity's id.
    OdDbObjectId addLine(const OdDbObjectId& block, const OdGePoint3d& from, const OdGePoint3d& to)
    {
        OdDbLinePtr line = OdDbLine::createObject();
        line->setStartPoint(from);
        line->setEndPoint(to);
        return open<OdDbBlockTableRecord>(block, OdDb::kForWrite)->appendOdDbEntity(line);
    }
};

// skipErased goes both to newIterator and to each step, so the start and every step agree on
// whether erased entities are listed.
std::vector<OdDbObjectId> entitiesOf(const OdDbObjectId& block, bool skipErased = true)
{
    std::vector<OdDbObjectId> ids;
    OdDbObjectIteratorPtr it = open<OdDbBlockTableRecord>(block)->newIterator(true, skipErased);
    for (; !it->done(); it->step(true, skipErased))
        ids.push_back(it->objectId());
    return ids;
}

// Reads the block -> reference index. It uses EXPECT rather than ASSERT because this helper
// returns a value.
std::vector<OdDbObjectId> referencesOf(const OdDbObjectId& block)
{
    OdDbObjectIdArray ids;
    EXPECT_EQ(open<OdDbBlockTableRecord>(block)->getBlockReferenceIds(ids, true, true), eOk);
    return std::vector<OdDbObjectId>(ids.begin(), ids.end());
}

std::vector<OdDbObjectId> attributesOf(const OdDbObjectId& reference)
{
    std::vector<OdDbObjectId> ids;
    for (OdDbObjectIteratorPtr it = open<OdDbBlockReference>(reference)->attributeIterator(); !it->done(); it->step())
        ids.push_back(it->objectId());
    return ids;
}

OdDbObjectId blockOf(const OdDbObjectId& reference)
{
    return open<OdDbBlockReference>(reference)->blockTableRecord();
}

OdDbObjectId blockNamed(OdDbDatabase* db, const OdString& name)
{
    return open<OdDbBlockTable>(db->getBlockTableId())->getAt(name);
}

/// The items of the Xrecord "LINK" in the extension dictionary of block.
std::vector<OdResBufPtr> linkOf(const OdDbObjectId& block)
{
    // The extension dictionary is opened for read; if LINK is missing the result is empty, and the
    // callers' size checks then fail.
    OdDbXrecordPtr link = open<OdDbXrecord>(entryOf(block.openObject()->extensionDictionary(), L"LINK"));
    return link.isNull() ? std::vector<OdResBufPtr>() : itemsOf(link->rbChain());
}

/// The end points of the lines of a block in order, as block coordinates.
std::vector<OdGePoint3d> lineEnds(const OdDbObjectId& block)
{
    // Only lines add points, two each, in block order; the reference in Part is skipped. Comparing
    // two blocks this way checks their geometry and its order together.
    std::vector<OdGePoint3d> points;
    for (const OdDbObjectId& id : entitiesOf(block))
        if (OdDbLinePtr line = open<OdDbLine>(id))
        {
            points.push_back(line->startPoint());
            points.push_back(line->endPoint());
        }
    return points;
}

// ---- block records and references -----------------------------------------------------------------

TEST(BlockCloning, ARecordTakesItsEntitiesInOrderAndWhatItOwns)
{
    // The same checks run for a wblock clone into an empty database and for a deep clone into the
    // source's own block table.
    for (bool intoOther : {false, true})
    {
        SCOPED_TRACE(intoOther ? "wblock clone into another database" : "deep clone within the database");
        PartDrawing d;
        OdDbDatabasePtr other = OdDbDatabase::createObject();
        OdDbDatabase* destination = intoOther ? other.get() : d.db.get();
        OdDbIdMappingPtr mapping = OdDbIdMapping::createObject();
        Strings log;
        LoggingReactor reactor(log);
        // Within its database the copy must be renamed before the end.
        reactor.hooks["beginDeepCloneXlation"] = [&](OdDbIdMapping* idMap)
        {
            // Into the other database, "Part" is free there, so the copy keeps its name.
            if (!intoOther)
                open<OdDbBlockTableRecord>(cloneOf(*idMap, d.part), OdDb::kForWrite)->setName(L"Part copy");
        };
        {
            // The guard is scoped so the reactor is removed before the checks open objects.
            ReactorGuard guard(&reactor);
            if (intoOther)
                d.db->wblockCloneObjects({d.part}, other->getBlockTableId(), *mapping, OdDb::kDrcIgnore);
            else
                d.db->deepCloneObjects({d.part}, d.db->getBlockTableId(), *mapping);
        }

        const OdDbObjectId copy = cloneOf(*mapping, d.part);
        ASSERT_FALSE(copy.isNull());
        EXPECT_EQ(blockNamed(destination, intoOther ? L"Part" : L"Part copy"), copy);
        EXPECT_TRUE(open<OdDbBlockTableRecord>(copy)->origin().isEqualTo(kPartOrigin));
        // Every entity, the erased one included (erased there too), in the original's order.
        std::vector<OdDbObjectId> expected;
        // Erased entities are included and mapped one by one, so the copy must hold a clone of
        // each, in the same order.
        for (const OdDbObjectId& id : entitiesOf(d.part, false))
            expected.push_back(cloneOf(*mapping, id));
        EXPECT_EQ(entitiesOf(copy, false), expected);
        // Four entities in all, of which three are not erased.
        EXPECT_EQ(entitiesOf(copy).size(), 3u);
        EXPECT_TRUE(cloneOf(*mapping, d.erasedLine).isErased());
        for (const OdDbObjectId& id : expected)
        {
            EXPECT_EQ(id.database(), destination);
            EXPECT_EQ(open<OdDbEntity>(id, OdDb::kForRead, true)->ownerId(), copy);
        }
        // Only d.part was passed in, so its entities are cloned as owned objects and are not
        // primary.
        EXPECT_FALSE(pairOf(*mapping, d.firstLine).isPrimary());

        // The reference brings its attribute (owned, not primary) and, into another database, its block.
        const OdDbObjectId refCopy = cloneOf(*mapping, d.boltRef);
        const OdDbObjectId attributeCopy = cloneOf(*mapping, d.attribute);
        EXPECT_EQ(attributesOf(refCopy), std::vector<OdDbObjectId>{attributeCopy});
        EXPECT_NE(attributeCopy, d.attribute);
        EXPECT_FALSE(pairOf(*mapping, d.attribute).isPrimary());
        EXPECT_EQ(open<OdDbAttribute>(attributeCopy)->ownerId(), refCopy);
        EXPECT_EQ(open<OdDbAttribute>(attributeCopy)->tag(), OdString(L"SIZE"));
        // Within one database the copied reference still points at the original Bolt, which is not
        // cloned (its cloneOf is null); into another database Bolt comes along under its name.
        const OdDbObjectId boltThere = intoOther ? blockNamed(other, L"Bolt") : d.bolt;
        EXPECT_EQ(blockOf(refCopy), boltThere);
        EXPECT_EQ(cloneOf(*mapping, d.bolt), intoOther ? boltThere : OdDbObjectId());
        EXPECT_EQ(lineEnds(boltThere), lineEnds(d.bolt));

        // The record's extension dictionary with its Xrecord, ids translated.
        const std::vector<OdResBufPtr> link = linkOf(copy);
        ASSERT_EQ(link.size(), 2u);
        EXPECT_EQ(link[0]->getObjectId(nullptr), refCopy);
        EXPECT_EQ(link[1]->getObjectId(nullptr), boltThere);
        EXPECT_EQ(linkOf(d.part)[0]->getObjectId(nullptr), d.boltRef) << "the original is unchanged";

        // The index knows the copy of the reference at once.
        const std::vector<OdDbObjectId> boltRefs =
            intoOther ? std::vector<OdDbObjectId>{refCopy} : std::vector<OdDbObjectId>{d.boltRef, refCopy};
        // Within one database Bolt is now inserted twice, by the original and by the copy; in the
        // other database it is inserted only by the copy.
        EXPECT_EQ(referencesOf(boltThere), boltRefs);
    }
}

TEST(BlockCloning, APrimaryCloneIsAppendedToTheBlockOrReferenceItGoesInto)
{
    PartDrawing d;
    // A second reference to Bolt, used as an owner that an attribute can be cloned into.
    const OdDbObjectId otherRef = d.insert(d.bolt);
    struct Case
    {
        const char* title;
        OdDbObjectId original;
        OdDbObjectId owner;
        std::function<std::vector<OdDbObjectId>()> listed;
    };
    const Case cases[] = {
        {"a line into a block", d.firstLine, d.bolt, [&] { return entitiesOf(d.bolt); }},
        {"an attribute into a reference", d.attribute, otherRef, [&] { return attributesOf(otherRef); }},
    };
    for (const Case& one : cases)
    {
        SCOPED_TRACE(one.title);
        // Taken before the clone, so the copy has to land at the end of the list.
        std::vector<OdDbObjectId> expected = one.listed();
        OdDbIdMappingPtr mapping = OdDbIdMapping::createObject();
        d.db->deepCloneObjects({one.original}, one.owner, *mapping);
        const OdDbObjectId copy = cloneOf(*mapping, one.original);
        expected.push_back(copy);
        EXPECT_EQ(one.listed(), expected);
        EXPECT_EQ(copy.openObject()->ownerId(), one.owner);
    }
}

// ---- anonymous names ------------------------------------------------------------------------------

struct AnonymousCase
{
    const char* title;
    /// Runs clones in a drawing that has "*U1" (named block "Door" beside it) and answers the names
    /// the clones got, in order.
    std::function<Strings(Drawing&, const OdDbObjectId& anonymous, const OdDbObjectId& door)> run;
    Strings expected;
};

// Truncates each wide character to char, which is enough for the ASCII block names used here.
std::string narrow(const OdString& text)
{
    return std::string(text.c_str(), text.c_str() + text.getLength());
}

// "(none)" covers an id that does not open as a block record, such as a null clone id.
std::string nameOf(const OdDbObjectId& block)
{
    OdDbBlockTableRecordPtr record = open<OdDbBlockTableRecord>(block);
    return record.isNull() ? std::string("(none)") : narrow(record->getName());
}

/// Deep-clones block into its own block table; failIn names a notification that throws, rename a
/// name given to the copy in beginDeepCloneXlation. Answers the copy's name at the end, or
/// "failed as <name>" with the name it had when the failure came.
std::string deepCloneBlock(Drawing& d, const OdDbObjectId& block, const char* failIn = nullptr,
                           const wchar_t* rename = nullptr)
{
    // hooks capture these locals by reference; the guard is declared last, so it is destroyed
    // first and removes the reactor while they still exist.
    OdDbIdMappingPtr mapping = OdDbIdMapping::createObject();
    Strings log;
    LoggingReactor reactor(log);
    std::string seen;
    if (rename)
        reactor.hooks["beginDeepCloneXlation"] = [&](OdDbIdMapping* idMap)
        { open<OdDbBlockTableRecord>(cloneOf(*idMap, block), OdDb::kForWrite)->setName(rename); };
    if (failIn)
        reactor.hooks[failIn] = [&](OdDbIdMapping* idMap)
        {
            // Both hooks share the key beginDeepCloneXlation, so this hook replaces the rename
            // hook and must rename the copy itself before it throws.
            if (std::string(failIn) == "beginDeepCloneXlation" && rename)
                open<OdDbBlockTableRecord>(cloneOf(*idMap, block), OdDb::kForWrite)->setName(rename);
            // The name at the moment of failure, because after the abort the copy is erased.
            seen = nameOf(cloneOf(*idMap, block));
            throw OdError(eInvalidContext);
        };
    ReactorGuard guard(&reactor);
    // A failed clone must leave its copy erased.
    if (mctest::resultOf([&] { d.db->deepCloneObjects({block}, d.db->getBlockTableId(), *mapping); }) != eOk)
    {
        EXPECT_TRUE(cloneOf(*mapping, block).isErased());
        return "failed as " + seen;
    }
    return nameOf(cloneOf(*mapping, block));
}

// Each run starts with "*U1" taken. A copy of Door left under its name clashes with Door and fails
// without any hook, so seen stays empty and the result is "failed as ".
const AnonymousCase kAnonymousCases[] = {
    {"deep clones within the database",
     [](Drawing& d, const OdDbObjectId& anonymous, const OdDbObjectId&) {
         return Strings{deepCloneBlock(d, anonymous), deepCloneBlock(d, anonymous)};
     },
     {"*U2", "*U3"}},
    {"an aborted deep clone gives its number back",
     [](Drawing& d, const OdDbObjectId& anonymous, const OdDbObjectId&) {
         // Throwing in endDeepClone aborts a copy that was already named *U2; the next clone gets
         // *U2 again.
         return Strings{deepCloneBlock(d, anonymous, "endDeepClone"), deepCloneBlock(d, anonymous)};
     },
     {"failed as *U2", "*U2"}},
    {"a copy renamed \"*U\" during the clone, once aborted, then kept",
     [](Drawing& d, const OdDbObjectId&, const OdDbObjectId& door) {
         // Renaming a copy to "*U" numbers it *U2; after the abort that number is free, so the
         // kept copy gets *U2 as well.
         return Strings{deepCloneBlock(d, door, "beginDeepCloneXlation", L"*U"), deepCloneBlock(d, door, nullptr, L"*U")};
     },
     {"failed as *U2", "*U2"}},
    {"a named copy left under its name fails",
     [](Drawing& d, const OdDbObjectId&, const OdDbObjectId& door) { return Strings{deepCloneBlock(d, door)}; },
     {"failed as "}},
    {"write-block clones into a database with and without the name",
     [](Drawing& d, const OdDbObjectId& anonymous, const OdDbObjectId&) {
         Strings names;
         // With "*U1" already in the destination the copy becomes *U2; without it the copy keeps
         // *U1.
         for (bool hasName : {true, false})
         {
             Drawing into;
             if (hasName)
                 into.addBlock(L"*U");
             OdDbIdMappingPtr mapping = OdDbIdMapping::createObject();
             d.db->wblockCloneObjects({anonymous}, into.db->getBlockTableId(), *mapping, OdDb::kDrcIgnore);
             names.push_back(nameOf(cloneOf(*mapping, anonymous)));
         }
         return names;
     },
     {"*U2", "*U1"}},
    {"insert as \"*U\" into a database that has \"*U1\"",
     [](Drawing& d, const OdDbObjectId&, const OdDbObjectId&) {
         Drawing into;
         into.addBlock(L"*U");
         // The inserted block is named "*U" and becomes *U2. The source's *U1 comes along as *U3,
         // and Door keeps its name.
         const OdDbObjectId inserted = into.db->insert(L"*U", d.db);
         Strings names{nameOf(inserted)};
         for (OdDbSymbolTableIteratorPtr it = open<OdDbBlockTable>(into.db->getBlockTableId())->newIterator(); !it->done();
              it->step())
             names.push_back(nameOf(it->getRecordId()));
         return names;
     },
     {"*U2", "*Model_Space", "*Paper_Space", "*U1", "*U2", "*U3", "Door"}},
};

// Each case gets a fresh drawing: "*U1" holds a text and Door is empty.
TEST(BlockCloning, AnonymousBlocksGetFreshNames)
{
    for (const AnonymousCase& one : kAnonymousCases)
    {
        SCOPED_TRACE(one.title);
        Drawing d;
        const OdDbObjectId anonymous = d.addBlock(L"*U");
        // Asking for "*U" gives the first free anonymous number.
        ASSERT_EQ(d.nameOf(anonymous), OdString(L"*U1"));
        const OdDbObjectId door = d.addBlock(L"Door");
        d.addText(anonymous, OdGePoint3d::kOrigin);
        EXPECT_EQ(one.run(d, anonymous, door), one.expected);
    }
}

// ---- duplicate records ----------------------------------------------------------------------------

TEST(BlockCloning, DuplicateBlockRecordPolicies)
{
    struct Case
    {
        OdDb::DuplicateRecordCloning policy;
        bool cloned;                // the pair of the source's block says cloned
        const wchar_t* blockName;   // where the cloned reference points
        bool existingTakesContents; // the destination's block now holds the source's line
    };
    const Case cases[] = {
        {OdDb::kDrcIgnore, false, L"door", false},
        {OdDb::kDrcReplace, true, L"door", true},
        {OdDb::kDrcMangleName, true, L"$0$Door", false},
    };
    // Pins the enum value, so a policy passed to wblockCloneObjects as a plain number keeps its
    // meaning.
    static_assert(OdDb::kDrcReplace == 2, "the value callers pass");
    for (const Case& one : cases)
    {
        SCOPED_TRACE(one.policy);
        PartDrawing from;
        const OdDbObjectId door = from.addBlock(L"Door");
        const OdDbObjectId doorLine = from.addLine(door, {0, 0, 0}, {2, 0, 0});
        const OdDbObjectId sourceRef = from.insert(door);
        Drawing into;
        // The name differs from the source's "Door" only in case. Ignore and Replace both resolve
        // to this record, while MangleName makes "$0$Door".
        const OdDbObjectId existing = into.addBlock(L"door");
        const OdDbObjectId existingText = into.addText(existing, OdGePoint3d::kOrigin);
        const OdDbObjectId existingRef = into.insert(existing);

        OdDbIdMappingPtr mapping = OdDbIdMapping::createObject();
        // Cloning the reference brings its block along as a dependency, resolved under the policy.
        from.db->wblockCloneObjects({sourceRef}, into.modelSpace(), *mapping, one.policy);

        const OdDbObjectId refCopy = cloneOf(*mapping, sourceRef);
        const OdDbObjectId target = blockOf(refCopy);
        EXPECT_EQ(target, blockNamed(into.db, one.blockName));
        // Under Ignore the pair maps Door to the existing block but is not cloned, and Door's line
        // is not copied.
        EXPECT_EQ(pairOf(*mapping, door).isCloned(), one.cloned);
        EXPECT_EQ(pairOf(*mapping, door).value(), target);
        EXPECT_EQ(target == existing, one.policy != OdDb::kDrcMangleName);
        // Ignore leaves the existing block as it was; replace gives it the source's entities in
        // place (what inserted it sees them); a mangled name makes a block of its own.
        const std::vector<OdDbObjectId> existingEntities =
            one.existingTakesContents ? std::vector<OdDbObjectId>{cloneOf(*mapping, doorLine)}
                                      : std::vector<OdDbObjectId>{existingText};
        EXPECT_EQ(entitiesOf(existing), existingEntities);
        // Replace erases the existing block's text and puts the cloned line in its place.
        EXPECT_EQ(existingText.isErased(), one.existingTakesContents);
        EXPECT_EQ(cloneOf(*mapping, doorLine).isNull(), one.policy == OdDb::kDrcIgnore);
        EXPECT_EQ(open<OdDbBlockTableRecord>(existing)->getName(), OdString(L"door"));
        EXPECT_EQ(lineEnds(target), one.policy == OdDb::kDrcIgnore ? std::vector<OdGePoint3d>() : lineEnds(door));
        // When the existing block is reused, the index gains the copied reference beside the
        // destination's own one.
        const std::vector<OdDbObjectId> targetRefs = target == existing
                                                         ? std::vector<OdDbObjectId>{existingRef, refCopy}
                                                         : std::vector<OdDbObjectId>{refCopy};
        EXPECT_EQ(referencesOf(target), targetRefs);
    }
}

// ---- wblock and insert ----------------------------------------------------------------------------

TEST(BlockCloning, WblockAndInsertRoundTripABlock)
{
    for (bool intoSource : {true, false})
    {
        SCOPED_TRACE(intoSource ? "inserted back into the source drawing" : "inserted into a new drawing");
        PartDrawing d;
        // wblock of a block record makes a new drawing whose model space holds that block's
        // contents.
        OdDbDatabasePtr written = d.db->wblock(d.part);
        ASSERT_FALSE(written.isNull());

        // The block's entities are the new drawing's model space, whose origin is the block's.
        const OdDbObjectId space = written->getModelSpaceId();
        EXPECT_TRUE(open<OdDbBlockTableRecord>(space)->origin().isEqualTo(kPartOrigin));
        EXPECT_EQ(lineEnds(space), lineEnds(d.part));
        const std::vector<OdDbObjectId> writtenEntities = entitiesOf(space);
        // The erased line is skipped by the listing, so index 1 is the reference to Bolt.
        ASSERT_EQ(writtenEntities.size(), 3u);
        const OdDbObjectId writtenBolt = blockNamed(written, L"Bolt");
        EXPECT_EQ(blockOf(writtenEntities[1]), writtenBolt);
        EXPECT_EQ(referencesOf(writtenBolt), std::vector<OdDbObjectId>{writtenEntities[1]});
        // Part became the model space itself, so no record of that name exists.
        EXPECT_TRUE(blockNamed(written, L"Part").isNull());
        std::vector<OdResBufPtr> link = linkOf(space);
        ASSERT_EQ(link.size(), 2u);
        EXPECT_EQ(link[0]->getObjectId(nullptr), writtenEntities[1]);
        EXPECT_EQ(link[1]->getObjectId(nullptr), writtenBolt);

        // Through the file and back in as a block.
        OdDbDatabasePtr loaded = reloaded(written);
        ASSERT_FALSE(loaded.isNull());
        Drawing fresh;
        OdDbDatabase* destination = intoSource ? d.db.get() : fresh.db.get();
        // Taken before the insert; every inserted entity must get a handle at or above it.
        const OdDbHandle seed = destination->handseed();
        const OdDbObjectId inserted = destination->insert(L"Part again", loaded);
        ASSERT_FALSE(inserted.isNull());
        EXPECT_EQ(inserted.database(), destination);
        EXPECT_EQ(blockNamed(destination, L"Part again"), inserted);
        EXPECT_TRUE(open<OdDbBlockTableRecord>(inserted)->origin().isEqualTo(kPartOrigin));
        EXPECT_EQ(lineEnds(inserted), lineEnds(d.part));
        const std::vector<OdDbObjectId> insertedEntities = entitiesOf(inserted);
        ASSERT_EQ(insertedEntities.size(), 3u);
        for (const OdDbObjectId& id : insertedEntities)
            EXPECT_GE(id.getHandle().value(), seed.value()) << "fresh handles";

        // The nested reference with its attribute; a Bolt the destination has is used as it is.
        const OdDbObjectId nested = insertedEntities[1];
        const OdDbObjectId bolt = blockNamed(destination, L"Bolt");
        // Into the source drawing the existing Bolt is reused; into a fresh one Bolt is cloned.
        EXPECT_EQ(bolt == d.bolt, intoSource);
        EXPECT_EQ(blockOf(nested), bolt);
        EXPECT_EQ(lineEnds(bolt), lineEnds(d.bolt));
        const std::vector<OdDbObjectId> attributes = attributesOf(nested);
        ASSERT_EQ(attributes.size(), 1u);
        EXPECT_EQ(open<OdDbAttribute>(attributes[0])->textString(), OdString(L"M8"));
        const std::vector<OdDbObjectId> boltRefs =
            intoSource ? std::vector<OdDbObjectId>{d.boltRef, nested} : std::vector<OdDbObjectId>{nested};
        EXPECT_EQ(referencesOf(bolt), boltRefs);
        link = linkOf(inserted);
        ASSERT_EQ(link.size(), 2u);
        EXPECT_EQ(link[0]->getObjectId(nullptr), nested);
        EXPECT_EQ(link[1]->getObjectId(nullptr), bolt);
        EXPECT_FALSE(loaded->getModelSpaceId().isErased()) << "the source stays as it was";
        EXPECT_EQ(entitiesOf(loaded->getModelSpaceId()).size(), 3u);

        // Undo takes the whole insert back, the index included.
        if (intoSource)
        {
            // The undo record must start before the insert for undo to take it back. d has no
            // anonymous block yet, so "*U" becomes *U1, and its nested reference is Bolt's third.
            d.db->startUndoRecord();
            const OdDbObjectId again = d.db->insert(L"*U", loaded);
            EXPECT_EQ(d.nameOf(again), OdString(L"*U1"));
            EXPECT_EQ(referencesOf(d.bolt).size(), 3u);
            d.db->undo();
            EXPECT_TRUE(again.isErased());
            const std::vector<OdDbObjectId> expected{d.boltRef, nested};
            EXPECT_EQ(referencesOf(d.bolt), expected);
        }
    }
}

TEST(BlockCloning, WblockOfEntitiesTakesThemIntoModelSpace)
{
    PartDrawing d;
    // A reference to Part placed in model space, so wblock must carry Part and Bolt along as
    // dependencies.
    const OdDbObjectId outer = d.insert(d.part, {20, 0, 0});
    // The erased line is passed as well, yet only two entities are listed: firstLine, which ends
    // at (8,5,0), and the reference.
    OdDbDatabasePtr written = d.db->wblock({d.firstLine, outer, d.erasedLine}, OdGePoint3d(1, 2, 3));
    const OdDbObjectId space = written->getModelSpaceId();
    EXPECT_TRUE(open<OdDbBlockTableRecord>(space)->origin().isEqualTo(OdGePoint3d(1, 2, 3)));
    const std::vector<OdDbObjectId> entities = entitiesOf(space);
    ASSERT_EQ(entities.size(), 2u);
    EXPECT_EQ(open<OdDbLine>(entities[0])->endPoint(), OdGePoint3d(8, 5, 0));
    const OdDbObjectId part = blockOf(entities[1]);
    EXPECT_EQ(part, blockNamed(written, L"Part"));
    EXPECT_EQ(lineEnds(part), lineEnds(d.part));
    EXPECT_EQ(blockOf(entitiesOf(part)[1]), blockNamed(written, L"Bolt"));

    // The entity-list form rejects a block record; the block form rejects a line and also rejects
    // another database's model space.
    EXPECT_THROW(d.db->wblock({d.part}, OdGePoint3d::kOrigin), OdError_NotThatKindOfClass);
    EXPECT_THROW(d.db->wblock(d.firstLine), OdError_NotThatKindOfClass);
    EXPECT_THROW(d.db->wblock(written->getModelSpaceId()), OdError);
}

TEST(BlockCloning, WblockAndInsertNotifyAroundTheClone)
{
    enum Operation
    {
        kWblock,
        kInsert
    };
    struct Case
    {
        Operation operation;
        const char* failIn; // the notification whose reactor throws, or null
        Strings expected;
    };
    const Case cases[] = {
        {kWblock, nullptr, {"beginWblock", "beginDeepClone", "beginDeepCloneXlation", "endDeepClone", "endWblock"}},
        {kWblock, "beginDeepCloneXlation",
         {"beginWblock", "beginDeepClone", "beginDeepCloneXlation", "abortDeepClone", "abortWblock"}},
        {kInsert, nullptr, {"beginInsert", "beginDeepClone", "beginDeepCloneXlation", "endDeepClone", "endInsert"}},
        {kInsert, "beginDeepCloneXlation",
         {"beginInsert", "beginDeepClone", "beginDeepCloneXlation", "abortDeepClone", "abortInsert"}},
        {kInsert, "endInsert",
         {"beginInsert", "beginDeepClone", "beginDeepCloneXlation", "endDeepClone", "endInsert", "abortInsert"}},
        {kInsert, "beginInsert", {"beginInsert", "abortInsert"}},
    };
    for (const Case& one : cases)
    {
        SCOPED_TRACE(std::string(one.operation == kWblock ? "wblock" : "insert") + ", failing in " +
                     (one.failIn ? one.failIn : "nothing"));
        PartDrawing d;
        // Part written out as its own drawing, used as the source for insert.
        OdDbDatabasePtr source = d.db->wblock(d.part);
        Drawing into;
        // The destination already has Bolt, so the insert has to resolve Part's nested reference
        // against it.
        into.addBlock(L"Bolt");
        const std::vector<OdUInt8> before = dbtest::savedBytes(into.db);
        Strings log;
        LoggingReactor reactor(log);
        // hear logs a notification before running its hook, so the one that throws still shows in
        // the log.
        if (one.failIn)
            reactor.hooks[one.failIn] = [](OdDbIdMapping*) { throw OdError(eInvalidContext); };
        // Reactors tell the operations apart by the mapping's context.
        std::optional<OdDb::DeepCloneType> context;
        // If the operation fails before any clone starts, as when beginInsert throws, this never
        // runs and context stays empty.
        reactor.hooks["beginDeepClone"] = [&](OdDbIdMapping* idMap) { context = idMap->deepCloneContext(); };
        ReactorGuard guard(&reactor);
        const auto run = [&]
        {
            if (one.operation == kWblock)
                d.db->wblock(d.part);
            else
                into.db->insert(L"Part", source);
        };
        // Throwing in endInsert still fails the call: the log then ends endDeepClone, endInsert,
        // abortInsert.
        EXPECT_OD_ERROR(run(), one.failIn ? eInvalidContext : eOk);
        if (one.failIn)
        {
            // Equal saved bytes show that the failed insert was rolled back completely.
            EXPECT_EQ(dbtest::savedBytes(into.db), before) << "a failed insert leaves nothing";
            EXPECT_TRUE(into.blockNamed(L"Part").isNull());
        }
        EXPECT_EQ(log, one.expected);
        const OdDb::DeepCloneType expectedContext = one.operation == kWblock ? OdDb::kDcWblock : OdDb::kDcInsert;
        const bool cloned = std::find(log.begin(), log.end(), "beginDeepClone") != log.end();
        EXPECT_EQ(context.has_value(), cloned);
        // When no clone started the value_or makes this check pass; the has_value check above
        // covers that case.
        EXPECT_EQ(context.value_or(expectedContext), expectedContext);
    }
}

TEST(BlockCloning, InsertRefusesWrongArgumentsBeforeItStarts)
{
    PartDrawing d;
    OdDbDatabasePtr source = d.db->wblock(d.part);
    Strings log;
    LoggingReactor reactor(log);
    ReactorGuard guard(&reactor);
    // Each call is refused before any notification, which is why the log must stay empty at the
    // end.
    EXPECT_THROW(d.db->insert(L"Part", source), OdError) << "a name the database has";
    // "bolt" matches the source's Bolt regardless of case, even though the new database has no
    // "Part".
    EXPECT_THROW(OdDbDatabase::createObject()->insert(L"bolt", source), OdError) << "a block of the source";
    EXPECT_THROW(d.db->insert(L"", source), OdError);
    EXPECT_THROW(d.db->insert(L"X", nullptr), OdError);
    EXPECT_THROW(d.db->insert(L"X", d.db), OdError);
    EXPECT_TRUE(log.empty());
}
} // namespace
