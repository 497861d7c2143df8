// The host's documents: the document manager with its active document and reactors, closing a
// document later through the posted custom event, the block editor's block of a drawing, and the
// optional block-editor service's slot.
#include "FxCustBlockUtilsFull.h"
#include "FxCustomEvent.h"
#include "FxDocumentManager.h"
#include "FxSystemServices.h"

#include "ge/OdGePoint3d.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace
{
/// Writes down every notification as "what:title".
class Recorder : public CFxDocumentManagerReactor
{
public:
    // The notifications in the order they arrived.
    std::vector<std::string> log;
    // Set so that the reactor can remove itself while it is being notified.
    CFxDocumentManager* manager = nullptr;
    // When true, the reactor removes itself from inside DocumentToBeDestroyed. This checks that
    // the manager tolerates that.
    bool removeSelfOnDestroy = false;

    void DocumentCreated(CFxDocument* d) override { log.push_back("created:" + d->GetTitle().ToUtf8()); }
    void DocumentActivated(CFxDocument* d) override { log.push_back("activated:" + d->GetTitle().ToUtf8()); }
    void DocumentToBeDestroyed(CFxDocument* d) override
    {
        // "+db" or "-db" records whether the document still had its database when it was
        // destroyed.
        log.push_back("destroyed:" + d->GetTitle().ToUtf8() + (d->GetDatabase() ? "+db" : "-db"));
        if (removeSelfOnDestroy)
            manager->RemoveReactor(this);
    }
    void DatabaseDetached(CFxDocument* d) override { log.push_back("detached:" + d->GetTitle().ToUtf8()); }
};

// The application is a function-local static, so it is made once per process and only by the tests
// that call this function. argc and argv are static because the application must outlive them
// otherwise.
QCoreApplication& application()
{
    static int argc = 1;
    static char name[] = "host_FxDocumentManagerTest";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}
} // namespace

TEST(DocumentManager, DocumentsAreMadeActivatedDetachedAndClosedWithTheReactorsTold)
{
    CFxDocumentManager manager;
    Recorder recorder;
    recorder.manager = &manager;
    manager.AddReactor(&recorder);
    manager.AddReactor(&recorder); // once only
    CFxDocument* first = manager.CreateDocument();
    first->SetTitle(L"first");
    // Creating a document also makes it active, which the log shows as a "created" entry followed
    // by an "activated" entry.
    CFxDocument* second = manager.CreateDocument(OdDbDatabase::createObject(), L"/plans/b.dwg");
    second->SetTitle(L"second");
    EXPECT_EQ(manager.GetActiveDocument(), second);
    EXPECT_EQ(second->GetFilePath(), CFxString(L"/plans/b.dwg"));
    EXPECT_EQ(manager.FindDocument(first->GetDatabase()), first);
    // A null database matches no document.
    EXPECT_EQ(manager.FindDocument(nullptr), nullptr);
    manager.ActivateDocument(first);
    manager.ActivateDocument(first); // already active: not told again
    manager.DetachDatabase(first);
    EXPECT_EQ(first->GetDatabase(), nullptr);
    manager.DetachDatabase(first); // nothing left to detach
    // This is switched on just before the close, so the reactor removes itself during the destroy
    // notification. The second close then reaches no reactor.
    recorder.removeSelfOnDestroy = true;
    manager.CloseDocument(first);
    manager.CloseDocument(first); // unknown by now
    // Closing a document that is not active leaves the active document unchanged.
    EXPECT_EQ(manager.GetActiveDocument(), second);
    EXPECT_EQ(manager.GetDocuments(), std::vector<CFxDocument*>{second});
    // Titles are set after creation, so the first two notifications name no title.
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"created:", "activated:", "created:", "activated:", "activated:first",
                                                      "detached:first", "destroyed:first-db"}));
}

TEST(DocumentManager, ADocumentClosedLaterGoesWhenPostedEventsAreDelivered)
{
    // The posted close is only delivered with an application, so this call makes sure one exists.
    application();
    CFxDocumentManager manager;
    CFxDocument* document = manager.CreateDocument();
    manager.CloseDocumentLater(document);
    // CloseDocumentLater only posts an event, so the document is still there until events are
    // delivered.
    EXPECT_TRUE(manager.HasDocument(document));
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(manager.HasDocument(document));
    // Closing the only document leaves no active document.
    EXPECT_EQ(manager.GetActiveDocument(), nullptr);
}

TEST(DocumentManager, TheActiveDocumentAndTheEditorsBlockNeedServicesAndAManager)
{
    OdDbDatabasePtr db = OdDbDatabase::createObject();
    // With no system services installed, there is neither an active document nor an active block.
    EXPECT_EQ(ACTIVE_DOCUMENT(), nullptr);
    EXPECT_TRUE(CFxDatabase::GetActiveBlockId(db).isNull());
    CFxSystemServices services;
    CFxSystemServices::Set(&services);
    // Services alone are not enough; a document manager must be set on them too.
    EXPECT_EQ(ACTIVE_DOCUMENT(), nullptr);
    CFxDocumentManager manager;
    services.SetDocumentManager(&manager);
    CFxDocument* document = manager.CreateDocument(db);
    // The new document is active and can be reached through the installed services.
    EXPECT_EQ(ACTIVE_DOCUMENT(), document);
    document->SetActiveBlockId(db->getModelSpaceId());
    EXPECT_EQ(CFxDatabase::GetActiveBlockId(db), db->getModelSpaceId());
    EXPECT_FALSE(document->IsCommandActive());
    document->SetCommandActive(true);
    EXPECT_TRUE(document->IsCommandActive());
    // A database that belongs to no document gives a null block id.
    EXPECT_TRUE(CFxDatabase::GetActiveBlockId(OdDbDatabase::createObject()).isNull());
    // The services are local, so the slot is cleared before they are destroyed.
    CFxSystemServices::Set(nullptr);
}

TEST(DocumentManager, TheFullServiceSlotHoldsOneAndItsBaseAnswersAsAHostWithoutIt)
{
    EXPECT_EQ(CFxCustBlockUtilsFull::Get(), nullptr);
    {
        CFxCustBlockUtilsFull full;
        EXPECT_EQ(CFxCustBlockUtilsFull::Set(&full), nullptr);
        EXPECT_EQ(CFxCustBlockUtilsFull::Get(), &full);
        OdArray<const OdRxClass*> classes;
        OdDbObjectIdArray ids;
        OdGePoint3d point;
        // The base of the full service creates nothing and filters nothing.
        EXPECT_EQ(full.CreateContext(nullptr, OdDbObjectId(), OdDbObjectId()), nullptr);
        EXPECT_FALSE(full.FilterOutCustomBlocks(classes));
        EXPECT_FALSE(full.FilterOutCustomBlockEntities(ids));
        EXPECT_FALSE(full.IsTemporaryCustomEntity(OdDbObjectPtr()));
        EXPECT_FALSE(full.GetTemporaryCustomEntityPoint(OdDbObjectPtr(), 0, point));
        EXPECT_FALSE(full.SetActiveVisibilityStateIndex(OdDbObjectId(), 0));
    }
    // When the full service is destroyed, its slot is emptied.
    EXPECT_EQ(CFxCustBlockUtilsFull::Get(), nullptr);
}
