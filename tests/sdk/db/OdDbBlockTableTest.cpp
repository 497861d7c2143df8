// The block table and its records: standard blocks, lookup by name (erased records hidden),
// anonymous names unique in the database through renames, erasure, aborts, undo and files,
// entity order and ownership, attribute definitions held, erasure following the block.
#include "BlockTestDrawing.h"

#include "entities/OdDbAttribute.h"
#include "entities/OdDbAttributeDefinition.h"

#include "OdErrorMatchers.h"

#include <gtest/gtest.h>

#include <functional>

using namespace blocktest;

namespace
{
/// One step of an anonymous-name scenario.
struct NameStep
{
    // Steps from kStartTransaction to kSaveAndLoad take no name; they call the database function
    // of the same name, and kSaveAndLoad replaces drawing.db with a reloaded copy.
    enum Kind
    {
        kAdd,         ///< add a new record named `name`; expect `expected`
        kRename,      ///< add a record "Door", then rename it (resident) to `name`; expect `expected`
        kAddResident, ///< add a record named `name` to the database, then to the table, as cloning does
        kEraseLast,   ///< erase the record made last
        kStartTransaction,
        kAbortTransaction,
        kEndTransaction,
        kStartUndoRecord,
        kUndo,
        kSaveAndLoad,
    };
    Kind kind;
    // Left empty for steps that use neither name nor expected.
    const wchar_t* name = L"";
    const wchar_t* expected = L"";
};

struct NameCase
{
    const char* title;
    // Steps run in order on one fresh drawing and share the record made last.
    std::vector<NameStep> steps;
};

using S = NameStep;

// Numbers are counted per prefix with case ignored: after "*U5" is given explicitly, "*U" gets 6
// and "*u" gets 7 with its own case kept. Numbers used by erased records, or read from a file
// ("*U9", then "*U10"), are never given again. Only an abort or an undo hands numbers back, so
// "*U2" is given a second time. A name with digits already ("*Model2") is kept, and "*Model" then
// continues at 3.
const NameCase kNameCases[] = {
    {"fresh names count up per prefix",
     {{S::kAdd, L"*U", L"*U1"},
      {S::kAdd, L"*U", L"*U2"},
      {S::kAdd, L"*D", L"*D1"},
      {S::kAdd, L"*U", L"*U3"}}},
    {"names given explicitly are skipped",
     {{S::kAdd, L"*U5", L"*U5"}, {S::kAdd, L"*U", L"*U6"}, {S::kAdd, L"*u", L"*u7"}}},
    {"erased names are not given again",
     {{S::kAdd, L"*U", L"*U1"}, {S::kEraseLast}, {S::kAdd, L"*U", L"*U2"}}},
    {"renaming a resident record, as a clone notification does",
     {{S::kRename, L"*U", L"*U1"}, {S::kRename, L"*U", L"*U2"}, {S::kAdd, L"*U", L"*U3"}}},
    {"an aborted transaction gives its numbers back",
     {{S::kAdd, L"*U", L"*U1"},
      {S::kStartTransaction},
      {S::kAdd, L"*U", L"*U2"},
      {S::kRename, L"*U", L"*U3"},
      {S::kAbortTransaction},
      {S::kAdd, L"*U", L"*U2"},
      {S::kRename, L"*U", L"*U3"}}},
    {"a committed transaction keeps them",
     {{S::kStartTransaction}, {S::kAdd, L"*U", L"*U1"}, {S::kEndTransaction}, {S::kAdd, L"*U", L"*U2"}}},
    {"an inner abort inside a committed transaction",
     {{S::kStartTransaction},
      {S::kAdd, L"*U", L"*U1"},
      {S::kStartTransaction},
      {S::kAdd, L"*U", L"*U2"},
      {S::kAbortTransaction},
      {S::kEndTransaction},
      {S::kAdd, L"*U", L"*U2"}}},
    {"undo gives numbers back",
     {{S::kAdd, L"*U", L"*U1"},
      {S::kStartUndoRecord},
      {S::kAdd, L"*U", L"*U2"},
      {S::kUndo},
      {S::kAdd, L"*U", L"*U2"}}},
    {"names read from a file are not given again",
     {{S::kAdd, L"*U", L"*U1"}, {S::kAdd, L"*U9", L"*U9"}, {S::kSaveAndLoad}, {S::kAdd, L"*U", L"*U10"}}},
    {"records already in the database get fresh names when the table takes them",
     {{S::kAddResident, L"*U", L"*U1"}, {S::kAdd, L"*U", L"*U2"}, {S::kAddResident, L"*U", L"*U3"}}},
    {"only letters after the star make a prefix",
     {{S::kAdd, L"*Model2", L"*Model2"}, {S::kAdd, L"*Model", L"*Model3"}, {S::kAdd, L"Plain", L"Plain"}}},
};

// last is passed by reference so that kEraseLast can erase the record made by an earlier step.
void runStep(Drawing& drawing, const NameStep& step, OdDbObjectId& last)
{
    OdDbDatabase* db = drawing.db;
    switch (step.kind)
    {
    case S::kAdd:
        last = drawing.addBlock(step.name);
        EXPECT_EQ(drawing.nameOf(last), step.expected);
        break;
    case S::kRename:
    {
        // The record is renamed after it is already in the table, so the table must find it under
        // its new number; the last check confirms this.
        last = drawing.addBlock(L"Door");
        open<OdDbBlockTableRecord>(last, OdDb::kForWrite)->setName(step.name);
        EXPECT_EQ(drawing.nameOf(last), step.expected);
        EXPECT_EQ(drawing.blockNamed(step.expected), last) << "the table finds the record under its new name";
        break;
    }
    case S::kAddResident:
    {
        OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::createObject();
        record->setName(step.name);
        // The record is in the database, owned by the block table, before the table itself takes
        // it; the table's add must return the same id and still turn "*U" into a numbered name.
        last = db->addOdDbObject(record, db->getBlockTableId());
        EXPECT_EQ(open<OdDbBlockTable>(db->getBlockTableId(), OdDb::kForWrite)->add(record), last);
        EXPECT_EQ(record->getName(), step.expected);
        break;
    }
    case S::kEraseLast:
        // Expects an earlier step to have set last; nothing here checks that.
        open<OdDbBlockTableRecord>(last, OdDb::kForWrite)->erase();
        break;
    case S::kStartTransaction:
        db->startTransaction();
        break;
    case S::kAbortTransaction:
        db->abortTransaction();
        break;
    case S::kEndTransaction:
        db->endTransaction();
        break;
    case S::kStartUndoRecord:
        db->startUndoRecord();
        break;
    case S::kUndo:
        db->undo();
        break;
    case S::kSaveAndLoad:
        drawing.db = reloaded(db);
        // The fatal assertion ends only runStep; the loop in the test goes on with the next step.
        ASSERT_FALSE(drawing.db.isNull());
        break;
    }
}
} // namespace

TEST(BlockTable, ANewDatabaseHasModelAndPaperSpace)
{
    Drawing drawing;
    const OdDbObjectId tableId = drawing.db->getBlockTableId();
    ASSERT_FALSE(open<OdDbBlockTable>(tableId).isNull());
    const OdDbObjectId model = drawing.db->getModelSpaceId();
    const OdDbObjectId paper = drawing.db->getPaperSpaceId();
    EXPECT_EQ(drawing.nameOf(model), L"*Model_Space");
    EXPECT_EQ(drawing.nameOf(paper), L"*Paper_Space");
    // The lookup finds "*Model_Space" under an all-capitals name.
    EXPECT_EQ(drawing.blockNamed(L"*MODEL_SPACE"), model) << "names are found with case ignored";
    OdDbBlockTableRecordPtr modelBlock = open<OdDbBlockTableRecord>(model);
    EXPECT_TRUE(modelBlock->isLayout());
    EXPECT_FALSE(modelBlock->isAnonymous());
    EXPECT_EQ(modelBlock->ownerId(), tableId);
    // Only read opens have happened, so the new database must still read as unmodified.
    EXPECT_FALSE(drawing.db->isModified());

    OdDbDatabasePtr loaded = reloaded(drawing.db);
    ASSERT_FALSE(loaded.isNull());
    // The table and both space records keep their handles through a save and load.
    EXPECT_EQ(loaded->getBlockTableId().getHandle(), tableId.getHandle());
    EXPECT_EQ(loaded->getModelSpaceId().getHandle(), model.getHandle());
    EXPECT_EQ(loaded->getPaperSpaceId().getHandle(), paper.getHandle());
}

TEST(BlockTable, AnonymousNamesAreUniqueInTheDatabase)
{
    for (const NameCase& nameCase : kNameCases)
    {
        SCOPED_TRACE(nameCase.title);
        Drawing drawing;
        OdDbObjectId last;
        for (const NameStep& step : nameCase.steps)
            runStep(drawing, step, last);
    }
}

TEST(BlockTable, NamesClassifyAsAnonymousPrefixesOrNames)
{
    struct Case
    {
        const wchar_t* name;
        bool prefix;
        bool anonymous;
    };
    // A prefix is a star followed by letters only; an anonymous name is a star, one or more
    // letters, then digits. So "*U12" and "*Dx3" are names, "*" has no letters, "U1" has no star,
    // "*Model_Space" contains an underscore, "*U1a" ends in a letter, "*12" has no letters, and
    // the underscore rules out "*Paper_Space0".
    const Case cases[] = {{L"*U", true, false},    {L"*U12", false, true}, {L"*Dx3", false, true},
                          {L"*", false, false},    {L"U1", false, false},  {L"*Model_Space", false, false},
                          {L"*U1a", false, false}, {L"*12", false, false}, {L"*Paper_Space0", false, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(OdString(c.name).toUtf8());
        EXPECT_EQ(OdDbBlockTableRecord::isAnonymousPrefix(c.name), c.prefix);
        EXPECT_EQ(OdDbBlockTableRecord::isAnonymousName(c.name), c.anonymous);
    }
}

TEST(BlockTable, ErasedRecordsAreFoundOnlyWhenAskedFor)
{
    Drawing drawing;
    const OdDbObjectId door = drawing.addBlock(L"Door");
    open<OdDbBlockTableRecord>(door, OdDb::kForWrite)->erase();
    OdDbBlockTablePtr table = open<OdDbBlockTable>(drawing.db->getBlockTableId());
    // By default lookups skip erased records.
    EXPECT_TRUE(table->getAt(L"Door").isNull());
    EXPECT_FALSE(table->has(L"Door"));
    // Asking for erased records finds it, and the lower-case name shows that case is ignored here
    // too.
    EXPECT_EQ(table->getAt(L"door", true), door);
    // The read pointer to the table is dropped before the table is changed again.
    table.release();

    const OdDbObjectId second = drawing.addBlock(L"Door");
    EXPECT_NE(second, door) << "the name of an erased record is free";
    EXPECT_EQ(drawing.blockNamed(L"Door"), second);
}

TEST(BlockTable, RecordsKeepTheirEntitiesInOrder)
{
    Drawing drawing;
    const OdDbObjectId block = drawing.addBlock(L"B", OdGePoint3d(1, 2, 3));
    const OdDbObjectId a = drawing.addText(block, OdGePoint3d(0, 0, 0), L"a");
    const OdDbObjectId b = drawing.addText(block, OdGePoint3d(1, 0, 0), L"b");
    const OdDbObjectId c = drawing.addText(block, OdGePoint3d(2, 0, 0), L"c");
    EXPECT_EQ(open<OdDbBlockTableRecord>(block)->origin(), OdGePoint3d(1, 2, 3));
    EXPECT_EQ(open<OdDbText>(b)->ownerId(), block);
    EXPECT_EQ(open<OdDbText>(b)->blockId(), block);
    // The default listing skips erased entities; passing false lists them too.
    EXPECT_EQ(drawing.entities(block), (std::vector<OdDbObjectId>{a, b, c}));

    open<OdDbText>(b, OdDb::kForWrite)->erase();
    EXPECT_EQ(drawing.entities(block), (std::vector<OdDbObjectId>{a, c}));
    EXPECT_EQ(drawing.entities(block, false), (std::vector<OdDbObjectId>{a, b, c}));

    // false starts the iterator at the end; stepping with false walks backwards and skips the
    // erased b.
    OdDbObjectIteratorPtr it = open<OdDbBlockTableRecord>(block)->newIterator(false);
    EXPECT_EQ(it->objectId(), c) << "an iterator started at the end walks backwards";
    it->step(false);
    EXPECT_EQ(it->objectId(), a);
    it->step(false);
    EXPECT_TRUE(it->done());
    // seek moves the iterator back to c after it has run past the start.
    EXPECT_TRUE(it->seek(c));
    EXPECT_EQ(it->entity()->objectId(), c);

    OdDbDatabasePtr loaded = reloaded(drawing.db);
    ASSERT_FALSE(loaded.isNull());
    std::vector<OdUInt64> handles;
    // true starts at the beginning and false includes erased entities, yet the loaded block still
    // yields only a and c.
    OdDbObjectIteratorPtr loadedIt =
        open<OdDbBlockTableRecord>(loaded->getOdDbObjectId(block.getHandle()))->newIterator(true, false);
    for (; !loadedIt->done(); loadedIt->step(true, false))
        handles.push_back(loadedIt->objectId().getHandle().value());
    // Raw handle values are compared because the ids belong to the other database.
    EXPECT_EQ(handles, (std::vector<OdUInt64>{a.getHandle().value(), c.getHandle().value()}))
        << "a file holds no erased entities";
}

TEST(BlockTable, AppendingChecksTheEntityAndTheRecord)
{
    Drawing drawing;
    const OdDbObjectId block = drawing.addBlock(L"B");
    // The record stays open for write through all cases until downgradeOpen below.
    OdDbBlockTableRecordPtr record = open<OdDbBlockTableRecord>(block, OdDb::kForWrite);
    Drawing other;
    // Text owned by a second database, to trigger the foreign-entity case.
    const OdDbObjectId foreign = other.addText(other.modelSpace(), OdGePoint3d::kOrigin);
    // This text already belongs to model space, so appending it to B must be refused.
    const OdDbObjectId inModel = drawing.addText(drawing.modelSpace(), OdGePoint3d::kOrigin);

    struct Case
    {
        const char* title;
        OdResult code;
        std::function<void()> call;
    };
    const Case cases[] = {
        {"null entity", eNullObjectPointer, [&] { record->appendOdDbEntity(nullptr); }},
        {"entity of another database", eInvalidInput,
         [&] { record->appendOdDbEntity(open<OdDbText>(foreign, OdDb::kForWrite)); }},
        {"entity of another block", eInvalidInput,
         [&] { record->appendOdDbEntity(open<OdDbText>(inModel, OdDb::kForWrite)); }},
        {"record not in a database", eNullObjectId,
         [&] { OdDbBlockTableRecord::createObject()->appendOdDbEntity(OdDbText::createObject()); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.title);
        EXPECT_OD_ERROR(c.call(), c.code);
    }
    // After downgrading, the record is open only for read, so appending must throw.
    record->downgradeOpen();
    EXPECT_THROW(record->appendOdDbEntity(OdDbText::createObject()), OdError) << "needs write access";
}

TEST(BlockTable, ABlockHasAttributeDefinitionsWhenItHoldsOneThatIsNotErased)
{
    // What a block holds, in order: 't' a text, 'd' an attribute definition, 'x' an erased one,
    // 'a' an attribute (the value on a reference, not a definition).
    struct Case
    {
        const char* holds;
        bool expected;
    };
    // "xd" is true because its second definition is not erased; "a" is false because an attribute
    // is not a definition.
    const Case cases[] = {
        {"", false},   {"t", false},  {"d", true},  {"x", false},
        {"ttd", true}, {"xt", false}, {"a", false}, {"xd", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.holds);
        Drawing drawing;
        const OdDbObjectId block = drawing.addBlock(L"B");
        for (const char* kind = c.holds; *kind; ++kind)
        {
            if (*kind == 't')
            {
                drawing.addText(block, OdGePoint3d::kOrigin);
                continue;
            }
            OdDbEntityPtr entity;
            if (*kind == 'a')
                entity = OdDbAttribute::createObject();
            else
                entity = OdDbAttributeDefinition::createObject();
            const OdDbObjectId id =
                open<OdDbBlockTableRecord>(block, OdDb::kForWrite)->appendOdDbEntity(entity);
            // The local pointer is released before the entity is opened again by id for erasing.
            entity.release();
            if (*kind == 'x')
            {
                // A fatal assertion inside the loop ends the whole test, not just this case.
                ASSERT_EQ(open<OdDbEntity>(id, OdDb::kForWrite)->erase(), eOk);
            }
        }
        EXPECT_EQ(open<OdDbBlockTableRecord>(block)->hasAttributeDefinitions(), c.expected);
    }
}

TEST(BlockTable, ErasingABlockErasesItsEntitiesAndUnerasingBringsThemBack)
{
    Drawing drawing;
    const OdDbObjectId block = drawing.addBlock(L"B");
    const OdDbObjectId text = drawing.addText(block, OdGePoint3d::kOrigin);
    ASSERT_EQ(open<OdDbBlockTableRecord>(block, OdDb::kForWrite)->erase(), eOk);
    EXPECT_TRUE(text.isErased());
    // The third argument opens the erased record so it can be unerased; its text comes back with
    // it.
    ASSERT_EQ(open<OdDbBlockTableRecord>(block, OdDb::kForWrite, true)->erase(false), eOk);
    EXPECT_FALSE(text.isErased());
    // Erasing model space is refused with eNotApplicable.
    EXPECT_EQ(open<OdDbBlockTableRecord>(drawing.modelSpace(), OdDb::kForWrite)->erase(), eNotApplicable)
        << "model space stays";
}

TEST(BlockTable, ACopyOfABlockHoldsNoEntitiesOfTheOriginal)
{
    Drawing drawing;
    const OdDbObjectId block = drawing.addBlock(L"B", OdGePoint3d(1, 0, 0));
    const OdDbObjectId text = drawing.addText(block, OdGePoint3d::kOrigin);
    // The clone keeps name and origin, but the iterator check shows it owns no entities.
    OdDbBlockTableRecordPtr copy = OdDbBlockTableRecord::cast(open<OdDbBlockTableRecord>(block)->clone());
    ASSERT_FALSE(copy.isNull());
    EXPECT_EQ(copy->getName(), L"B");
    EXPECT_EQ(copy->origin(), OdGePoint3d(1, 0, 0));
    EXPECT_TRUE(copy->newIterator()->done());

    // Copying into a block keeps the block's own entities.
    open<OdDbBlockTableRecord>(block, OdDb::kForWrite)->copyFrom(OdDbBlockTableRecord::createObject());
    // copyFrom from an empty record leaves the block's own text where it was.
    EXPECT_EQ(drawing.entities(block), (std::vector<OdDbObjectId>{text}));
}
