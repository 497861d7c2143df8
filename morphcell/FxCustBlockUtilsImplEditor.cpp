// The utilities service and the block editor: editing contexts, the editor's alerts, the warnings
// collected per drawing, the test window and what the document manager tells the service.
#include "FxCustBlockUtilsImpl.h"

#include "FxCustBlockContextBase.h"
#include "FxCustBlockTestData.h"
#include "database/FxDbCustBlockGraph.h"

#include "CFxTranslate.h"
#include "FxAssertReporter.h"
#include "FxCustBlockUtilsFull.h"
#include "FxDocumentManager.h"
#include "FxSystemServices.h"

#include <algorithm>

namespace
{
/// Shows an editor alert (translated in "custblock_alert", %1 replaced by argument when given).
void ShowAlert(const char* text, const CFxString& argument, CFxDocument* document)
{
    // Without system services no alert is shown. The argument is substituted only when the
    // translated text contains %1, so texts without the placeholder are shown unchanged.
    CFxSystemServices* services = GetFxSystemServices();
    if (!services)
        return;
    QString shown = CFxTranslate::Tr("custblock_alert", text).ToQString();
    if (shown.contains(QLatin1String("%1")))
        shown = shown.arg(argument.ToQString());
    services->Alert(CFxString(shown), document);
}
} // namespace

bool CFxCustBlockUtilsImpl::IsBEDITActive(CFxDocument* document) const
{
    // The editor counts as active for a document exactly while a context for it is held in
    // m_mActiveBlocks.
    return m_mActiveBlocks.count(document) != 0;
}

CFxCustBlockContextBase* CFxCustBlockUtilsImpl::GetContext(CFxDocument* document) const
{
    const auto found = m_mActiveBlocks.find(document);
    return found == m_mActiveBlocks.end() ? nullptr : found->second.get();
}

void CFxCustBlockUtilsImpl::AfterBEDITStarted(CFxDocument* document, const OdDbObjectId& currentBlockId,
                                              const OdDbObjectId& originalBlockId, bool flag)
{
    // Reactors are called from a copy, so a reactor that adds or removes reactors during its
    // callback does not upset the loop.
    const std::vector<CFxCustBlockBEDITReactor*> reactors = m_beditReactors;
    for (CFxCustBlockBEDITReactor* reactor : reactors)
        reactor->AfterBEDITStarted(document, currentBlockId, originalBlockId, flag);
    const bool alreadyOpen = IsBEDITActive(document);
    FX_ASSERT(!alreadyOpen);
    // A second start for the same document is ignored after the assert, although the reactors have
    // already been told of it.
    if (alreadyOpen)
        return;
    CFxCustBlockUtilsFull* full = CFxCustBlockUtilsFull::Get();
    // The full service's context is preferred; the base context is the fallback when that service
    // is absent or returns none.
    std::unique_ptr<CFxCustBlockContextBase> context(full ? full->CreateContext(document, originalBlockId, currentBlockId) : nullptr);
    if (!context)
        context.reset(new CFxCustBlockContextBase(document, originalBlockId, currentBlockId));
    // Begin runs before the context is stored, so IsBEDITActive is still false during Begin.
    context->Begin(flag);
    m_mActiveBlocks[document] = std::move(context);
}

void CFxCustBlockUtilsImpl::BeforeBSAVE(CFxDocument* document)
{
    if (CFxCustBlockContextBase* context = GetContext(document))
        context->BeginCopyFromCurrent();
}

void CFxCustBlockUtilsImpl::AfterBSAVE(CFxDocument* document)
{
    if (CFxCustBlockContextBase* context = GetContext(document))
        context->EndCopyFromCurrent();
}

void CFxCustBlockUtilsImpl::OnBEDITBlockChanged(CFxDocument* document, const OdDbObjectId& blockId)
{
    // Changing the edited block first closes any test window tied to this document.
    CloseTestMode(document);
    if (CFxCustBlockContextBase* context = GetContext(document))
        context->SetOriginalBlockId(blockId);
}

void CFxCustBlockUtilsImpl::BeforeBEDITEnded(CFxDocument* document, bool discard)
{
    const std::vector<CFxCustBlockBEDITReactor*> reactors = m_beditReactors;
    for (CFxCustBlockBEDITReactor* reactor : reactors)
        reactor->BeforeBEDITEnded(document, discard);
    // The source is cleared before the test window closes, so the test window ends without a link
    // back to the editor being ended.
    if (m_pTestData && document && m_pTestData->GetSourceDocument() == document)
    {
        m_pTestData->ClearSourceDocument();
        CloseTestMode(m_pTestData->GetTestDocument());
    }
    const auto found = m_mActiveBlocks.find(document);
    if (found == m_mActiveBlocks.end())
        return;
    // Out of the map before End runs, so that the context is gone whatever End calls.
    std::unique_ptr<CFxCustBlockContextBase> context = std::move(found->second);
    m_mActiveBlocks.erase(found);
    // A discarded edit erases the current block first and then ends with false; a kept edit ends
    // with true.
    if (discard)
        context->EraseCurrent();
    context->End(!discard);
}

OdDbObjectId CFxCustBlockUtilsImpl::GetOriginalBlockId(CFxDocument* document)
{
    const CFxCustBlockContextBase* context = GetContext(document);
    return context ? context->GetOriginalBlockId() : OdDbObjectId();
}

OdDbObjectId CFxCustBlockUtilsImpl::GetCurrentBlockId(CFxDocument* document)
{
    const CFxCustBlockContextBase* context = GetContext(document);
    return context ? context->GetCurrentBlockId() : OdDbObjectId();
}

void CFxCustBlockUtilsImpl::AddBEDITReactor(CFxCustBlockBEDITReactor* reactor)
{
    // Null and already-registered reactors are ignored, so each reactor is called at most once per
    // event.
    if (reactor && std::find(m_beditReactors.begin(), m_beditReactors.end(), reactor) == m_beditReactors.end())
        m_beditReactors.push_back(reactor);
}

void CFxCustBlockUtilsImpl::RemoveBEDITReactor(CFxCustBlockBEDITReactor* reactor)
{
    // Removing a reactor that is not registered changes nothing.
    m_beditReactors.erase(std::remove(m_beditReactors.begin(), m_beditReactors.end(), reactor), m_beditReactors.end());
}

void CFxCustBlockUtilsImpl::ShowIcons(CFxDocument* document, const OdArray<OdDbObjectId>* ids)
{
    // The icon calls are forwarded only while the document has an editor context, and do nothing
    // otherwise.
    if (CFxCustBlockContextBase* context = GetContext(document))
        context->ShowIcons(ids);
}

void CFxCustBlockUtilsImpl::HideIcons(CFxDocument* document, const OdArray<OdDbObjectId>* ids)
{
    if (CFxCustBlockContextBase* context = GetContext(document))
        context->HideIcons(ids);
}

void CFxCustBlockUtilsImpl::ResetIcons(CFxDocument* document, const OdArray<OdDbObjectId>* ids)
{
    if (CFxCustBlockContextBase* context = GetContext(document))
        context->ResetIcons(ids);
}

CFxDbCustBlockGraphPtr CFxCustBlockUtilsImpl::GetActiveGraph(OdDb::OpenMode mode) const
{
    // No active document or database gives a null graph.
    const CFxDocument* document = ACTIVE_DOCUMENT();
    if (!document || !document->GetDatabase())
        return CFxDbCustBlockGraphPtr();
    return GetGraph(CFxDatabase::GetActiveBlockId(document->GetDatabase()), mode);
}

bool CFxCustBlockUtilsImpl::AlertChangingVariableIsNotAllowedInsideEditor(CFxDocument* document, const CFxString& name) const
{
    // True means the change is refused and an alert was shown; false lets the caller go on.
    if (!IsBEDITActive(document))
        return false;
    ShowAlert("Cannot change %1 while block editor is active", name, document);
    return true;
}

bool CFxCustBlockUtilsImpl::AlertCommandIsNotAllowedInsideEditor(CFxDocument* document, const CFxString& command) const
{
    if (!IsBEDITActive(document))
        return false;
    // An empty command name uses the text that has no placeholder.
    if (command.IsEmpty())
        ShowAlert("Command not allowed during block editing", command, document);
    else
        ShowAlert("%1 command not allowed during block editing", command, document);
    return true;
}

bool CFxCustBlockUtilsImpl::AlertCommandIsAllowedInsideEditorOnly(CFxDocument* document, const CFxString& command, bool alert) const
{
    // The reverse test: this returns true, refusing the command, when the editor is not active.
    // The alert is optional and is shown without a document.
    if (IsBEDITActive(document))
        return false;
    if (alert)
        ShowAlert("%1 command is active in block editor only", command, nullptr);
    return true;
}

bool CFxCustBlockUtilsImpl::FilterOutCustomBlocks(OdArray<const OdRxClass*>& classes) const
{
    const CFxCustBlockUtilsFull* full = CFxCustBlockUtilsFull::Get();
    // Each of these filters and queries answers false when the full service is absent.
    return full && full->FilterOutCustomBlocks(classes);
}

bool CFxCustBlockUtilsImpl::FilterOutCustomBlockEntities(OdArray<OdDbObjectId>& ids) const
{
    const CFxCustBlockUtilsFull* full = CFxCustBlockUtilsFull::Get();
    return full && full->FilterOutCustomBlockEntities(ids);
}

bool CFxCustBlockUtilsImpl::IsTemporaryCustomEntity(OdSmartPtr<OdDbObject> object) const
{
    const CFxCustBlockUtilsFull* full = CFxCustBlockUtilsFull::Get();
    return full && full->IsTemporaryCustomEntity(object);
}

bool CFxCustBlockUtilsImpl::GetTemporaryCustomEntityPoint(OdSmartPtr<OdDbObject> object, unsigned int index, OdGePoint3d& point) const
{
    const CFxCustBlockUtilsFull* full = CFxCustBlockUtilsFull::Get();
    return full && full->GetTemporaryCustomEntityPoint(object, index, point);
}

void CFxCustBlockUtilsImpl::WriteWarnings(CFxDocument* document)
{
    OdDbDatabase* database = document ? document->GetDatabase() : nullptr;
    CFxSystemServices* services = GetFxSystemServices();
    // The warning is shown only for the active document and only when bit 1 of its warning flags
    // is set. m_warnings is cleared in every case.
    if (database && document == ACTIVE_DOCUMENT() && services && (GetWarning(database) & 1u))
        services->ShowWarning(CFxTranslate::Tr("custblock_alert", "This drawing contains custom blocks from a more recent version."));
    m_warnings.clear();
}

int CFxCustBlockUtilsImpl::OpenTestMode(CFxDocument* document)
{
    // Only one test window is held at a time, so an open one is closed before the new one is
    // created.
    if (m_pTestData)
    {
        m_pTestData->ClearSourceDocument();
        CloseTestMode(m_pTestData->GetTestDocument());
    }
    m_pTestData.reset(CFxCustBlockTestData::CreateTestDocument(document));
    return kTestModeResult;
}

bool CFxCustBlockUtilsImpl::IsTestMode(const CFxDocument* document) const
{
    return m_pTestData && document && m_pTestData->GetTestDocument() == document;
}

int CFxCustBlockUtilsImpl::CloseTestMode(CFxDocument* document)
{
    // Acts only for the test document or its source; any other document leaves the test data
    // alone.
    if (!m_pTestData || !document ||
        (document != m_pTestData->GetTestDocument() && document != m_pTestData->GetSourceDocument()))
        return kTestModeResult;
    if (document != m_pTestData->GetTestDocument())
        m_pTestData->ClearSourceDocument();
    // Out of the field first: closing the window tells the service about it again.
    std::unique_ptr<CFxCustBlockTestData> testData = std::move(m_pTestData);
    testData->CloseTestDocument();
    return kTestModeResult;
}

// Detaching drops the test data after DetachTestDocument without closing the window.
int CFxCustBlockUtilsImpl::DetachTestMode(CFxDocument* document)
{
    if (m_pTestData && document && document == m_pTestData->GetTestDocument())
    {
        std::unique_ptr<CFxCustBlockTestData> testData = std::move(m_pTestData);
        testData->DetachTestDocument();
    }
    return kTestModeResult;
}

void CFxCustBlockUtilsImpl::DocumentToBeDestroyed(CFxDocument* document)
{
    // An editor whose document goes ends with it: its context would keep the destroyed document.
    if (IsBEDITActive(document))
        BeforeBEDITEnded(document, false);
    if (!m_pTestData || !document)
        return;
    if (document == m_pTestData->GetSourceDocument())
    {
        m_pTestData->ClearSourceDocument();
        CloseTestMode(m_pTestData->GetTestDocument());
    }
    else if (document == m_pTestData->GetTestDocument())
        m_pTestData.reset();
}

void CFxCustBlockUtilsImpl::DatabaseDetached(CFxDocument* document)
{
    DetachTestMode(document);
    // Passing false ends any active editor with End(true), as on a normal exit.
    BeforeBEDITEnded(document, false);
}
