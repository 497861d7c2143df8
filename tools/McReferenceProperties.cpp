// Finding the customizable block references of a drawing and their properties.
#include "McReferenceProperties.h"

#include "McText.h"

#include "FxCustBlockUtilsImpl.h"
#include "database/FxDbCustBlockReference.h"
#include "database/FxDbCustBlockStorage.h"

#include "base/OdNumberText.h"
#include "db/OdDbBlockTable.h"
#include "db/OdDbBlockTableRecord.h"
#include "db/OdDbObjectIterator.h"
#include "db/OdDbSymbolTableIterator.h"
#include "entities/OdDbBlockReference.h"

#include <QStringList>

McReferenceProperties::ServiceScope::ServiceScope()
{
    // The already installed service is reused. Only when none is installed is one created, owned
    // by m_own and destroyed with the scope, so m_service is non-null after construction either
    // way.
    m_service = CFxCustBlockUtilsImpl::Get();
    if (!m_service)
    {
        m_own = std::make_unique<CFxCustBlockUtilsImpl>();
        m_service = m_own.get();
    }
}

// Defined here, where CFxCustBlockUtilsImpl is a complete type, because destroying the unique_ptr
// needs the full type and the header only declares it.
McReferenceProperties::ServiceScope::~ServiceScope() = default;

// Linear search returning the first name equal to name with case ignored. If two properties differ
// only in case, the earlier one always wins. Returns a null pointer when none matches.
CFxDbCustBlockReferencePropertyPtr McReference::find(const QString& name) const
{
    for (const CFxDbCustBlockReferencePropertyPtr& property : properties)
        if (mcQString(property->GetPropertyName()).compare(name, Qt::CaseInsensitive) == 0)
            return property;
    return CFxDbCustBlockReferencePropertyPtr();
}

QString McReference::names() const
{
    QStringList list;
    for (const CFxDbCustBlockReferencePropertyPtr& property : properties)
        list.append(mcQString(property->GetPropertyName()));
    // Gives "none" for a reference without properties, otherwise for example "Width, Height".
    return list.isEmpty() ? QStringLiteral("none") : list.join(QStringLiteral(", "));
}

namespace
{
QString nameOf(const OdDbObjectId& blockId)
{
    // An id that does not open as a block table record, including a null id, gives an empty name.
    const OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject());
    return block.isNull() ? QString() : mcQString(block->getName());
}
} // namespace

McReference McReferenceProperties::describe(const OdDbObjectId& referenceId, const QString& layout)
{
    McReference reference;
    reference.id = referenceId;
    reference.handle = mcQString(referenceId.getHandle().ascii());
    reference.layout = layout;
    const CFxDbCustBlockReference custom(referenceId);
    // The master comes from the customizable reference, while the shown block comes from the
    // reference's own block table record. The two names differ when the reference shows a block
    // instance.
    reference.master = nameOf(custom.GetMasterBlockTableRecord());
    const OdDbBlockReferencePtr opened = OdDbBlockReference::cast(referenceId.openObject());
    // A null id when the object is not a block reference; nameOf then gives an empty block name.
    reference.blockId = opened.isNull() ? OdDbObjectId() : opened->blockTableRecord();
    reference.block = nameOf(reference.blockId);
    custom.GetBlockProperties(reference.properties);
    return reference;
}

QVector<McReference> McReferenceProperties::collect(OdDbDatabase* database)
{
    QVector<McReference> references;
    const OdDbBlockTablePtr table = OdDbBlockTable::cast(database->getBlockTableId().openObject());
    if (table.isNull())
        return references;
    // Walks every block table record but keeps only layout blocks, so references inside ordinary
    // block definitions are never collected.
    for (OdDbSymbolTableIteratorPtr blocks = table->newIterator(); !blocks->done(); blocks->step())
    {
        const OdDbBlockTableRecordPtr layout = OdDbBlockTableRecord::cast(blocks->getRecordId().openObject());
        if (layout.isNull() || !layout->isLayout())
            continue;
        for (OdDbObjectIteratorPtr it = layout->newIterator(); !it->done(); it->step())
            if (CFxDbCustBlockReference(it->objectId()).IsCustomBlock())
                references.append(describe(it->objectId(), mcQString(layout->getName())));
    }
    return references;
}

bool McReferenceProperties::find(OdDbDatabase* database, const QString& handle, McReference& reference, QString& error)
{
    OdUInt64 value = 0;
    // The handle is read as hexadecimal, so "2A" gives 42. Zero is rejected as well as unparsable
    // text.
    if (!OdNumberText::parseHex(handle.toStdString(), value) || value == 0)
    {
        error = QStringLiteral("'%1' is not a handle (hexadecimal, as mcell props prints it)").arg(handle);
        return false;
    }
    const OdDbObjectId id = database->getOdDbObjectId(OdDbHandle(value));
    const OdDbObjectPtr object = id.openObject();
    if (object.isNull())
    {
        error = QStringLiteral("no object has the handle %1").arg(handle);
        return false;
    }
    const OdDbBlockReferencePtr blockReference = OdDbBlockReference::cast(object);
    if (blockReference.isNull())
    {
        error = QStringLiteral("%1 is not a block reference").arg(handle);
        return false;
    }
    if (!CFxDbCustBlockReference(id).IsCustomBlock())
    {
        error = QStringLiteral("%1 is a reference of the block '%2', which is not customizable")
                    .arg(handle, nameOf(blockReference->blockTableRecord()));
        return false;
    }
    // The layout name is the owner's name. Because find does not require the owner to be a layout,
    // this can be an ordinary block's name for a reference that collect would not list.
    const OdDbBlockTableRecordPtr owner = OdDbBlockTableRecord::cast(blockReference->ownerId().openObject());
    reference = describe(id, owner.isNull() ? QString() : mcQString(owner->getName()));
    return true;
}

bool McReferenceProperties::hasStorage(OdDbDatabase* database)
{
    // True exactly when GetStorage, asked for read access, returns a non-null storage.
    return !CFxDbCustBlockStorage::GetStorage(database, OdDb::kForRead, false).isNull();
}
