// The edit scope on one block reference: the private block instance made on the first change and
// reused after, a shared block instance split, what reading changes (nothing), the rollback of a
// failed solve to a byte-identical drawing, references of a drawing the user is not working in, and
// scopes that have no graph to give.
#include "support/EditScopeTestSupport.h"

#include "FxDocumentManager.h"

#include <gtest/gtest.h>

#include <memory>

using namespace editscopetest;

namespace
{
using EditScope = EditScopeTest;

TEST_F(EditScope, TheFirstChangeGivesTheReferenceABlockInstanceThatLaterChangesReuse)
{
    // The reference starts on the master itself, so the first change has to move it before writing
    // any value.
    const OdDbObjectId referenceId = drawing.insert(drawing.doorId);
    // The count is taken after the insert, so any growth below can only come from a block instance
    // the scope adds.
    const int blocks = drawing.blockCount();

    // The first change moves the reference from the master onto a new anonymous block. The later
    // checks read that block through blockOf, so they stop here if the change fails.
    ASSERT_TRUE(drawing.setWidth(referenceId, 15.0));
    const OdDbObjectId instanceId = drawing.blockOf(referenceId);
    EXPECT_NE(instanceId, drawing.doorId);
    EXPECT_TRUE(open<OdDbBlockTableRecord>(instanceId)->isAnonymous());
    // The first two characters of the name are compared, so any suffix the drawing picks for the
    // anonymous block still passes.
    EXPECT_EQ(open<OdDbBlockTableRecord>(instanceId)->getName().left(2), OdString(L"*U"));
    EXPECT_EQ(drawing.blockCount(), blocks + 1);
    EXPECT_DOUBLE_EQ(drawing.widthOf(instanceId), 15.0);
    // The new value goes only to the reference's own block, and the master's width stays at its
    // default of 10.
    EXPECT_DOUBLE_EQ(drawing.widthOf(drawing.doorId), 10.0) << "the master keeps its defaults";

    // The reference already has a private block, so this second change must edit that block in
    // place rather than add another.
    ASSERT_TRUE(drawing.setWidth(referenceId, 12.0));
    EXPECT_EQ(drawing.blockOf(referenceId), instanceId);
    EXPECT_EQ(drawing.blockCount(), blocks + 1);
    EXPECT_DOUBLE_EQ(drawing.widthOf(instanceId), 12.0);
    // The value is read back from the stored graph by its node id, not only through widthOf, so
    // both views must agree on 12.
    CFxDbCustBlockGraphPtr stored = service.GetUpdatedGraph(instanceId);
    ASSERT_FALSE(stored.isNull());
    EXPECT_DOUBLE_EQ(CFxCustBlockParameter::cast(stored->GetNode(drawing.widthId))->GetValue(0)->getDouble(), 12.0);
    // A successful solve records no warning.
    EXPECT_TRUE(warnings.texts().empty());
}

TEST_F(EditScope, ChangingOneOfTwoReferencesOfABlockInstanceSplitsIt)
{
    const OdDbObjectId first = drawing.insert(drawing.doorId);
    const OdDbObjectId second = drawing.insert(drawing.doorId, OdGePoint3d(0, 20, 0));
    const OdArray<OdDbObjectId> both{first, second};
    // Both references are put on one block instance, so each of them now shares sharedId.
    const OdDbObjectId sharedId = service.CreateBlockInstance(drawing.doorId, &both);
    ASSERT_FALSE(sharedId.isNull());

    ASSERT_TRUE(drawing.setWidth(first, 18.0));
    // Changing first must take it off the shared instance, because editing sharedId in place would
    // also resize second.
    EXPECT_NE(drawing.blockOf(first), sharedId);
    EXPECT_EQ(drawing.blockOf(second), sharedId);
    EXPECT_DOUBLE_EQ(drawing.widthOf(drawing.blockOf(first)), 18.0);
    // The shared instance keeps the default 10 both in the helper's view and in its stored graph,
    // so the split did not carry 18 back.
    EXPECT_DOUBLE_EQ(drawing.widthOf(sharedId), 10.0);
    EXPECT_DOUBLE_EQ(CFxCustBlockParameter::cast(service.GetUpdatedGraph(sharedId)->GetNode(drawing.widthId))
                         ->GetValue(0)
                         ->getDouble(),
                     10.0);
}

TEST_F(EditScope, ABlockInstanceIsMadeOnlyForAListOfReferences)
{
    const OdDbObjectId referenceId = drawing.insert(drawing.doorId);
    const std::string before = drawing.saved();
    const OdArray<OdDbObjectId> withLine{referenceId, drawing.leafId};
    // leafId is not a block reference, so the whole list is refused with a null id and the drawing
    // gains no block.
    EXPECT_TRUE(service.CreateBlockInstance(drawing.doorId, &withLine).isNull());
    // The saved bytes are compared, so even an instance created and then dropped would show up as
    // a difference.
    EXPECT_EQ(drawing.saved(), before) << "no block instance that nothing shows";

    // A null list means every reference of DOOR, so the one inserted above ends up on the new
    // instance.
    const OdDbObjectId instanceId = service.CreateBlockInstance(drawing.doorId, nullptr);
    ASSERT_FALSE(instanceId.isNull());
    EXPECT_EQ(drawing.blockOf(referenceId), instanceId) << "without a list, every reference of the block";
}

TEST_F(EditScope, AReadingScopeChangesNothing)
{
    const OdDbObjectId referenceId = drawing.insert(drawing.doorId);
    const std::string before = drawing.saved();
    {
        OdDbBlockReferencePtr reference = open<OdDbBlockReference>(referenceId);
        std::unique_ptr<CFxCustBlockEditorHelper> scope = service.CreateEditorHelper(reference);
        CFxDbCustBlockGraphPtr copy;
        // Read access still hands out a graph, but it is a clone carrying the reference's values,
        // not the stored graph itself.
        ASSERT_TRUE(scope->GetGraph(copy, OdDb::kForRead));
        EXPECT_NE(copy->objectId(), drawing.graphId) << "a clone with the reference's values";
        EXPECT_FALSE(scope->IsModified());
        EXPECT_EQ(scope->GetBlockId(), drawing.doorId);
        // A scope that changed nothing ends with success and has nothing to write.
        EXPECT_TRUE(scope->End());
    }
    EXPECT_EQ(drawing.saved(), before);
}

// The solve fails after the scope gave the reference a block instance of its own, or while it
// worked on the one the reference had: the drawing saved after must be the one saved before.
TEST_F(EditScope, AFailedSolveLeavesTheDrawingByteIdentical)
{
    // Each row is run against the same fixture drawing, one after the other, with a new reference
    // each time.
    const struct
    {
        const char* name;
        bool privateBefore;
    } rows[] = {
        {"a reference of the master", false},
        {"a reference with a block instance of its own", true},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        const OdDbObjectId referenceId = drawing.insert(drawing.doorId);
        if (row.privateBefore)
        {
            // This row first gives the reference a private instance, so the failed solve below
            // works on that block and not on the master.
            ASSERT_TRUE(drawing.setWidth(referenceId, 14.0));
        }
        const OdDbObjectId blockBefore = drawing.blockOf(referenceId);
        const std::string before = drawing.saved();
        // Only the warnings of this row are counted, since an earlier row leaves its own warning
        // behind.
        warnings.services.ClearRecordedWarnings();
        // The solver is set to fail, so End must undo every change the scope made.
        solver.answer = false;
        // Starting from true means the check below only passes if End really answered false.
        bool ended = true;
        {
            OdDbBlockReferencePtr reference = open<OdDbBlockReference>(referenceId, OdDb::kForWrite);
            std::unique_ptr<CFxCustBlockEditorHelper> scope = service.CreateEditorHelper(reference);
            CFxDbCustBlockGraphPtr copy;
            ASSERT_TRUE(scope->GetGraph(copy, OdDb::kForWrite));
            ASSERT_TRUE(CFxCustBlockParameter::cast(copy->GetNode(drawing.widthId))
                            ->SetValue(0, OdResBuf::newRb(OdResBuf::kRtDouble, 25.0)));
            // Ending runs the solve, which fails here, and End reports that.
            ended = scope->End();
            // A second End gives the same answer as the first and does not solve again.
            EXPECT_FALSE(scope->End()) << "a second end answers the first";
        }
        // Reset before the checks, because the next row's setWidth needs a solve that succeeds.
        solver.answer = true;
        EXPECT_FALSE(ended);
        // The rollback also undoes the move onto a new instance, so the reference keeps the block
        // it had before.
        EXPECT_EQ(drawing.blockOf(referenceId), blockBefore);
        EXPECT_EQ(drawing.saved(), before);
        // The failure yields exactly one warning: the constraints message.
        EXPECT_EQ(warnings.texts(), std::vector<CFxString>{CFxCustBlockEditorHelper::ConstraintsMessage()});
    }
}

TEST_F(EditScope, AReferenceOfAnotherDocumentsDrawingChangesOnlyWhileNoCommandRunsThere)
{
    CFxDocumentManager manager;
    // With a document manager set, the scope can look up which document holds the drawing; the
    // only document so far holds another drawing.
    warnings.services.SetDocumentManager(&manager);
    CFxDocument* other = manager.CreateDocument();
    const OdDbObjectId referenceId = drawing.insert(drawing.doorId);
    {
        OdDbBlockReferencePtr reference = open<OdDbBlockReference>(referenceId);
        // No document holds drawing.db yet, so its references count as foreign.
        EXPECT_TRUE(service.CreateEditorHelper(reference)->IsForeignDatabase());
    }
    const std::string before = drawing.saved();

    // While a command runs in the other document, a foreign reference cannot be changed, and the
    // drawing stays byte-identical.
    other->SetCommandActive(true);
    EXPECT_FALSE(drawing.setWidth(referenceId, 15.0));
    EXPECT_EQ(drawing.saved(), before);
    other->SetCommandActive(false);
    solver.answer = false;
    EXPECT_FALSE(drawing.setWidth(referenceId, 15.0));
    EXPECT_EQ(drawing.saved(), before);
    // A failed solve on a foreign drawing rolls back without warning.
    EXPECT_TRUE(warnings.texts().empty()) << "the user is not working in that drawing";
    solver.answer = true;
    // With no command active and a solver that succeeds, the foreign change goes through.
    EXPECT_TRUE(drawing.setWidth(referenceId, 15.0));
    EXPECT_DOUBLE_EQ(drawing.widthOf(drawing.blockOf(referenceId)), 15.0);

    // A document for drawing.db itself, with its own command running, makes the reference no
    // longer foreign.
    manager.CreateDocument(drawing.db)->SetCommandActive(true);
    {
        OdDbBlockReferencePtr reference = open<OdDbBlockReference>(referenceId);
        EXPECT_FALSE(service.CreateEditorHelper(reference)->IsForeignDatabase());
    }
    // The other document's idle state no longer matters, because the reference now belongs to its
    // own document.
    EXPECT_TRUE(drawing.setWidth(referenceId, 11.0)) << "its own document's command is the one changing it";
    // manager is a local; clearing it stops the shared services from pointing at it after the test
    // returns.
    warnings.services.SetDocumentManager(nullptr);
}

TEST_F(EditScope, AScopeWithoutCustomizableBlockHasNoGraphAndChangesNothing)
{
    const OdDbObjectId plainId = addBlock(drawing.db, L"PLAIN");
    const OdDbObjectId plainReference = drawing.insert(plainId);
    // This reference points at DOOR but was never added to a database.
    OdDbBlockReferencePtr loose = OdDbBlockReference::createObject();
    loose->setBlockTableRecord(drawing.doorId);
    const std::string before = drawing.saved();

    const struct
    {
        const char* name;
        OdDbBlockReferencePtr reference;
        std::size_t assertions;
    } rows[] = {
        {"a plain block's reference", open<OdDbBlockReference>(plainReference, OdDb::kForWrite), 0},
        {"a reference outside any drawing", loose, 0},
        {"no reference", OdDbBlockReferencePtr(), 1},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        // The recorder collects assertion reports made while this row runs.
        mctest::AssertionRecorder assertions;
        std::unique_ptr<CFxCustBlockEditorHelper> scope = service.CreateEditorHelper(row.reference.get());
        CFxDbCustBlockGraphPtr copy;
        EXPECT_FALSE(scope->GetGraph(copy, OdDb::kForWrite));
        EXPECT_TRUE(copy.isNull());
        EXPECT_TRUE(scope->GetBlockId().isNull());
        // With no graph handed out there is nothing to commit, so End succeeds.
        EXPECT_TRUE(scope->End()) << "nothing to commit";
        EXPECT_EQ(assertions.reports().size(), row.assertions);
    }
    EXPECT_EQ(drawing.saved(), before);
}

// Without a block instance of its own the reference's change would land on the master and reach
// every insertion: the scope refuses write access then, and ends without a change.
TEST(EditScopeWithoutService, NoBlockInstanceMeansNoWriteAccess)
{
    PanelDrawing drawing;
    RecordedWarnings warnings;
    const OdDbObjectId referenceId = drawing.insert(drawing.doorId);
    const OdDbObjectId otherId = drawing.insert(drawing.doorId, OdGePoint3d(0, 20, 0));
    const std::string before = drawing.saved();
    {
        OdDbBlockReferencePtr reference = open<OdDbBlockReference>(referenceId, OdDb::kForWrite);
        // The service is destroyed right after the scope is made, so the scope has no service to
        // create a block instance with.
        auto service = std::make_unique<CFxCustBlockUtilsImpl>();
        std::unique_ptr<CFxCustBlockEditorHelper> scope = service->CreateEditorHelper(reference);
        service.reset();
        CFxDbCustBlockGraphPtr copy;
        // The reference is still on the master, and a write there would reach every insertion of
        // DOOR, so write access is refused.
        EXPECT_FALSE(scope->GetGraph(copy, OdDb::kForWrite));
        EXPECT_TRUE(copy.isNull());
        EXPECT_FALSE(scope->End());
    }
    EXPECT_EQ(drawing.saved(), before);
    // The second reference is still on the master, so nothing was split or moved.
    EXPECT_EQ(drawing.blockOf(otherId), drawing.doorId);
}
} // namespace
