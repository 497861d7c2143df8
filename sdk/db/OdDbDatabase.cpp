// The drawing database: ids by handle, adding objects, the standard objects, transactions and undo.
#include "db/OdDbDatabase.h"

#include "db/OdDbDatabaseBlocks.h"
#include "db/OdDbDatabaseImpl.h"
#include "db/OdDbDictionary.h"
#include "db/OdDbNativeFile.h"
#include "db/OdDbObjectAccess.h"
#include "db/OdDbRegAppTable.h"
#include "rx/OdRxClass.h"

namespace
{
OdRxObjectPtr newDatabaseWithStandardObjects()
{
    OdDbDatabasePtr db = OdRxObjectImpl<OdDbDatabase>::createObject();
    db->impl()->createStandardObjects();
    return OdRxObjectPtr(db.get());
}
} // namespace

OD_RX_DEFINE_MEMBERS_EX(OdDbDatabase, OdRxObject, newDatabaseWithStandardObjects, 0, 0, 0, OdString(), OdString(), 0)

OdDbDatabase::OdDbDatabase() : m_pImpl(std::make_unique<OdDbDatabaseImpl>(this)) {}

// The anchor's back pointer is cleared before the objects are released, so during and after the
// release the anchor no longer names this database.
OdDbDatabase::~OdDbDatabase()
{
    m_pImpl->m_anchor->database = nullptr;
    m_pImpl->releaseObjects();
}

// ---- handles and ids ------------------------------------------------------------------------------

OdDbObjectId OdDbDatabase::getOdDbObjectId(const OdDbHandle& handle, bool createIfNotFound)
{
    return OdDbObjectId(m_pImpl->stubOf(handle, createIfNotFound));
}

// Binding, owner assignment, opening as new and undo recording happen in that order only for an
// object that is not yet resident. A resident object returns early without any of them.
OdDbObjectId OdDbDatabase::addOdDbObject(OdDbObject* object, const OdDbObjectId& ownerId, const OdDbHandle& handle)
{
    if (!object)
        throw OdError(eNullObjectPointer);
    // A resident object of this database is answered as is, with no new handle and no owner
    // change. A resident object of another database is refused before anything is bound.
    if (object->isDBRO())
    {
        if (object->database() != this)
            throw OdError(eInvalidInput);
        return object->objectId();
    }
    OdDbStub* stub = m_pImpl->bind(object, handle);
    // A null owner id leaves the object's current owner untouched rather than clearing it.
    if (!ownerId.isNull())
        OdDbObjectAccess::impl(object)->m_ownerId = ownerId;
    OdDbObjectAccess::openAsNew(object);
    // Recording the stub as added is what lets an aborted transaction or an undo remove the object
    // again.
    m_pImpl->m_undo.recordAdded(stub);
    m_pImpl->m_modified = true;
    return OdDbObjectId(stub);
}

OdDbHandle OdDbDatabase::handseed() const
{
    return m_pImpl->m_handseed;
}

// ---- standard objects -----------------------------------------------------------------------------

OdDbObjectId OdDbDatabase::getNamedObjectsDictionaryId() const
{
    return m_pImpl->m_namedObjectsDictionaryId;
}

OdDbObjectId OdDbDatabase::getRegAppTableId() const
{
    return m_pImpl->m_regAppTableId;
}

// The block-related ids live in the lazily made block state. The const_cast is needed because
// OdDbDatabaseBlocks::of takes a non-const database and may create that state on first use.
OdDbObjectId OdDbDatabase::getBlockTableId() const
{
    return OdDbDatabaseBlocks::of(const_cast<OdDbDatabase*>(this)).blockTableId();
}

OdDbObjectId OdDbDatabase::getModelSpaceId() const
{
    return OdDbDatabaseBlocks::of(const_cast<OdDbDatabase*>(this)).modelSpaceId();
}

OdDbObjectId OdDbDatabase::getPaperSpaceId() const
{
    return OdDbDatabaseBlocks::of(const_cast<OdDbDatabase*>(this)).paperSpaceId();
}

// The table is opened for read and upgraded only when a record is actually added, so a name
// already present leaves the table unopened for write and answers false. A missing table is
// reported before an empty name is.
bool OdDbDatabase::newRegApp(const OdString& appName)
{
    OdDbObjectPtr opened = m_pImpl->m_regAppTableId.openObject(OdDb::kForRead);
    OdDbRegAppTable* table = opened.isNull() ? nullptr : OdDbRegAppTable::cast(opened).get();
    if (!table)
        throw OdError(eNullObjectId);
    if (appName.isEmpty())
        throw OdError(eInvalidInput);
    if (table->has(appName))
        return false;
    table->upgradeOpen();
    OdDbRegAppTableRecordPtr record = OdDbRegAppTableRecord::createObject();
    record->setName(appName);
    table->add(record);
    return true;
}

// ---- state ----------------------------------------------------------------------------------------

bool OdDbDatabase::isModified() const
{
    return m_pImpl->m_modified;
}

void OdDbDatabase::setModified(bool modified)
{
    m_pImpl->m_modified = modified;
}

const OdString& OdDbDatabase::getFilename() const
{
    return m_pImpl->m_filename;
}

void OdDbDatabase::setFilename(const OdString& filename)
{
    m_pImpl->m_filename = filename;
}

// ---- transactions and undo ------------------------------------------------------------------------

void OdDbDatabase::startTransaction()
{
    // Transactions and undo records are all kept by m_undo; these members only forward to it.
    m_pImpl->m_undo.startTransaction();
}

void OdDbDatabase::endTransaction()
{
    m_pImpl->m_undo.endTransaction();
}

void OdDbDatabase::abortTransaction()
{
    m_pImpl->m_undo.abortTransaction();
}

int OdDbDatabase::numActiveTransactions() const
{
    return m_pImpl->m_undo.numActiveTransactions();
}

void OdDbDatabase::startUndoRecord()
{
    m_pImpl->m_undo.startUndoRecord();
}

void OdDbDatabase::undo()
{
    m_pImpl->m_undo.undo();
}

bool OdDbDatabase::hasUndo() const
{
    return m_pImpl->m_undo.hasUndo();
}

void OdDbDatabase::disableUndoRecording(bool disable)
{
    m_pImpl->m_undo.disableRecording(disable);
}

bool OdDbDatabase::isUndoRecordingDisabled() const
{
    return m_pImpl->m_undo.isRecordingDisabled();
}

void OdDbDatabase::clearUndo()
{
    m_pImpl->m_undo.clearUndo();
}

// Participants call this before they change, so the saved state is the one a rollback must return
// to.
void OdDbDatabase::recordUndoParticipant(OdDbUndoParticipant* participant)
{
    m_pImpl->m_undo.recordParticipant(participant);
}

void OdDbDatabase::forgetUndoParticipant(OdDbUndoParticipant* participant)
{
    m_pImpl->m_undo.forgetParticipant(participant);
}

// ---- native binary file ---------------------------------------------------------------------------

OdResult OdDbDatabase::writeBinary(OdStreamBuf* stream) const
{
    // Reading and writing are wholly delegated to OdDbNativeFile; the database keeps no file state
    // here beyond the filename.
    return OdDbNativeFile::write(this, stream);
}

OdResult OdDbDatabase::readBinary(OdStreamBuf* stream, OdDbDatabasePtr& database)
{
    return OdDbNativeFile::read(stream, database);
}
