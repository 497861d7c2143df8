// The reference and block-definition interfaces: the properties a reference lists with their
// allowed values, reading and writing them, the reset to the block's defaults, the turn into a
// plain block, the block instances of a definition, and everything answering nothing without the
// utilities service.
#include "../support/DxfRoundTrip.h"
#include "../support/EditScopeTestSupport.h"

#include "database/FxCustBlockParameterValueInfo.h"
#include "database/FxDbCustBlockReference.h"
#include "database/FxDbCustomBlockTableRecord.h"

#include <gtest/gtest.h>

#include <memory>

using namespace editscopetest;

namespace
{
using Property = CFxDbCustBlockReferenceProperty;
using ValueInfo = CFxCustBlockParameterValueInfo;

// Fixture for every test below except the last. Each test starts from the EditScopeTest drawing
// with one reference of the door master inserted, and `reference` wraps that reference.
struct ReferenceTest : EditScopeTest
{
    // Declared before `reference` so it is initialised first. Members initialise in declaration
    // order, and `reference` is built from this id.
    OdDbObjectId referenceId = drawing.insert(drawing.doorId);
    CFxDbCustBlockReference reference{referenceId};

    /// The listed property of that name.
    CFxDbCustBlockReferencePropertyPtr property(const OdString& name) const
    {
        // Reads the whole property list and matches by name. On a miss it records a non-fatal
        // failure and returns a null pointer, so the test keeps running with that null.
        OdArray<CFxDbCustBlockReferencePropertyPtr> properties;
        reference.GetBlockProperties(properties);
        for (const CFxDbCustBlockReferencePropertyPtr& listed : properties)
            if (listed->GetPropertyName() == name)
                return listed;
        ADD_FAILURE() << "no property " << name.toUtf8();
        return CFxDbCustBlockReferencePropertyPtr();
    }

    // Takes value info 0 of the width parameter node in g. The cast result is used without a
    // check, so g must hold a parameter under drawing.widthId.
    CFxCustBlockParameterValueInfo* widthInfo(CFxDbCustBlockGraph* g) const
    {
        return CFxCustBlockParameter::cast(g->GetNode(drawing.widthId))->GetValueInfoForModify(0);
    }
};

// Turns each result buffer's string into UTF-8, keeping the order, so allowed string values
// compare as a plain vector.
std::vector<std::string> texts(const OdArray<OdResBufPtr>& values)
{
    std::vector<std::string> result;
    for (const OdResBufPtr& value : values)
        result.push_back(value->getString().toUtf8());
    return result;
}

TEST_F(ReferenceTest, AReferenceListsOnePropertyPerParameterValue)
{
    OdArray<CFxDbCustBlockReferencePropertyPtr> properties;
    // A null entry is placed before the call. The size of 2 afterwards shows that
    // GetBlockProperties replaces the array's contents rather than appending to them.
    properties.append(CFxDbCustBlockReferencePropertyPtr());
    reference.GetBlockProperties(properties);
    ASSERT_EQ(properties.size(), 2u) << "the length element is no parameter";

    // The order is checked: Width comes first and Look second. Later tests rely on index 0 being
    // the width.
    const CFxDbCustBlockReferencePropertyPtr& width = properties[0];
    EXPECT_EQ(width->GetPropertyName().toUtf8(), "Width");
    EXPECT_EQ(width->GetBlockId(), referenceId);
    EXPECT_EQ(width->GetPropertyType(), OdResBuf::kRtDouble);
    EXPECT_EQ(width->GetUnitsType(), Property::kDistance);
    EXPECT_FALSE(width->IsReadOnly());
    EXPECT_TRUE(width->IsVisibleInProperties());
    int elementId = 0;
    CFxDbBlkElementPropertyDescriptor descriptor;
    // The descriptor links the property back to its graph element: the width node's id, value
    // index 0, and no list.
    width->GetDescriptor(elementId, descriptor);
    EXPECT_EQ(elementId, drawing.widthId);
    EXPECT_EQ(descriptor.m_valueIndex, 0);
    EXPECT_EQ(descriptor.m_listFlag, 0);

    const CFxDbCustBlockReferencePropertyPtr& look = properties[1];
    EXPECT_EQ(look->GetPropertyName().toUtf8(), "Look");
    EXPECT_EQ(look->GetPropertyType(), OdResBuf::kRtString);
    EXPECT_EQ(look->GetUnitsType(), Property::kNoUnits);
    OdArray<OdResBufPtr> states;
    look->GetAllowedValues(states);
    EXPECT_EQ(texts(states), (std::vector<std::string>{"A", "B", "C"}));
    // Overwrites the first returned value, then refills `states` with a second call. If the
    // property handed out shared buffers, index 0 would now read "changed".
    states[0]->setString(L"changed");
    look->GetAllowedValues(states);
    EXPECT_EQ(texts(states)[0], "A") << "the caller gets copies";
}

// Each row gives the width a value set in the master graph; the listed property must tell it.
TEST_F(ReferenceTest, TheAllowedValuesFollowTheValueSet)
{
    // Each row names a value set, the callback that applies it, and the descriptor it should
    // produce. In the list row SetList gets 5, 20, 15, and the expected list is 5, 10, 15, 20:
    // sorted ascending, with 10 added, which is the width's default. In the increment row a
    // minimum of 0 is expected, with no maximum.
    const struct
    {
        const char* name;
        void (*set)(ValueInfo* info, CFxCustBlockParameter* parameter);
        OdInt32 limitType;
        std::vector<double> list;
        double increment;
        bool hasMinimum, hasMaximum;
        double minimum, maximum;
    } rows[] = {
        {"a list", [](ValueInfo* info, CFxCustBlockParameter* p) { info->SetList({5.0, 20.0, 15.0}, p); },
         ValueInfo::kLimitList, {5.0, 10.0, 15.0, 20.0}, 0.0, false, false, 0.0, 0.0},
        {"an increment", [](ValueInfo* info, CFxCustBlockParameter* p) { info->SetIncrement(2.5, p); },
         ValueInfo::kLimitIncrement, {}, 2.5, true, false, 0.0, 0.0},
        {"a range",
         [](ValueInfo* info, CFxCustBlockParameter* p) {
             // The rows run one after another on the same drawing. SetNone first clears the
             // increment left by the row before, then the minimum and maximum are set; the maximum
             // is passed by pointer.
             const double maximum = 30.0;
             info->SetNone(p);
             info->SetMinimum(4.0, p);
             info->SetMaximum(&maximum, p);
         },
         ValueInfo::kLimitNone, {}, 0.0, true, true, 4.0, 30.0},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        {
            // The graph and parameter pointers end with this block, so the property is read only
            // after they are released.
            CFxDbCustBlockGraphPtr g = drawing.graph();
            CFxCustBlockParameterPtr parameter = CFxCustBlockParameter::cast(g->GetNode(drawing.widthId));
            row.set(parameter->GetValueInfoForModify(0), parameter);
        }
        CFxDbBlkElementPropertyDescriptor descriptor;
        int elementId = 0;
        property(L"Width")->GetDescriptor(elementId, descriptor);
        EXPECT_EQ(descriptor.m_limitType, row.limitType);
        EXPECT_EQ(descriptor.m_listFlag, row.list.empty() ? 0 : 1);
        ASSERT_EQ(descriptor.m_allowedValues.size(), row.list.size());
        for (unsigned int i = 0; i < row.list.size(); ++i)
        {
            EXPECT_EQ(descriptor.m_allowedValues[i]->restype(), OdResBuf::kRtDouble);
            EXPECT_DOUBLE_EQ(descriptor.m_allowedValues[i]->getDouble(), row.list[i]);
        }
        EXPECT_DOUBLE_EQ(descriptor.m_increment, row.increment);
        EXPECT_EQ(descriptor.m_hasMinimum, row.hasMinimum);
        EXPECT_EQ(descriptor.m_hasMaximum, row.hasMaximum);
        // A minimum or maximum counts only when its flag is set. An unflagged bound is compared as
        // 0, so whatever it holds does not matter.
        EXPECT_DOUBLE_EQ(descriptor.m_hasMinimum ? descriptor.m_minimum : 0.0, row.minimum);
        EXPECT_DOUBLE_EQ(descriptor.m_hasMaximum ? descriptor.m_maximum : 0.0, row.maximum);
    }
}

TEST_F(ReferenceTest, AnAngleListIsListedAsAngles)
{
    CFxDbCustBlockGraphPtr g = drawing.graph();
    CFxCustBlockParameterPtr width = CFxCustBlockParameter::cast(g->GetNode(drawing.widthId));
    // The value type is set before the list, so the list values 0.5 and 1.0 are taken as angles.
    width->GetValueInfoForModify(0)->SetValueType(ValueInfo::kAngle);
    width->GetValueInfoForModify(0)->SetList({0.5, 1.0}, width);
    // Both pointers are released explicitly before the property is read, matching the scoped
    // release in the value-set test.
    g.release();
    width.release();
    OdArray<OdResBufPtr> values;
    property(L"Width")->GetAllowedValues(values);
    ASSERT_FALSE(values.isEmpty());
    // An angle value set changes both the buffer type of each allowed value (kRtAngle) and the
    // property's units (kAngular).
    EXPECT_EQ(values[0]->restype(), OdResBuf::kRtAngle);
    EXPECT_EQ(property(L"Width")->GetUnitsType(), Property::kAngular);
}

TEST_F(ReferenceTest, AWrittenValueIsReadBackAndShapesTheReferencesOwnBlock)
{
    const CFxDbCustBlockReferencePropertyPtr width = property(L"Width");
    // The master's width is 10, so a fresh reference reads 10.
    EXPECT_DOUBLE_EQ(width->GetValue()->getDouble(), 10.0);
    ASSERT_TRUE(width->SetValue(OdResBuf::newRb(OdResBuf::kRtDouble, 16.0)));
    EXPECT_DOUBLE_EQ(width->GetValue()->getDouble(), 16.0);
    // The write moves the reference onto a block of its own whose geometry has width 16. The
    // master keeps its own shape.
    EXPECT_DOUBLE_EQ(drawing.widthOf(drawing.blockOf(referenceId)), 16.0);
    // Once a write has happened, the anonymous block is the block the reference shows, and the
    // master is still the door.
    EXPECT_EQ(reference.GetAnonymousBlockTableRecord(), drawing.blockOf(referenceId));
    EXPECT_EQ(reference.GetMasterBlockTableRecord(), drawing.doorId);

    const CFxDbCustBlockReferencePropertyPtr look = property(L"Look");
    EXPECT_EQ(look->GetValue()->getString().toUtf8(), "A");
    ASSERT_TRUE(look->SetValue(OdResBuf::newRb(OdResBuf::kRtString, L"B")));
    EXPECT_EQ(look->GetValue()->getString().toUtf8(), "B");
    EXPECT_TRUE(look->IsVisibleInCurrentVisibilityState());
    EXPECT_DOUBLE_EQ(width->GetValue()->getDouble(), 16.0) << "the other value stays";
}

// A write that does not happen answers false and leaves no trace: no block instance for a refused
// value, nothing of a change whose constraints could not be solved.
TEST_F(ReferenceTest, AWriteThatFailsAnswersFalseAndLeavesTheDrawingAsItWas)
{
    const std::string before = drawing.saved();
    // "Z" is not among the states A, B and C, so the write is refused before any block instance is
    // made.
    EXPECT_FALSE(property(L"Look")->SetValue(OdResBuf::newRb(OdResBuf::kRtString, L"Z")));
    EXPECT_EQ(drawing.saved(), before);
    EXPECT_EQ(drawing.blockOf(referenceId), drawing.doorId);

    // The solver stub is made to fail. The width write must then answer false, roll back to the
    // saved text, and raise exactly one warning.
    solver.answer = false;
    EXPECT_FALSE(property(L"Width")->SetValue(OdResBuf::newRb(OdResBuf::kRtDouble, 16.0)));
    EXPECT_EQ(drawing.saved(), before);
    EXPECT_EQ(warnings.texts().size(), 1u);
}

TEST_F(ReferenceTest, AResetBringsTheReferenceBackToTheMaster)
{
    // Before any write the reference shows the master itself, so a reset has nothing to undo.
    EXPECT_TRUE(reference.GetAnonymousBlockTableRecord().isNull()) << "it shows the master";
    reference.ResetBlock();
    EXPECT_EQ(drawing.blockOf(referenceId), drawing.doorId);

    // After a write the reference shows a new instance. Resetting puts it back on the master,
    // erases that instance because no other reference used it, and the width reads 10 again.
    ASSERT_TRUE(drawing.setWidth(referenceId, 17.0));
    const OdDbObjectId instanceId = drawing.blockOf(referenceId);
    reference.ResetBlock();
    EXPECT_EQ(drawing.blockOf(referenceId), drawing.doorId);
    EXPECT_TRUE(instanceId.isErased()) << "nothing else showed it";
    EXPECT_DOUBLE_EQ(property(L"Width")->GetValue()->getDouble(), 10.0);
}

TEST_F(ReferenceTest, ConvertingGivesThePlainBlockAFreshAnonymousName)
{
    // A second reference of the master checks that converting one reference does not touch the
    // other.
    const OdDbObjectId otherId = drawing.insert(drawing.doorId, OdGePoint3d(0, 30, 0));
    ASSERT_TRUE(drawing.setWidth(referenceId, 13.0));
    ASSERT_TRUE(reference.ConvertToStaticBlock());
    const OdDbObjectId blockId = drawing.blockOf(referenceId);
    const OdDbBlockTableRecordPtr block = open<OdDbBlockTableRecord>(blockId);
    EXPECT_TRUE(block->isAnonymous());
    EXPECT_FALSE(reference.IsCustomBlock());
    EXPECT_FALSE(CFxDbCustomBlockTableRecord(blockId).IsCustomBlock());
    EXPECT_DOUBLE_EQ(drawing.widthOf(blockId), 13.0) << "the geometry stays";
    EXPECT_EQ(drawing.blockOf(otherId), drawing.doorId);

    const OdString name = block->getName();
    // After conversion the block is no longer custom, so a second conversion answers false and the
    // name it got stays.
    EXPECT_FALSE(reference.ConvertToStaticBlock()) << "a plain block is no longer this reference's to convert";
    EXPECT_EQ(open<OdDbBlockTableRecord>(blockId)->getName().toUtf8(), name.toUtf8());
}

TEST_F(ReferenceTest, ARefusedNameLeavesTheReferenceCustomizable)
{
    // A block named TAKEN already exists. Converting to that name must fail and leave the saved
    // drawing and the custom state as they were, while a free name succeeds.
    addBlock(drawing.db, L"TAKEN");
    ASSERT_TRUE(drawing.setWidth(referenceId, 13.0));
    const std::string before = drawing.saved();
    EXPECT_FALSE(reference.ConvertToStaticBlock(L"TAKEN"));
    EXPECT_EQ(drawing.saved(), before);
    EXPECT_TRUE(reference.IsCustomBlock());
    ASSERT_TRUE(reference.ConvertToStaticBlock(L"PANEL13"));
    EXPECT_EQ(open<OdDbBlockTableRecord>(drawing.blockOf(referenceId))->getName().toUtf8(), "PANEL13");
}

TEST_F(ReferenceTest, ADefinitionListsAndRebuildsTheBlockInstancesOfItsMaster)
{
    const OdDbObjectId secondId = drawing.insert(drawing.doorId, OdGePoint3d(0, 30, 0));
    ASSERT_TRUE(drawing.setWidth(referenceId, 13.0));
    ASSERT_TRUE(drawing.setWidth(secondId, 19.0));
    const CFxDbCustomBlockTableRecord master(drawing.doorId);
    EXPECT_TRUE(master.IsCustomBlock());
    EXPECT_TRUE(CFxDbCustomBlockTableRecord(drawing.blockOf(referenceId)).IsCustomBlock());
    // Seeded with a null id, which the call replaces. Asked through the second reference's
    // instance rather than the master, it still lists every instance of the master in insertion
    // order.
    OdArray<OdDbObjectId> ids{OdDbObjectId()};
    CFxDbCustomBlockTableRecord(drawing.blockOf(secondId)).GetAnonymousBlockIds(ids);
    EXPECT_EQ(ids, (OdArray<OdDbObjectId>{drawing.blockOf(referenceId), drawing.blockOf(secondId)}));

    // Rebuilding gives each reference a new block, replays its stored width, and the geometry
    // follows the replayed value.
    master.UpdateAnonymousBlocks();
    EXPECT_NE(drawing.blockOf(referenceId), ids[0]) << "rebuilt from the master";
    EXPECT_NE(drawing.blockOf(secondId), ids[1]);
    EXPECT_DOUBLE_EQ(property(L"Width")->GetValue()->getDouble(), 13.0) << "the values are replayed";
    OdArray<CFxDbCustBlockReferencePropertyPtr> second;
    CFxDbCustBlockReference(secondId).GetBlockProperties(second);
    EXPECT_DOUBLE_EQ(second[0]->GetValue()->getDouble(), 19.0);
    EXPECT_DOUBLE_EQ(drawing.widthOf(drawing.blockOf(referenceId)), 13.0) << "the replayed values shape the block";
    EXPECT_DOUBLE_EQ(drawing.widthOf(drawing.blockOf(secondId)), 19.0);
}

// The other ways to a rebuild: the drawing read back from its DXF text or its native bytes, and
// the master changed where it is (an entity added beside the stretched ones).
TEST_F(ReferenceTest, RebuiltBlockInstancesKeepTheShapeOfTheirValuesWhateverLedToTheRebuild)
{
    const OdDbObjectId secondId = drawing.insert(drawing.doorId, OdGePoint3d(0, 30, 0));
    ASSERT_TRUE(drawing.setWidth(referenceId, 13.0));
    ASSERT_TRUE(drawing.setWidth(secondId, 19.0));
    // Writes the drawing as DXF and reads it into a separate database, so the rebuild runs on a
    // copy.
    const auto readBackThroughDxf = [this]() {
        OdDbDatabasePtr copy;
        graphtest::readBackThroughDxf(drawing.db, copy);
        return copy;
    };
    // Adds a line to the master in the live drawing and returns that same drawing. Only this row
    // changes the original.
    const auto masterChanged = [this]() {
        OdDbLinePtr sill = OdDbLine::createObject();
        sill->setStartPoint(OdGePoint3d(0, -2, 0));
        sill->setEndPoint(OdGePoint3d(4, -2, 0));
        appendEntity(drawing.doorId, sill.get());
        return drawing.db;
    };
    const struct
    {
        const char* name;
        std::function<OdDbDatabasePtr()> drawingToRebuild;
    } rows[] = {
        {"read back from DXF", readBackThroughDxf},
        {"read back from native bytes", [this]() { return graphtest::reloaded(graphtest::savedBytes(drawing.db)); }},
        {"master changed", masterChanged},
    };
    // The rows run in order. The first two work on copies and leave the original untouched; the
    // third changes the original's master.
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        const OdDbDatabasePtr db = row.drawingToRebuild();
        ASSERT_FALSE(db.isNull());
        // Maps an id of the original drawing to the object with the same handle in db. For the
        // master-changed row db is the original, so each id maps to itself.
        const auto inDb = [&db](const OdDbObjectId& id) { return db->getOdDbObjectId(id.getHandle()); };
        const OdDbObjectId references[] = {inDb(referenceId), inDb(secondId)};
        // Captured in db before the rebuild, so the check below sees whether each reference got a
        // new block.
        const OdDbObjectId before[] = {drawing.blockOf(references[0]), drawing.blockOf(references[1])};
        CFxDbCustomBlockTableRecord(inDb(drawing.doorId)).UpdateAnonymousBlocks();
        const double widths[] = {13.0, 19.0};
        for (int i = 0; i < 2; ++i)
        {
            EXPECT_NE(drawing.blockOf(references[i]), before[i]) << "rebuilt";
            EXPECT_DOUBLE_EQ(drawing.widthOf(drawing.blockOf(references[i])), widths[i]);
            OdArray<CFxDbCustBlockReferencePropertyPtr> properties;
            CFxDbCustBlockReference(references[i]).GetBlockProperties(properties);
            ASSERT_FALSE(properties.isEmpty());
            EXPECT_DOUBLE_EQ(properties[0]->GetValue()->getDouble(), widths[i]);
        }
    }
    // Only the original drawing carries the sill, so this checks the block the reference shows
    // after the master-changed row's rebuild.
    EXPECT_EQ(entitiesOf(drawing.blockOf(referenceId)).size(), 3u) << "the changed master's sill is in";
}

TEST_F(ReferenceTest, CopiesHoldTheSameIdInCellsOfTheirOwn)
{
    // The copy lives on the heap and is destroyed after being assigned from. `assigned` must still
    // report the id, so the assigned object does not depend on its source staying alive.
    auto copy = std::make_unique<CFxDbCustBlockReference>(reference);
    CFxDbCustBlockReference assigned{OdDbObjectId()};
    assigned = *copy;
    copy.reset();
    EXPECT_EQ(assigned.GetBlockReferenceId(), referenceId);
    // Built from a null block reference pointer, the wrapper answers a null id.
    EXPECT_EQ(CFxDbCustBlockReference(static_cast<const OdDbBlockReference*>(nullptr)).GetBlockReferenceId(), OdDbObjectId());
    // The same check for the definition wrapper: the copy keeps the id after the original is
    // destroyed.
    auto definition = std::make_unique<CFxDbCustomBlockTableRecord>(drawing.doorId);
    const CFxDbCustomBlockTableRecord definitionCopy(*definition);
    definition.reset();
    EXPECT_EQ(definitionCopy.GetBlockTableRecordId(), drawing.doorId);
}

// A drawing in which the utilities service has gone away. Every call must answer null, false or
// empty, and the saved drawing must stay unchanged.
TEST(ReferenceWithoutService, EveryOperationAnswersNothing)
{
    PanelDrawing drawing;
    const OdDbObjectId referenceId = drawing.insert(drawing.doorId);
    CFxDbCustBlockReferencePropertyPtr width;
    {
        // The service exists only inside this block. The width property is taken and a width of 14
        // is written while it lives.
        CFxCustBlockUtilsImpl service;
        OdArray<CFxDbCustBlockReferencePropertyPtr> properties;
        CFxDbCustBlockReference(referenceId).GetBlockProperties(properties);
        ASSERT_FALSE(properties.isEmpty());
        width = properties[0];
        ASSERT_TRUE(drawing.setWidth(referenceId, 14.0));
    }
    // Get answers nullptr once the service object has been destroyed.
    ASSERT_EQ(CFxCustBlockUtilsImpl::Get(), nullptr);
    const std::string before = drawing.saved();
    CFxDbCustBlockReference reference(referenceId);
    EXPECT_FALSE(reference.IsCustomBlock());
    EXPECT_FALSE(CFxDbCustBlockReference::IsCustomBlock(drawing.doorId));
    EXPECT_TRUE(reference.GetMasterBlockTableRecord().isNull());
    EXPECT_TRUE(reference.GetAnonymousBlockTableRecord().isNull());
    reference.ResetBlock();
    EXPECT_FALSE(reference.ConvertToStaticBlock());
    // Seeded with the old property and expected to come back empty, so the array is cleared even
    // with no service.
    OdArray<CFxDbCustBlockReferencePropertyPtr> properties{width};
    reference.GetBlockProperties(properties);
    EXPECT_TRUE(properties.isEmpty());
    EXPECT_TRUE(width->GetValue().isNull());
    EXPECT_FALSE(width->SetValue(OdResBuf::newRb(OdResBuf::kRtDouble, 18.0)));
    EXPECT_FALSE(width->IsVisibleInCurrentVisibilityState());
    const CFxDbCustomBlockTableRecord definition(drawing.doorId);
    EXPECT_FALSE(definition.IsCustomBlock());
    // Seeded with the master's id and expected to come back empty. UpdateAnonymousBlocks must then
    // change nothing in the saved text.
    OdArray<OdDbObjectId> ids{drawing.doorId};
    definition.GetAnonymousBlockIds(ids);
    EXPECT_TRUE(ids.isEmpty());
    definition.UpdateAnonymousBlocks();
    EXPECT_EQ(drawing.saved(), before);
}
} // namespace
