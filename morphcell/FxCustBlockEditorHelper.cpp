// The edit scope on one block reference: a transaction around fetching the graph with the
// reference's values, giving the reference its own block instance, evaluating and storing.
#include "FxCustBlockEditorHelper.h"

#include "FxCustBlockUtilsImpl.h"
#include "database/FxDbCustBlockGraph.h"
#include "database/FxDbCustBlockGraphInstanceContext.h"
#include "database/FxDbCustBlockStorage.h"

#include "CFxTranslate.h"
#include "FxAssertReporter.h"
#include "FxDocumentManager.h"
#include "FxSystemServices.h"

#include "base/OdError.h"
#include "db/OdResBuf.h"
#include "entities/OdDbBlockReference.h"

namespace
{
/// Whether there is an active document and its drawing is not database.
bool IsForeign(const OdDbDatabase* database)
{
    const CFxDocument* active = ACTIVE_DOCUMENT();
    return active && active->GetDatabase() != database;
}

/// Whether the active document is in a state in which other drawings may not be changed.
bool ActiveDocumentIsBusy()
{
    const CFxDocument* active = ACTIVE_DOCUMENT();
    return active && active->IsCommandActive();
}
} // namespace

CFxCustBlockEditorHelper::CFxCustBlockEditorHelper(OdDbBlockReference* reference) : m_pReference(reference)
{
    FX_ASSERT(reference);
    if (!reference || !reference->database())
        return;
    m_database = reference->database();
    m_database->startTransaction();
    const OdDbObjectId blockId = reference->blockTableRecord();
    const CFxDbCustBlockStoragePtr storage = CFxDbCustBlockStorage::GetStorage(m_database, OdDb::kForRead, false);
    if (storage.isNull() || !storage->IsBlockCustomizable(blockId))
        return;
    m_blockId = blockId;
    m_foreignDatabase = IsForeign(m_database);
}

CFxCustBlockEditorHelper::~CFxCustBlockEditorHelper()
{
    End();
}

bool CFxCustBlockEditorHelper::GetGraph(CFxDbCustBlockGraphPtr& graph, OdDb::OpenMode mode)
{
    if (m_ended)
        return false;
    // Read access serves both modes: the storage changes only through the block instance made
    // below, and a storage opened for write would be filed into the transaction on every step.
    const CFxDbCustBlockStoragePtr storage = CFxDbCustBlockStorage::GetStorage(m_blockId.database(), OdDb::kForRead, false);
    if (storage.isNull())
    {
        if (m_graph.isNull())
            return false;
        graph = m_graph;
        return true;
    }
    if (mode == OdDb::kForWrite && !m_modified)
    {
        m_modified = true;
        if (!MakeBlockPrivate())
            return false;
    }
    if (m_graph.isNull() && !storage->GetUpdatedGraph(m_blockId, m_graph))
        return false;
    graph = m_graph;
    return true;
}

bool CFxCustBlockEditorHelper::MakeBlockPrivate()
{
    const CFxDbCustBlockStoragePtr storage = CFxDbCustBlockStorage::GetStorage(m_blockId.database(), OdDb::kForRead, false);
    if (storage.isNull() || !storage->IsNewBlockInstanceRequired(m_blockId))
        return true;
    const CFxCustBlockUtilsImpl* service = CFxCustBlockUtilsImpl::Get();
    const OdArray<OdDbObjectId> references{m_pReference->objectId()};
    const OdDbObjectId instanceId = service ? service->CreateBlockInstance(m_blockId, &references) : OdDbObjectId();
    // Evaluating on a block other insertions show would change them too: without a block instance
    // of its own the scope hands out no graph for write, and ending it rolls everything back.
    if (instanceId.isNull())
    {
        m_blockId = OdDbObjectId();
        return false;
    }
    m_blockId = instanceId;
    return true;
}

bool CFxCustBlockEditorHelper::End()
{
    if (m_ended)
        return m_committed;
    m_ended = true;
    if (!m_database)
    {
        m_committed = !m_modified;
        return m_committed;
    }
    if (!m_modified)
    {
        Close(false);
        m_committed = true;
        return true;
    }
    bool committed = false;
    if (!m_foreignDatabase || !ActiveDocumentIsBusy())
        committed = EvaluateAndStore();
    Close(committed);
    m_committed = committed;
    return committed;
}

void CFxCustBlockEditorHelper::Cancel()
{
    if (m_ended)
        return;
    m_ended = true;
    m_committed = false;
    if (m_database)
        Close(false);
}

bool CFxCustBlockEditorHelper::EvaluateAndStore()
{
    if (m_graph.isNull() || m_blockId.isNull() || !m_pReference)
        return false;
    try
    {
        m_pReference->assertWriteEnabled();
        if (!m_graph->Evaluate(m_blockId, true, true))
        {
            ShowConstraintsMessage();
            return false;
        }
        CFxDbCustBlockGraphInstanceContext context(m_database, 0);
        const CFxDbCustBlockStoragePtr storage = CFxDbCustBlockStorage::GetStorage(m_database, OdDb::kForWrite, false);
        // Values that cannot be stored would leave the block showing values nothing records.
        const bool stored = !storage.isNull() && storage->SetCustomData(m_blockId, m_graph->SaveInstance(&context));
        FX_ASSERT(stored);
        return stored;
    }
    catch (const OdError&)
    {
        FX_ASSERT(!"OdError");
        return false;
    }
}

CFxString CFxCustBlockEditorHelper::ConstraintsMessage()
{
    static const CFxString text = CFxTranslate::Tr(
        "CFxDbCustBlockGraph",
        "One or more constraints cannot be resolved. You can undo the last action or delete the invalid constraints.");
    return text;
}

void CFxCustBlockEditorHelper::ShowConstraintsMessage() const
{
    // A drawing the user is not working in is changed by the program, which reports for itself.
    if (m_foreignDatabase)
        return;
    if (CFxSystemServices* services = GetFxSystemServices())
        services->ShowWarning(ConstraintsMessage());
}

void CFxCustBlockEditorHelper::Close(bool commit)
{
    if (commit)
        m_database->endTransaction();
    else
        m_database->abortTransaction();
    m_database.release();
    m_graph.release();
}
