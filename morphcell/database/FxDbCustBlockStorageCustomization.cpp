// Stripping customization from blocks and block references: their entries in the storage, and the
// compatibility data another CAD application's dynamic blocks leave on them.
#include "database/FxDbCustBlockStorage.h"

#include "FxCustBlockConverterUtils.h"

#include "db/OdDbBlockTableRecord.h"
#include "db/OdDbDictionary.h"
#include "db/OdResBuf.h"
#include "entities/OdDbBlockReference.h"

namespace
{
/// Extended data the other application keeps on block table records, by application name.
const wchar_t* const kCompatibilityApplications[] = {
    L"AcDbBlockRepETag", L"ACAD", L"AcDbDynamicBlockGUID", L"AcDbDynamicBlockTrueName", L"AcDbDynamicBlockTrueName2",
};

/// Takes the entries under keys out of the extension dictionary of object and erases their objects
/// (left in the drawing without an owner they would only be written out again); the dictionary goes
/// when it is empty then.
void removeExtensionEntries(OdDbObject* object, std::initializer_list<const wchar_t*> keys)
{
    const OdDbDictionaryPtr dictionary = OdDbDictionary::cast(object->extensionDictionary().openObject(OdDb::kForWrite));
    if (dictionary.isNull())
        return;
    for (const wchar_t* key : keys)
    {
        const OdDbObjectId entryId = dictionary->remove(key);
        if (const OdDbObjectPtr entry = entryId.openObject(OdDb::kForWrite))
            entry->erase();
    }
    if (dictionary->numEntries() == 0)
        object->releaseExtensionDictionary();
}

void removeCompatibilityData(OdDbBlockTableRecord* block)
{
    if (CFxCustBlockConverterUtils* converter = CFxCustBlockConverterUtils::Get())
    {
        converter->RemoveCompatibilityData(block->objectId());
        return;
    }
    removeExtensionEntries(block, {L"ACAD_ENHANCEDBLOCK", L"AcDbDynamicBlockRoundTripPurgePreventer"});
    // An application group without items removes that application's extended data.
    for (const wchar_t* application : kCompatibilityApplications)
    {
        const OdResBufPtr group = OdResBuf::newRb(OdResBuf::kDxfRegAppName, application);
        block->setXData(group.get());
    }
}
} // namespace

void CFxDbCustBlockStorage::RemoveBlockCustomization(const OdDbObjectId& blockId, bool fromStorage,
                                                     bool compatibilityData)
{
    const OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject(OdDb::kForWrite));
    if (block.isNull())
        return;
    if (compatibilityData)
        removeCompatibilityData(block);
    if (fromStorage)
    {
        if (const CFxDbCustBlockStoragePtr storage = GetStorage(blockId.database(), OdDb::kForWrite, false))
            storage->RemoveBlock(blockId, true);
    }
}

void CFxDbCustBlockStorage::RemoveReferenceCustomization(const OdDbObjectId& referenceId, bool fromStorage,
                                                         bool compatibilityData)
{
    const OdDbBlockReferencePtr reference = OdDbBlockReference::cast(referenceId.openObject(OdDb::kForWrite));
    if (reference.isNull())
        return;
    if (fromStorage)
    {
        if (const CFxDbCustBlockStoragePtr storage = GetStorage(referenceId.database(), OdDb::kForWrite, false))
            storage->RemoveBlock(reference->blockTableRecord(), true);
    }
    if (!compatibilityData)
        return;
    if (const CFxCustBlockConverterUtils* converter = CFxCustBlockConverterUtils::Get())
    {
        const OdDbObjectId definitionId = converter->GetDynBlockId(referenceId);
        if (definitionId.isValid() && !definitionId.isErased())
            reference->setBlockTableRecord(definitionId);
    }
    removeExtensionEntries(reference, {L"AcDbBlockRepresentation"});
}
