// The utilities service and the block editor: editing contexts (plain and from the full service),
// the editor's alerts, warnings collected per drawing and shown once, the test window, the
// selection filter, and every service of the host left absent.
#include "support/StorageTestSupport.h"

#include "FxCustBlockContextBase.h"
#include "FxCustBlockSelectionFilter.h"
#include "FxCustBlockTestData.h"
#include "FxCustBlockUtilsImpl.h"

#include "AssertionRecorder.h"
#include "FxCustBlockUtilsFull.h"
#include "FxDocumentManager.h"
#include "FxSystemServices.h"

#include "db/OdDbFullSubentPath.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace storagetest;

namespace
{
// Function-local statics give one QCoreApplication for the whole test binary, created on first
// use; argc and argv are static because QCoreApplication requires them to stay valid for its whole
// lifetime.
QCoreApplication& application()
{
    static int argc = 1;
    static char name[] = "morphcell_FxCustBlockUtilsImplEditorTest";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

/// A host with system services, a document manager and the module's service, and the door drawing
/// open as the active document.
struct Host
{
    CFxSystemServices services;
    CFxDocumentManager manager;
    DoorDrawing drawing;
    CFxDocument* document = nullptr;
    std::unique_ptr<CFxCustBlockUtilsImpl> service;

    // The application exists before anything posts events to it. The system services are installed
    // globally before the manager and the document are made through them. The utilities service is
    // built last, once the door drawing is already open.
    Host()
    {
        application();
        CFxSystemServices::Set(&services);
        services.SetDocumentManager(&manager);
        document = manager.CreateDocument(drawing.db, CFxString(L"/plans/plan.rev.dwg"));
        service = std::make_unique<CFxCustBlockUtilsImpl>();
    }
    // The service goes first, while the global services still point at this host's, and then the
    // global pointer is cleared so a later test can assert that no services are installed.
    ~Host()
    {
        service.reset();
        CFxSystemServices::Set(nullptr);
    }
};

/// A context from the full service that writes down what it is asked.
class RecordingContext : public CFxCustBlockContextBase
{
public:
    using CFxCustBlockContextBase::CFxCustBlockContextBase;
    // Points into the owning FullService's log; it must be set before any override runs, which
    // CreateContext does right after construction.
    std::vector<std::string>* log = nullptr;
    // Each override records its call with the flag spelled out, so a test can compare the exact
    // sequence of calls across every context.
    void Begin(bool flag) override { log->push_back(flag ? "Begin(true)" : "Begin(false)"); }
    void End(bool flag) override { log->push_back(flag ? "End(true)" : "End(false)"); }
    void BeginCopyFromCurrent() override { log->push_back("BeginCopy"); }
    void EndCopyFromCurrent() override { log->push_back("EndCopy"); }
    void EraseCurrent() override { log->push_back("EraseCurrent"); }
};

// Once installed through CFxCustBlockUtilsFull::Set, it makes each editor context a
// RecordingContext, so one log captures the hooks of every context it creates.
class FullService : public CFxCustBlockUtilsFull
{
public:
    std::vector<std::string> log;
    CFxCustBlockContextBase* CreateContext(CFxDocument* document, const OdDbObjectId& original, const OdDbObjectId& current) override
    {
        // Every context built here shares this service's log, so the order of entries follows the
        // order of the hook calls.
        auto* context = new RecordingContext(document, original, current);
        context->log = &log;
        return context;
    }
};

// Registered with CFxCustBlockTestData, it records the block id handed to it before and after each
// copy into the test window.
class CopyReactor : public CFxCustBlockTestModeReactor
{
public:
    std::vector<OdDbObjectId> before, after;
    void BeforeCopyBlock(const OdDbObjectId& id) override { before.push_back(id); }
    void AfterCopyBlock(const OdDbObjectId& id) override { after.push_back(id); }
};
} // namespace

TEST(CustBlockUtilsImplEditor, APlainContextLivesFromEditorStartToEndAndDiscardingTakesTheBlockOutOfTheStorage)
{
    Host host;
    EXPECT_FALSE(host.service->IsBEDITActive(host.document));
    // Both the original and the current block are the door; with no full service installed, the
    // service builds its own context.
    host.service->AfterBEDITStarted(host.document, host.drawing.doorId, host.drawing.doorId, false);
    ASSERT_TRUE(host.service->IsBEDITActive(host.document));
    EXPECT_EQ(host.service->GetCurrentBlockId(host.document), host.drawing.doorId);
    // The context reaches the door's graph and the drawing's database through the ids the editor
    // was started with.
    EXPECT_EQ(host.service->GetContext(host.document)->GetGraphId(false), host.drawing.graphId);
    EXPECT_EQ(host.service->GetContext(host.document)->GetDatabase(), host.drawing.db.get());
    {
        // A second start for the same document is reported and changes nothing.
        mctest::AssertionRecorder recorder;
        host.service->AfterBEDITStarted(host.document, OdDbObjectId(), OdDbObjectId(), false);
        // The recorder captures the failed assertion's expression text, so the test can check
        // which assertion fired.
        EXPECT_EQ(recorder.expressions(), std::vector<std::wstring>{L"!alreadyOpen"});
        EXPECT_EQ(host.service->GetCurrentBlockId(host.document), host.drawing.doorId);
    }
    // A block change replaces only the original block id, here with the leaf.
    host.service->OnBEDITBlockChanged(host.document, host.drawing.leafId);
    EXPECT_EQ(host.service->GetOriginalBlockId(host.document), host.drawing.leafId);
    // Ending with true discards the edit, so the door is no longer customizable in the storage;
    // ending by destruction in a later test keeps it.
    host.service->BeforeBEDITEnded(host.document, true);
    EXPECT_FALSE(host.service->IsBEDITActive(host.document));
    EXPECT_FALSE(host.drawing.storage(OdDb::kForRead)->IsBlockCustomizable(host.drawing.doorId));
}

TEST(CustBlockUtilsImplEditor, TheFullServiceMakesTheContextAndTheEditorHooksReachIt)
{
    Host host;
    FullService full;
    CFxCustBlockUtilsFull::Set(&full);
    // With the full service installed, the context comes from FullService::CreateContext, and its
    // Begin receives this call's true.
    host.service->AfterBEDITStarted(host.document, host.drawing.doorId, host.drawing.doorId, true);
    // The save hooks reach the context as BeginCopy before and EndCopy after.
    host.service->BeforeBSAVE(host.document);
    host.service->AfterBSAVE(host.document);
    // Ending with true reaches the context as EraseCurrent followed by End(false), the last two
    // log entries.
    host.service->BeforeBEDITEnded(host.document, true);
    // Hooks for a document without an open editor reach nothing.
    host.service->BeforeBSAVE(host.document);
    host.service->BeforeBEDITEnded(host.document, false);
    EXPECT_EQ(full.log, (std::vector<std::string>{"Begin(true)", "BeginCopy", "EndCopy", "EraseCurrent", "End(false)"}));
    // Cleared so that later tests do not find this stack object installed as the full service.
    CFxCustBlockUtilsFull::Set(nullptr);
}

TEST(CustBlockUtilsImplEditor, ADocumentDestroyedWithItsEditorOpenEndsTheEditor)
{
    Host host;
    host.service->AfterBEDITStarted(host.document, host.drawing.doorId, host.drawing.doorId, false);
    // Closing through the manager is how the service learns the document is going; it ends the
    // editor without discarding.
    host.manager.CloseDocument(host.document);
    EXPECT_FALSE(host.service->IsBEDITActive(host.document));
    // The drawing keeps its block: ending by destruction does not discard.
    EXPECT_TRUE(host.drawing.storage(OdDb::kForRead)->IsBlockCustomizable(host.drawing.doorId));
}

TEST(CustBlockUtilsImplEditor, AlertsRefuseWhatTheEditorForbidsAndSayWhy)
{
    // Each row gives the editor state, which alert to call, its name and flag, and the expected
    // refusal and alert text.
    struct Case
    {
        const char* what;
        bool editorOpen;
        int alert; ///< 0 variable, 1 command not allowed, 2 command allowed in the editor only
        const wchar_t* name;
        // Read only by the editor-only alert: with the editor closed it refuses either way, and
        // only true lets the message be shown.
        bool alertFlag;
        bool refused;
        const wchar_t* shown; ///< nullptr: nothing shown
    };
    const Case cases[] = {
        {"variable, editor closed", false, 0, L"GRIDMODE", false, false, nullptr},
        {"variable, editor open", true, 0, L"GRIDMODE", false, true, L"Cannot change GRIDMODE while block editor is active"},
        {"command, editor closed", false, 1, L"SAVEAS", false, false, nullptr},
        {"command, editor open", true, 1, L"SAVEAS", false, true, L"SAVEAS command not allowed during block editing"},
        {"unnamed command, editor open", true, 1, L"", false, true, L"Command not allowed during block editing"},
        {"editor-only command, editor closed, no alert", false, 2, L"BPARAMETER", false, true, nullptr},
        {"editor-only command, editor closed", false, 2, L"BPARAMETER", true, true, L"BPARAMETER command is active in block editor only"},
        {"editor-only command, editor open", true, 2, L"BPARAMETER", true, false, nullptr},
    };
    Host host;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Alerts recorded by the host services accumulate, so each row starts from an empty list.
        host.services.ClearRecordedAlerts();
        if (c.editorOpen)
            host.service->AfterBEDITStarted(host.document, host.drawing.doorId, host.drawing.doorId, false);
        bool refused = false;
        // The value 0 picks the variable alert, 1 the forbidden-command alert, and anything else
        // the editor-only alert.
        if (c.alert == 0)
            refused = host.service->AlertChangingVariableIsNotAllowedInsideEditor(host.document, c.name);
        else if (c.alert == 1)
            refused = host.service->AlertCommandIsNotAllowedInsideEditor(host.document, c.name);
        else
            refused = host.service->AlertCommandIsAllowedInsideEditorOnly(host.document, c.name, c.alertFlag);
        EXPECT_EQ(refused, c.refused);
        // A null shown text means that no alert at all is expected, compared as an empty list.
        const std::vector<CFxString> expected = c.shown ? std::vector<CFxString>{c.shown} : std::vector<CFxString>{};
        EXPECT_EQ(host.services.GetRecordedAlerts(), expected);
        // The editor is ended after every row, open or not, so each row starts closed; ending
        // without an open editor reaches nothing.
        host.service->BeforeBEDITEnded(host.document, false);
    }
}

TEST(CustBlockUtilsImplEditor, WarningsAreCollectedPerDrawingAndShownOnceForTheActiveDocument)
{
    Host host;
    // Creating the second document makes it the active one, which the next comment relies on.
    CFxDocument* other = host.manager.CreateDocument();
    host.service->SetWarning(host.drawing.db, 1);
    host.service->SetWarning(other->GetDatabase(), 1);
    // other is active: the door drawing's warning is not shown, and every warning is forgotten.
    host.service->WriteWarnings(host.document);
    EXPECT_TRUE(host.services.GetRecordedWarnings().empty());
    // WriteWarnings forgets the stored bits even when it shows nothing, here for the other
    // drawing.
    EXPECT_EQ(host.service->GetWarning(other->GetDatabase()), 0u);
    host.service->WriteWarnings(other);
    EXPECT_TRUE(host.services.GetRecordedWarnings().empty());

    host.manager.ActivateDocument(host.document);
    host.service->SetWarning(host.drawing.db, 1);
    host.service->SetWarning(host.drawing.db, 1);
    // Bit 1 set twice is still bit 1; the first write shows its message and clears it, so the
    // second write has nothing left to show.
    host.service->WriteWarnings(host.document);
    host.service->WriteWarnings(host.document);
    EXPECT_EQ(host.services.GetRecordedWarnings(),
              std::vector<CFxString>{L"This drawing contains custom blocks from a more recent version."});
    // Other bits are collected but have nothing to show.
    host.service->SetWarning(host.drawing.db, 4);
    host.service->WriteWarnings(host.document);
    EXPECT_EQ(host.services.GetRecordedWarnings().size(), 1u);
}

TEST(CustBlockUtilsImplEditor, TheTestWindowHoldsAReferenceOfTheEditedBlockAndASecondOneReplacesTheFirst)
{
    Host host;
    CopyReactor reactor;
    // The registration is global to CFxCustBlockTestData, so it is undone at the end, before the
    // reactor goes out of scope.
    CFxCustBlockTestData::AddTestModeReactor(&reactor);
    // Without an open editor there is nothing to test.
    EXPECT_EQ(host.service->OpenTestMode(host.document), 5100);
    EXPECT_EQ(host.service->GetTestData(), nullptr);

    host.service->AfterBEDITStarted(host.document, host.drawing.doorId, host.drawing.doorId, false);
    EXPECT_EQ(host.service->OpenTestMode(host.document), 5100);
    const CFxCustBlockTestData* first = host.service->GetTestData();
    ASSERT_NE(first, nullptr);
    CFxDocument* firstWindow = first->GetTestDocument();
    // The title ends with the name GetBlockName picks; with the editor open that is the edited
    // block's name, DOOR.
    EXPECT_EQ(firstWindow->GetTitle(), CFxString(L"Test Block Window - DOOR"));
    // Only the window opened for testing counts as test mode, not the document being edited.
    EXPECT_TRUE(host.service->IsTestMode(firstWindow));
    EXPECT_FALSE(host.service->IsTestMode(host.document));
    // The reactor sees the door id exactly once before and once after it is copied into the
    // window's drawing.
    EXPECT_EQ(reactor.before, std::vector<OdDbObjectId>{host.drawing.doorId});
    EXPECT_EQ(reactor.after, std::vector<OdDbObjectId>{host.drawing.doorId});
    // The window's model space holds a single reference to its own DOOR block, whose leaf measures
    // 10.
    OdDbObjectIdArray inserted = entitiesOf(firstWindow->GetDatabase()->getModelSpaceId());
    ASSERT_EQ(inserted.size(), 1u);
    const OdDbBlockReferencePtr reference = open<OdDbBlockReference>(inserted[0]);
    ASSERT_FALSE(reference.isNull());
    EXPECT_EQ(open<OdDbBlockTableRecord>(reference->blockTableRecord())->getName(), OdString(L"DOOR"));
    EXPECT_EQ(leafLength(reference->blockTableRecord()), 10.0);

    // The edited document is made active again before a second window is asked for, which replaces
    // the first.
    host.manager.ActivateDocument(host.document);
    host.service->OpenTestMode(host.document);
    ASSERT_NE(host.service->GetTestData(), nullptr);
    CFxDocument* secondWindow = host.service->GetTestData()->GetTestDocument();
    EXPECT_NE(secondWindow, firstWindow);
    // The first window goes once control is back in the event loop.
    EXPECT_TRUE(host.manager.HasDocument(firstWindow));
    // The first window's removal is posted, not immediate, and runs only when posted events are
    // processed here.
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(host.manager.HasDocument(firstWindow));

    // Ending the editor closes the window it opened.
    host.service->BeforeBEDITEnded(host.document, false);
    EXPECT_EQ(host.service->GetTestData(), nullptr);
    // The second window is removed the same deferred way, and the edited document is active
    // afterwards.
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(host.manager.HasDocument(secondWindow));
    EXPECT_EQ(host.manager.GetActiveDocument(), host.document);
    CFxCustBlockTestData::RemoveTestModeReactor(&reactor);
}

TEST(CustBlockUtilsImplEditor, ADetachedTestWindowStaysOpenAsAnOrdinaryDocument)
{
    Host host;
    host.service->AfterBEDITStarted(host.document, host.drawing.doorId, host.drawing.doorId, false);
    host.document->SetDisplaySetting(7);
    host.service->OpenTestMode(host.document);
    CFxDocument* window = host.service->GetTestData()->GetTestDocument();
    // On opening, the window takes over the edited document's display setting, here 7.
    EXPECT_EQ(window->GetDisplaySetting(), 7);
    // Detaching the window's database releases the test data at once, but the window stays a
    // document and its display setting returns to the default.
    host.manager.DetachDatabase(window);
    EXPECT_EQ(host.service->GetTestData(), nullptr);
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(host.manager.HasDocument(window));
    EXPECT_EQ(window->GetDisplaySetting(), CFxDocument::kDefaultDisplaySetting);
    host.service->BeforeBEDITEnded(host.document, false);
}

TEST(CustBlockUtilsImplEditor, TheTestWindowsBlockNameIsTheFirstValidOne)
{
    Host host;
    // No editor and no valid editor name: the drawing file's base name.
    host.document->SetBlockEditorBlockName(L"Door:Left");
    EXPECT_EQ(CFxCustBlockTestData::GetBlockName(host.document), CFxString(L"plan.rev"));
    host.document->SetBlockEditorBlockName(L"Door Left");
    EXPECT_EQ(CFxCustBlockTestData::GetBlockName(host.document), CFxString(L"Door Left"));
    host.service->AfterBEDITStarted(host.document, host.drawing.doorId, host.drawing.doorId, false);
    // With the editor open, the edited block's name comes ahead of the name set on the document.
    EXPECT_EQ(CFxCustBlockTestData::GetBlockName(host.document), CFxString(L"DOOR"));
    host.service->BeforeBEDITEnded(host.document, false);
    // With a null database and the base name a|b holding an invalid character, GetBlockName falls
    // back to the fixed name block.
    CFxDocument* unnamed = host.manager.CreateDocument(OdDbDatabasePtr(), CFxString(L"/tmp/a|b.dwg"));
    EXPECT_EQ(CFxCustBlockTestData::GetBlockName(unnamed), CFxString(L"block"));
    for (const wchar_t* bad : {L"", L"a<b", L"a>b", L"a/b", L"a\\b", L"a\nb", L"a:b", L"a;b", L"a?b", L"a*b", L"a|b", L"a,b",
                               L"a=b", L"a`b"})
        EXPECT_FALSE(CFxCustBlockTestData::IsValidBlockName(bad)) << CFxString(bad).ToUtf8();
}

TEST(CustBlockUtilsImplEditor, TheSelectionFilterLetsThroughPathsEndingInAListedObject)
{
    DoorDrawing drawing;
    CFxCustBlockSelectionFilter filter;
    const CFxSelectionData data;
    // The path runs from the door to the leaf; the filter judges a path by its last id.
    const OdDbFullSubentPath leafPath(OdDbObjectIdArray().append(drawing.doorId).append(drawing.leafId), OdDbSubentId());
    EXPECT_FALSE(filter.IsValid(leafPath, data));
    filter.addObjectForFilter(drawing.leafId);
    filter.addObjectForFilter(OdDbObjectIdArray().append(drawing.leafId).append(drawing.handleId));
    // Adding the leaf alone and then the leaf with the handle keeps the duplicate, giving three
    // entries.
    EXPECT_EQ(filter.getObjectIdArrayFilter().size(), 3u);
    EXPECT_TRUE(filter.IsValid(leafPath, data));
    // The same two ids in reverse order end in the door, which is not listed.
    EXPECT_FALSE(filter.IsValid(OdDbFullSubentPath(OdDbObjectIdArray().append(drawing.leafId).append(drawing.doorId),
                                                   OdDbSubentId()),
                                data));
    EXPECT_FALSE(filter.IsValid(OdDbFullSubentPath(OdDbObjectIdArray(), OdDbSubentId()), data));
    // Replacing the list with an empty array drops every entry, the leaf included.
    filter.setObjectIdArrayFilter(OdDbObjectIdArray());
    EXPECT_FALSE(filter.IsValidObjectId(drawing.leafId));
}

TEST(CustBlockUtilsImplEditor, EveryOperationSurvivesAHostWithoutServices)
{
    // This relies on every earlier Host destructor having cleared the global services.
    ASSERT_EQ(GetFxSystemServices(), nullptr);
    DoorDrawing drawing;
    CFxCustBlockUtilsImpl service;
    // A document made directly, outside any document manager.
    CFxDocument loose(drawing.db);
    service.AfterBEDITStarted(&loose, drawing.doorId, drawing.doorId, false);
    // The forbidden-command alert still refuses while the editor is open, even though no host can
    // show it.
    EXPECT_TRUE(service.AlertCommandIsNotAllowedInsideEditor(&loose, L"SAVE"));
    EXPECT_EQ(service.OpenTestMode(&loose), 5100);
    EXPECT_EQ(service.GetTestData(), nullptr);
    // WriteWarnings still clears the bits even though nothing can be shown.
    service.SetWarning(drawing.db, 1);
    service.WriteWarnings(&loose);
    EXPECT_EQ(service.GetWarning(drawing.db), 0u);
    OdArray<const OdRxClass*> classes;
    OdDbObjectIdArray ids;
    OdGePoint3d point;
    // Every query about custom entities and visibility answers false or zero, and the active graph
    // is null.
    EXPECT_FALSE(service.FilterOutCustomBlocks(classes));
    EXPECT_FALSE(service.FilterOutCustomBlockEntities(ids));
    EXPECT_FALSE(service.IsTemporaryCustomEntity(OdDbObjectPtr()));
    EXPECT_FALSE(service.GetTemporaryCustomEntityPoint(OdDbObjectPtr(), 0, point));
    EXPECT_FALSE(service.SetActiveVisibilityStateIndex(drawing.doorId, 0));
    EXPECT_EQ(service.GetVisibilityStateCount(drawing.doorId), 0);
    EXPECT_EQ(service.GetVisibilityElementCount(drawing.doorId), 0);
    EXPECT_EQ(service.GetActiveGraph(OdDb::kForRead), CFxDbCustBlockGraphPtr());
    service.BeforeBEDITEnded(&loose, false);
    EXPECT_FALSE(service.IsBEDITActive(&loose));
    // Without the module's service the host's base answers as a host without customizable blocks.
    EXPECT_EQ(CFxCustBlockUtils::Get(), &service);
}
