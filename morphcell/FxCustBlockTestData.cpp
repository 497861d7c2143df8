// The block editor's test window: making it from the edited block, closing and detaching it.
#include "FxCustBlockTestData.h"

#include "FxCustBlockUtilsImpl.h"

#include "CFxTranslate.h"
#include "FxDocumentManager.h"
#include "FxSystemServices.h"

#include "base/OdError.h"
#include "db/OdDbBlockTableRecord.h"
#include "db/OdDbObjectIterator.h"
#include "entities/OdDbAttribute.h"
#include "entities/OdDbAttributeDefinition.h"
#include "entities/OdDbBlockReference.h"
#include "ge/OdGeMatrix3d.h"

#include <QFileInfo>

#include <algorithm>

// Shared by every test window. The reactors are borrowed pointers, so a reactor has to remove
// itself before it is destroyed.
std::vector<CFxCustBlockTestModeReactor*> CFxCustBlockTestData::m_vecTestModeReactors;

namespace
{
CFxDocumentManager* documentManager()
{
    CFxSystemServices* services = GetFxSystemServices();
    // Null when no system services are installed, so callers check the manager before they use it.
    return services ? services->GetDocumentManager() : nullptr;
}

/// Appends to reference an attribute for every attribute definition of its block.
void AppendAttributes(OdDbBlockReference* reference, const OdDbBlockTableRecord* block)
{
    // Skips entities that are not attribute definitions, and skips constant definitions. Each
    // definition left yields one attribute, placed with the reference's block transform.
    for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step())
    {
        const OdDbAttributeDefinitionPtr definition = OdDbAttributeDefinition::cast(it->objectId().openObject());
        if (definition.isNull() || definition->isConstant())
            continue;
        OdDbAttributePtr attribute = OdDbAttribute::createObject();
        attribute->setAttributeFromBlock(definition.get(), reference->blockTransform());
        reference->appendAttribute(attribute.get());
    }
}
} // namespace

CFxCustBlockTestData::CFxCustBlockTestData(CFxDocument* testDocument, CFxDocument* sourceDocument, const CFxString& blockName)
    : m_testDocument(testDocument), m_sourceDocument(sourceDocument), m_blockName(blockName)
{
}

bool CFxCustBlockTestData::IsValidBlockName(const CFxString& name)
{
    // Any of these characters anywhere rejects the name; e.g. "Door:1" fails at ':' and
    // GetBlockName moves on to its next candidate.
    static const std::wstring kForbidden = L"<>/\\\n:;?*|,=`";
    return !name.IsEmpty() && name.str().find_first_of(kForbidden) == std::wstring::npos;
}

CFxString CFxCustBlockTestData::GetBlockName(CFxDocument* document)
{
    CFxCustBlockUtils* service = CFxCustBlockUtils::Get();
    if (document && service)
    {
        // An original id that does not open to a block table record yields a null pointer, and
        // this candidate is skipped.
        const OdDbBlockTableRecordPtr original = OdDbBlockTableRecord::cast(service->GetOriginalBlockId(document).openObject());
        if (!original.isNull() && IsValidBlockName(original->getName()))
            return original->getName();
    }
    // The host's block-editor name is used only when document is the active one.
    if (document && document == ACTIVE_DOCUMENT() && IsValidBlockName(document->GetBlockEditorBlockName()))
        return document->GetBlockEditorBlockName();
    if (document)
    {
        // completeBaseName keeps everything before the last dot: /plans/door.v2.dwg gives door.v2.
        const CFxString baseName = QFileInfo(document->GetFilePath().ToQString()).completeBaseName();
        if (IsValidBlockName(baseName))
            return baseName;
    }
    return CFxString(L"block");
}

CFxCustBlockTestData* CFxCustBlockTestData::CreateTestDocument(CFxDocument* sourceDocument)
{
    CFxCustBlockUtils* service = CFxCustBlockUtils::Get();
    // Without an open block editor there is no block to copy.
    if (!service || !service->IsBEDITActive(sourceDocument))
        return nullptr;
    const OdDbObjectId blockId = service->GetCurrentBlockId(sourceDocument);
    CFxDocumentManager* manager = documentManager();
    if (blockId.isNull() || !manager)
        return nullptr;
    const CFxString blockName = GetBlockName(sourceDocument);
    // The document exists before the copy starts, so a failed copy leaves a document that the
    // catch below has to close.
    CFxDocument* testDocument = manager->CreateDocument();
    testDocument->SetTitle(CFxTranslate::Tr("custblock", "Test Block Window - %1").ToQString().arg(blockName.ToQString()));
    // Carries the source's display setting over; DetachTestDocument later puts it back to the
    // default.
    testDocument->SetDisplaySetting(sourceDocument->GetDisplaySetting());
    try
    {
        FillTestDocument(sourceDocument, testDocument, blockId, blockName);
    }
    catch (const OdError&)
    {
        // The half-made window goes once its own notifications are over.
        manager->ActivateDocument(sourceDocument);
        manager->CloseDocumentLater(testDocument);
        // No test data is made for a failed copy, so every returned object stands for a filled
        // window.
        return nullptr;
    }
    // Returned raw from new, so the caller takes ownership.
    return new CFxCustBlockTestData(testDocument, sourceDocument, blockName);
}

void CFxCustBlockTestData::FillTestDocument(CFxDocument* sourceDocument, CFxDocument* testDocument,
                                            const OdDbObjectId& blockId, const CFxString& blockName)
{
    OdDbDatabase* testDatabase = testDocument->GetDatabase();
    // Undo recording stays off while the window is built. If an OdError is thrown before the end,
    // recording stays off, but CreateTestDocument then closes that document.
    testDatabase->disableUndoRecording(true);
    // Loops over a copy, so a reactor that adds or removes reactors in its callback leaves the
    // loops intact. Both loops tell the same reactors.
    const std::vector<CFxCustBlockTestModeReactor*> reactors = m_vecTestModeReactors;
    for (CFxCustBlockTestModeReactor* reactor : reactors)
        reactor->BeforeCopyBlock(blockId);
    // wblock makes a separate database from the block; insert then brings that database into the
    // test drawing as a block definition named blockName.
    const OdDbDatabasePtr copy = sourceDocument->GetDatabase()->wblock(blockId);
    for (CFxCustBlockTestModeReactor* reactor : reactors)
        reactor->AfterCopyBlock(blockId);
    const OdDbObjectId insertedId = testDatabase->insert(blockName, copy.get());
    const OdDbBlockTableRecordPtr inserted = OdDbBlockTableRecord::cast(insertedId.openObject());
    OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
    // The reference keeps its default position, so the block shows at the origin.
    reference->setBlockTableRecord(insertedId);
    const OdDbBlockTableRecordPtr modelSpace =
        OdDbBlockTableRecord::cast(testDatabase->getModelSpaceId().openObject(OdDb::kForWrite));
    modelSpace->appendOdDbEntity(reference.get());
    // Attributes are added after the reference is appended to model space, so the reference
    // already belongs to the test database when it takes them.
    AppendAttributes(reference.get(), inserted.get());
    testDatabase->disableUndoRecording(false);
}

void CFxCustBlockTestData::CloseTestDocument()
{
    CFxDocumentManager* manager = documentManager();
    if (!manager)
        return;
    if (m_sourceDocument)
        manager->ActivateDocument(m_sourceDocument);
    // The close is deferred, as on the failure path of CreateTestDocument. Without a source
    // document nothing is activated first.
    manager->CloseDocumentLater(m_testDocument);
}

void CFxCustBlockTestData::DetachTestDocument()
{
    if (m_testDocument)
        m_testDocument->SetDisplaySetting(CFxDocument::kDefaultDisplaySetting);
}

void CFxCustBlockTestData::AddTestModeReactor(CFxCustBlockTestModeReactor* reactor)
{
    // Null and already registered reactors are ignored, so each reactor is told once per copy.
    if (reactor && std::find(m_vecTestModeReactors.begin(), m_vecTestModeReactors.end(), reactor) == m_vecTestModeReactors.end())
        m_vecTestModeReactors.push_back(reactor);
}

void CFxCustBlockTestData::RemoveTestModeReactor(CFxCustBlockTestModeReactor* reactor)
{
    // Erase-remove drops every occurrence; an unregistered reactor leaves the list unchanged.
    m_vecTestModeReactors.erase(std::remove(m_vecTestModeReactors.begin(), m_vecTestModeReactors.end(), reactor),
                                m_vecTestModeReactors.end());
}
