// The database object: reference counting with close on last release, open-state checks, erasure,
// filing of the fields every object has, copies, reactors and the extension dictionary.
#include "db/OdDbObject.h"

#include "db/OdDbDatabaseImpl.h"
#include "db/OdDbDictionary.h"
#include "db/OdDbObjectAccess.h"
#include "db/OdDbObjectFiling.h"
#include "db/OdDbObjectImpl.h"
#include "db/OdDbObjectReactor.h"
#include "io/OdMemoryStream.h"
#include "db/OdResBuf.h"
#include "db/OdDbSymbolTable.h"
#include "db/OdDbAuditInfo.h"
#include "db/OdDbDwgFiler.h"
#include "db/OdDbDxfFiler.h"
#include "rx/OdRxClass.h"

#include <algorithm>

OD_RX_DEFINE_MEMBERS_EX(OdDbObject, OdRxObject, nullptr, 0, 0, 0, OdString(), OdString(), 0)

OdDbObjectImpl::~OdDbObjectImpl() = default;

// A default object gets its own fresh implementation; the other constructor throws on a null one,
// so m_pImpl is never null.
OdDbObject::OdDbObject() : OdDbObject(new OdDbObjectImpl) {}

OdDbObject::OdDbObject(OdDbObjectImpl* impl) : m_pImpl(impl)
{
    if (!m_pImpl)
        throw OdError(eNullObjectPointer);
}

// The object owns its implementation and deletes it with itself.
OdDbObject::~OdDbObject()
{
    delete m_pImpl;
}

// ---- counting, opening and closing ----------------------------------------------------------------

void OdDbObject::addRef()
{
    m_nRefCounter.fetch_add(1, std::memory_order_relaxed);
}

void OdDbObject::release()
{
    // fetch_sub returns the count before the decrement, so only the call that takes it from 1 to 0
    // goes on.
    if (m_nRefCounter.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    // A resident object is never deleted here. If still open it is closed: close adds a reference
    // and ends with release, which comes back here at zero again, now not open, and returns.
    if (m_pStub)
    {
        // The database owns resident objects; the last reference only closes them.
        if (m_openMode != OdDb::kNotOpen && !(m_stateFlags & kClosing))
            close();
        return;
    }
    // kDeleting stops a second deletion when reactors, told goodbye with the count set back to 1,
    // drop it to zero again.
    if (m_stateFlags & kDeleting)
        return;
    m_stateFlags |= kDeleting;
    // Reactors may take and drop references while they are told; the object stays alive meanwhile.
    m_nRefCounter.store(1, std::memory_order_relaxed);
    notifyReactors([this](OdDbObjectReactor* reactor) { reactor->goodbye(this); });
    // Only an object bound to no stub is deleted by its last reference.
    delete this;
}

long OdDbObject::numRefs() const
{
    return m_nRefCounter.load(std::memory_order_relaxed);
}

// Called from release the count is 0, so it goes 0 to 1 here and the final release brings it back.
// Otherwise the extra reference is only temporary.
void OdDbObject::close()
{
    // Held while subClose and the reactors run, so that references they take and drop cannot close
    // the object a second time.
    m_nRefCounter.fetch_add(1, std::memory_order_relaxed);
    m_stateFlags |= kClosing;
    // subClose runs before modified and objectClosed go out, so reactors see the finished state.
    subClose();
    if (m_stateFlags & kModified)
        notifyReactors([this](OdDbObjectReactor* reactor) { reactor->modified(this); });
    // Reactors are told the id, not the object, that it closed.
    const OdDbObjectId id = objectId();
    notifyReactors([&id](OdDbObjectReactor* reactor) { reactor->objectClosed(id); });
    m_openMode = OdDb::kNotOpen;
    // The modified, notified and new flags live for one open only; the next open starts clean.
    m_stateFlags &= ~(kModified | kModifyNotified | kClosing | kNewObject);
    release();
}

void OdDbObject::openInMode(OdDb::OpenMode mode)
{
    // Modes only widen. A closed object takes any mode, kForWrite always wins, and kForRead
    // replaces kForNotify. For example, an object open for write and then opened for read stays
    // kForWrite.
    if (m_openMode == OdDb::kNotOpen || mode == OdDb::kForWrite)
        m_openMode = mode;
    else if (mode == OdDb::kForRead && m_openMode == OdDb::kForNotify)
        m_openMode = OdDb::kForRead;
}

// Copying the smart pointers also keeps every reactor alive through its call, even if it is
// removed meanwhile.
template <class Notify> void OdDbObject::notifyReactors(Notify notify) const
{
    if (m_transientReactors.empty())
        return;
    // A copy: reactors may add or remove reactors while they are told.
    const std::vector<OdDbObjectReactorPtr> reactors = m_transientReactors;
    for (const OdDbObjectReactorPtr& reactor : reactors)
        notify(reactor.get());
}

// ---- identity -------------------------------------------------------------------------------------

OdDbObjectId OdDbObject::objectId() const
{
    return OdDbObjectId(m_pStub);
}

OdDbHandle OdDbObject::getDbHandle() const
{
    // An object not bound to a stub answers with a default handle.
    return m_pStub ? m_pStub->handle : OdDbHandle();
}

OdDbDatabase* OdDbObject::database() const
{
    if (m_pStub)
        return m_pStub->database;
    // An unbound object with a home anchor, set by unbind or by clone, still reports that
    // database.
    return m_pHomeDatabase ? m_pHomeDatabase->database : nullptr;
}

bool OdDbObject::isDBRO() const
{
    return m_pStub != nullptr;
}

OdDbObjectId OdDbObject::ownerId() const
{
    return m_pImpl->m_ownerId;
}

void OdDbObject::setOwnerId(const OdDbObjectId& ownerId)
{
    assertWriteEnabled();
    m_pImpl->m_ownerId = ownerId;
}

// ---- open state -----------------------------------------------------------------------------------

OdDb::OpenMode OdDbObject::openMode() const
{
    return m_pStub ? m_openMode : OdDb::kNotOpen;
}

bool OdDbObject::isReadEnabled() const
{
    // An unbound object is always readable; open modes apply only to resident objects.
    return !m_pStub || m_openMode != OdDb::kNotOpen;
}

bool OdDbObject::isWriteEnabled() const
{
    // Likewise, an unbound object is always writable.
    return !m_pStub || m_openMode == OdDb::kForWrite;
}

bool OdDbObject::isNotifyEnabled() const
{
    // Notify and read share one test, so kForNotify counts as readable.
    return isReadEnabled();
}

void OdDbObject::assertReadEnabled() const
{
    if (!isReadEnabled())
        throw OdError(eNotOpenForRead);
}

void OdDbObject::assertNotifyEnabled() const
{
    if (!isNotifyEnabled())
        throw OdError(eNotOpenForRead);
}

// The order is: mode check, then the internal-access exit, then the undo snapshot, then the
// modified flags. openedForModify goes out at most once per open, since close clears
// kModifyNotified.
void OdDbObject::assertWriteEnabled(bool autoUndo, bool recordModified)
{
    if (!m_pStub)
        return;
    if (m_openMode != OdDb::kForWrite)
        throw OdError(eNotOpenForWrite);
    // Internal access writes with no undo record, no modified flag and no notification.
    if (m_stateFlags & kInternalAccess)
        return;
    OdDbDatabaseImpl* db = OdDbDatabaseImpl::getImpl(m_pStub->database);
    if (autoUndo)
        OdDbObjectAccess::recordForUndo(this, db);
    if (recordModified)
    {
        m_stateFlags |= kModified;
        db->m_modified = true;
    }
    if (!(m_stateFlags & kModifyNotified))
    {
        m_stateFlags |= kModifyNotified;
        notifyReactors([this](OdDbObjectReactor* reactor) { reactor->openedForModify(this); });
    }
}

void OdDbObject::upgradeOpen()
{
    // Calling this on an unbound object or one already open for write does nothing; a closed
    // object cannot be upgraded.
    if (!m_pStub || m_openMode == OdDb::kForWrite)
        return;
    if (m_openMode == OdDb::kNotOpen)
        throw OdError(eNotOpenForRead);
    // If subOpen refuses, the mode stays as it was and the refusal is thrown.
    const OdResult answer = subOpen(OdDb::kForWrite);
    if (answer != eOk)
        throw OdError(answer);
    m_openMode = OdDb::kForWrite;
}

void OdDbObject::downgradeOpen()
{
    if (!m_pStub)
        return;
    if (m_openMode != OdDb::kForWrite)
        throw OdError(eNotOpenForWrite);
    // kModified is kept, so a later close still sends modified for writes made before the
    // downgrade.
    m_openMode = OdDb::kForRead;
}

bool OdDbObject::isModified() const
{
    return (m_stateFlags & kModified) != 0;
}

bool OdDbObject::isErased() const
{
    // The erased flag lives on the stub, so an unbound object is never erased.
    return m_pStub && (m_pStub->flags & OdDbStub::kErased);
}

bool OdDbObject::isNewObject() const
{
    return (m_stateFlags & kNewObject) != 0;
}

// erase(false) unerases. An unbound object gets eNullObjectId.
OdResult OdDbObject::erase(bool erasing)
{
    if (!m_pStub)
        return eNullObjectId;
    // Asking for the state the object is already in returns eOk with no write check, no
    // notification and nothing done to the dictionary.
    if (isErased() == erasing)
        return eOk;
    assertWriteEnabled();
    // subErase can refuse before the flag changes or anyone is told.
    const OdResult answer = subErase(erasing);
    if (answer != eOk)
        return answer;
    if (erasing)
        m_pStub->flags |= OdDbStub::kErased;
    else
        m_pStub->flags &= ~OdDbStub::kErased;
    notifyReactors([this, erasing](OdDbObjectReactor* reactor) { reactor->erased(this, erasing); });
    // The extension dictionary belongs to the object and follows it.
    if (OdDbObjectPtr dictionary = m_pImpl->m_extensionDictionaryId.openObject(OdDb::kForWrite, true))
        dictionary->erase(erasing);
    return eOk;
}

// ---- filing ---------------------------------------------------------------------------------------

namespace
{
// Files write no ids of erased objects, nor of objects that never came (a handle a file named but
// did not define): those objects are not written, and a group naming none reads back as absent.
OdDbObjectId filedId(const OdDbObjectId& id, OdDb::FilerType type)
{
    // Only file filers filter ids; copy filers keep every id. For example, an erased extension
    // dictionary is filed as a null id and reads back as none.
    return type == OdDb::kFileFiler && (id.isErased() || (!id.isNull() && !id.isValid())) ? OdDbObjectId::kNull : id;
}
} // namespace

// Fields are read in the order dwgOutFields writes them: owner, dictionary, reactor count,
// reactors, extended data. Change both together.
OdResult OdDbObject::dwgInFields(OdDbDwgFiler* filer)
{
    assertWriteEnabled();
    // Fields are assigned as they are read, so an eInvalidData return leaves the owner and
    // dictionary already replaced and the reactors cleared.
    m_pImpl->m_ownerId = filer->rdSoftPointerId();
    m_pImpl->m_extensionDictionaryId = filer->rdHardOwnershipId();
    m_pImpl->m_persistentReactors.clear();
    const OdInt32 numReactors = filer->rdInt32();
    // A negative count is refused before any reactor is read.
    if (numReactors < 0)
        return eInvalidData;
    for (OdInt32 i = 0; i < numReactors; ++i)
        m_pImpl->m_persistentReactors.push_back(filer->rdSoftPointerId());
    return m_pImpl->m_xdata.dwgIn(filer);
}

void OdDbObject::dwgOutFields(OdDbDwgFiler* filer) const
{
    assertReadEnabled();
    const OdDb::FilerType type = filer->filerType();
    // Only the dictionary id is filtered; the owner and the persistent reactors are written as
    // they are.
    filer->wrSoftPointerId(m_pImpl->m_ownerId);
    filer->wrHardOwnershipId(filedId(m_pImpl->m_extensionDictionaryId, type));
    filer->wrInt32(static_cast<OdInt32>(m_pImpl->m_persistentReactors.size()));
    for (const OdDbObjectId& id : m_pImpl->m_persistentReactors)
        filer->wrSoftPointerId(id);
    m_pImpl->m_xdata.dwgOut(filer);
}

namespace
{
const wchar_t kReactorsGroup[] = L"{ACAD_REACTORS";
const wchar_t kXDictionaryGroup[] = L"{ACAD_XDICTIONARY";
const wchar_t kGroupEnd[] = L"}";

// Reads the items of a 102 group up to its closing "}"; ids under code are collected into ids.
OdResult readDxfGroup(OdDbDxfFiler* filer, int code, std::vector<OdDbObjectId>& ids)
{
    for (;;)
    {
        const int itemCode = filer->nextItem();
        // The input ending before "}" is an error.
        if (itemCode == -1)
            return eBadDxfSequence;
        if (itemCode == 102)
            return filer->rdString() == kGroupEnd ? eOk : eBadDxfSequence;
        if (itemCode == code)
            ids.push_back(filer->rdObjectId());
    }
}
} // namespace

// The 102 groups are read first and the 330 owner last, in the order dxfOutFields writes them. All
// three fields are reset first, so an absent group means none.
OdResult OdDbObject::dxfInFields(OdDbDxfFiler* filer)
{
    assertWriteEnabled();
    m_pImpl->m_ownerId.setNull();
    m_pImpl->m_extensionDictionaryId.setNull();
    m_pImpl->m_persistentReactors.clear();
    for (;;)
    {
        const int code = filer->nextItem();
        // The owner's 330 item ends the common fields.
        if (code == 330)
        {
            m_pImpl->m_ownerId = filer->rdObjectId();
            return eOk;
        }
        // Any other item belongs to the subclass and is pushed back for its reader; the end marker
        // (-1) is not. In both cases the owner stays null.
        if (code != 102)
        {
            if (code != -1)
                filer->pushBackItem();
            return eOk;
        }
        const OdString group = filer->rdString();
        // A group must open with "{"; an empty or other string is refused.
        if (group.isEmpty() || group[0] != L'{')
            return eBadDxfSequence;
        std::vector<OdDbObjectId> ids;
        // Groups of other applications are skipped: their ids are not ours to keep.
        const int idCode = group == kReactorsGroup ? 330 : (group == kXDictionaryGroup ? 360 : 0);
        const OdResult answer = readDxfGroup(filer, idCode, ids);
        if (answer != eOk)
            return answer;
        // A reactors group replaces the list even when empty. A dictionary group with no 360 item
        // leaves the id null, and with several, the first is kept.
        if (idCode == 330)
            m_pImpl->m_persistentReactors = std::move(ids);
        else if (idCode == 360 && !ids.empty())
            m_pImpl->m_extensionDictionaryId = ids.front();
    }
}

// The order is reactors, then dictionary, then owner last. This matches dxfInFields, which stops
// at the first 330 outside a group.
void OdDbObject::dxfOutFields(OdDbDxfFiler* filer) const
{
    assertReadEnabled();
    if (!m_pImpl->m_persistentReactors.empty())
    {
        filer->wrString(102, kReactorsGroup);
        for (const OdDbObjectId& id : m_pImpl->m_persistentReactors)
            filer->wrObjectId(330, id);
        filer->wrString(102, kGroupEnd);
    }
    const OdDbObjectId dictionaryId = filedId(m_pImpl->m_extensionDictionaryId, filer->filerType());
    if (!dictionaryId.isNull())
    {
        filer->wrString(102, kXDictionaryGroup);
        filer->wrObjectId(360, dictionaryId);
        filer->wrString(102, kGroupEnd);
    }
    // The owner is written even when null, because the reader needs it to end the common fields.
    filer->wrObjectId(330, m_pImpl->m_ownerId);
}

// Only the extension dictionary is checked. A fix nulls the reference but does not erase whatever
// object the id names.
void OdDbObject::audit(OdDbAuditInfo* auditInfo)
{
    assertReadEnabled();
    const OdDbObjectId dictionaryId = m_pImpl->m_extensionDictionaryId;
    if (dictionaryId.isNull())
        return;
    // An id that cannot be opened counts as an error just like one naming something other than a
    // dictionary.
    OdDbObjectPtr dictionary = dictionaryId.openObject(OdDb::kForRead, true);
    if (dictionary && dictionary->isKindOf(OdDbDictionary::desc()))
        return;
    auditInfo->errorsFound(1);
    auditInfo->printError(getDbHandle().ascii(), L"extension dictionary " + dictionaryId.getHandle().ascii(),
                          L"not a dictionary", L"removed");
    if (!auditInfo->fixErrors())
        return;
    assertWriteEnabled();
    m_pImpl->m_extensionDictionaryId.setNull();
    auditInfo->errorsFixed(1);
}

// ---- hooks ----------------------------------------------------------------------------------------

void OdDbObject::subClose() {}

OdResult OdDbObject::subErase(bool)
{
    return eOk;
}

OdResult OdDbObject::subOpen(OdDb::OpenMode)
{
    return eOk;
}

// ---- copies and clones ----------------------------------------------------------------------------

OdRxObjectPtr OdDbObject::clone() const
{
    // A new instance of the object's dynamic class is created. A missing class or failed creation
    // throws eNotImplemented, and a non-object throws not-that-kind-of-class.
    const OdRxClass* cls = isA();
    OdRxObjectPtr created = cls ? cls->create() : OdRxObjectPtr();
    if (created.isNull())
        throw OdError(eNotImplemented);
    OdDbObjectPtr copy = OdDbObject::cast(created);
    if (copy.isNull())
        throw OdError_NotThatKindOfClass();
    // The copy is unbound, so its write checks pass. Its home is set to the original's database,
    // so the copy reports that database.
    OdDbObjectAccess::setHomeDatabase(copy.get(), database());
    copy->copyFrom(this);
    // copied goes to the original's transient reactors, not the copy's.
    notifyReactors([&](OdDbObjectReactor* reactor) { reactor->copied(this, copy.get()); });
    return OdRxObjectPtr(copy.get());
}

void OdDbObject::copyFrom(const OdRxObject* source)
{
    // Only the exact same class is accepted; a derived class is refused.
    if (!source || source->isA() != isA())
        throw OdError_NotThatKindOfClass();
    const OdDbObject* original = static_cast<const OdDbObject*>(source);
    assertWriteEnabled();
    // Ownership is not copied: the original keeps its place, its dictionary and its followers.
    const OdDbObjectId ownerId = m_pImpl->m_ownerId;
    const OdDbObjectId dictionaryId = m_pImpl->m_extensionDictionaryId;
    std::vector<OdDbObjectId> reactors = m_pImpl->m_persistentReactors;

    // The original's database is used, or this object's when the original has none.
    OdDbDatabase* db = original->database() ? original->database() : database();
    OdStaticRxObject<OdMemoryStream> stream;
    // The round trip uses the copy filer, which keeps erased and invalid ids that a file filer
    // would null.
    OdDbObjectFiling::write(original, &stream, OdDb::kCopyFiler, db);
    stream.rewind();
    const OdResult answer = OdDbObjectFiling::read(this, &stream, OdDb::kCopyFiler, db);

    m_pImpl->m_ownerId = ownerId;
    m_pImpl->m_extensionDictionaryId = dictionaryId;
    m_pImpl->m_persistentReactors = std::move(reactors);
    if (answer != eOk)
        throw OdError(answer);
}

OdDb::DuplicateRecordCloning OdDbObject::mergeStyle() const
{
    return OdDb::kDrcIgnore;
}

// ---- reactors -------------------------------------------------------------------------------------

void OdDbObject::addReactor(OdDbObjectReactor* reactor)
{
    // A null reactor is ignored, and so is one already present, so each reactor hears each event
    // once.
    if (!reactor)
        return;
    for (const OdDbObjectReactorPtr& present : m_transientReactors)
        if (present.get() == reactor)
            return;
    m_transientReactors.emplace_back(reactor);
}

void OdDbObject::removeReactor(OdDbObjectReactor* reactor)
{
    // Only the first match is removed, and an absent reactor is no error. Removal during a
    // notification takes effect from the next one, since notifyReactors iterates a copy.
    auto it = std::find_if(m_transientReactors.begin(), m_transientReactors.end(),
                           [reactor](const OdDbObjectReactorPtr& present) { return present.get() == reactor; });
    if (it != m_transientReactors.end())
        m_transientReactors.erase(it);
}

OdDbObjectReactorArray OdDbObject::getTransientReactors() const
{
    OdDbObjectReactorArray reactors;
    for (const OdDbObjectReactorPtr& reactor : m_transientReactors)
        reactors.append(reactor);
    return reactors;
}

void OdDbObject::addPersistentReactor(const OdDbObjectId& reactorId)
{
    std::vector<OdDbObjectId>& reactors = m_pImpl->m_persistentReactors;
    // A null id or one already present returns before the write check, so this does not throw on
    // an object open only for read.
    if (reactorId.isNull() || std::find(reactors.begin(), reactors.end(), reactorId) != reactors.end())
        return;
    assertWriteEnabled();
    reactors.push_back(reactorId);
}

void OdDbObject::removePersistentReactor(const OdDbObjectId& reactorId)
{
    std::vector<OdDbObjectId>& reactors = m_pImpl->m_persistentReactors;
    auto it = std::find(reactors.begin(), reactors.end(), reactorId);
    // An absent id likewise returns without the write check.
    if (it == reactors.end())
        return;
    assertWriteEnabled();
    reactors.erase(it);
}

OdArray<OdDbObjectId> OdDbObject::getPersistentReactors() const
{
    // Unlike getTransientReactors, this requires read access.
    assertReadEnabled();
    OdArray<OdDbObjectId> reactors;
    for (const OdDbObjectId& id : m_pImpl->m_persistentReactors)
        reactors.append(id);
    return reactors;
}

// ---- extension dictionary -------------------------------------------------------------------------

OdDbObjectId OdDbObject::extensionDictionary() const
{
    assertReadEnabled();
    return m_pImpl->m_extensionDictionaryId;
}

// Only resident objects get a dictionary. A present, unerased one makes this return false, while
// an erased one is replaced by a new dictionary owned by this object in its database.
bool OdDbObject::createExtensionDictionary()
{
    const OdDbObjectId present = m_pImpl->m_extensionDictionaryId;
    if (!m_pStub || (!present.isNull() && !present.isErased()))
        return false;
    assertWriteEnabled();
    OdDbDictionaryPtr dictionary = OdDbDictionary::createObject();
    m_pImpl->m_extensionDictionaryId = m_pStub->database->addOdDbObject(dictionary, objectId());
    return true;
}

bool OdDbObject::releaseExtensionDictionary()
{
    const OdDbObjectId dictionaryId = m_pImpl->m_extensionDictionaryId;
    if (dictionaryId.isNull())
        return false;
    // If opening fails or the object is not a dictionary, only the reference is cleared and
    // nothing is erased.
    OdDbObjectPtr opened = dictionaryId.openObject(OdDb::kForWrite);
    OdDbDictionary* dictionary = opened.isNull() ? nullptr : OdDbDictionary::cast(opened).get();
    // A dictionary with entries is kept and false is returned.
    if (dictionary && dictionary->numEntries() != 0)
        return false;
    assertWriteEnabled();
    if (dictionary)
        dictionary->erase();
    m_pImpl->m_extensionDictionaryId.setNull();
    return true;
}

// ---- extended data --------------------------------------------------------------------------------

namespace
{
OdResBufPtr itemToResBuf(const OdDbXDataItem& item)
{
    // std::visit calls the newRb overload that matches the alternative the item holds.
    return std::visit([&item](const auto& value) { return OdResBuf::newRb(item.code, value); }, item.value);
}

// The value of an extended-data item; false when the code is not one of the extended-data range.
bool resBufToItem(const OdResBuf* rb, OdDbXDataItem& item)
{
    // The code is stored before the kind is checked; on false the caller discards the item.
    item.code = static_cast<OdInt16>(rb->restype());
    switch (OdDbXDataStore::kindOf(rb->restype()))
    {
    case OdDbXDataStore::Kind::kText: item.value = rb->getString(); return true;
    case OdDbXDataStore::Kind::kBinary: item.value = rb->getBinaryChunk(); return true;
    case OdDbXDataStore::Kind::kHandle: item.value = rb->getHandle(); return true;
    case OdDbXDataStore::Kind::kPoint: item.value = rb->getPoint3d(); return true;
    case OdDbXDataStore::Kind::kReal: item.value = rb->getDouble(); return true;
    case OdDbXDataStore::Kind::kInt16: item.value = rb->getInt16(); return true;
    case OdDbXDataStore::Kind::kInt32: item.value = rb->getInt32(); return true;
    case OdDbXDataStore::Kind::kInvalid: break;
    }
    return false;
}

OdDbSymbolTablePtr regAppTable(OdDbDatabase* db)
{
    // A null database gives a null table, which makes every application name unknown to setXData.
    return db ? OdDbSymbolTable::cast(db->getRegAppTableId().openObject(OdDb::kForRead)) : OdDbSymbolTablePtr();
}

struct XDataGroup
{
    OdString appName;
    std::vector<OdDbXDataItem> items;
};
} // namespace

// Groups come in store order, each opened by a kDxfRegAppName item. An empty appName returns every
// group, and names match case-insensitively. With nothing matched the result is null.
OdResBufPtr OdDbObject::xData(const OdString& appName) const
{
    assertReadEnabled();
    OdResBufPtr head;
    OdResBufPtr tail;
    auto append = [&](const OdResBufPtr& rb) {
        // tail becomes what setNext returns, so each new buffer is linked after the last one.
        if (tail)
            tail = tail->setNext(rb);
        else
            head = tail = rb;
    };
    for (const OdDbXDataStore::App& app : m_pImpl->m_xdata.apps())
    {
        OdDbSymbolTableRecordPtr record = OdDbSymbolTableRecord::cast(app.appId.openObject(OdDb::kForRead));
        // Data of an application whose record is gone has no name to be asked for.
        if (record.isNull())
            continue;
        const OdString name = record->getName();
        if (!appName.isEmpty() && name.iCompare(appName) != 0)
            continue;
        append(OdResBuf::newRb(OdResBuf::kDxfRegAppName, name));
        for (const OdDbXDataItem& item : app.items)
            append(itemToResBuf(item));
    }
    return head;
}

OdResult OdDbObject::setXData(const OdResBuf* xdata)
{
    // Everything is parsed and every name resolved before anything changes, so bad input leaves
    // the stored data untouched.
    std::vector<XDataGroup> groups;
    for (const OdResBuf* rb = xdata; rb; rb = rb->next().get())
    {
        if (rb->restype() == OdResBuf::kDxfRegAppName)
        {
            groups.push_back(XDataGroup{rb->getString(), {}});
            continue;
        }
        OdDbXDataItem item;
        // An item before any application name, or one whose code is outside the extended-data
        // ranges, is refused.
        if (groups.empty() || !resBufToItem(rb, item))
            return eInvalidInput;
        groups.back().items.push_back(std::move(item));
    }
    OdDbSymbolTablePtr table = regAppTable(database());
    std::vector<std::pair<OdDbObjectId, std::vector<OdDbXDataItem>>> changes;
    for (XDataGroup& group : groups)
    {
        const OdDbObjectId appId = table.isNull() ? OdDbObjectId() : table->getAt(group.appName);
        if (appId.isNull())
        {
            // Removing the data of an application nobody registered is no error: there is none.
            if (group.items.empty())
                continue;
            return eKeyNotFound;
        }
        changes.emplace_back(appId, std::move(group.items));
    }
    // The write check comes after validation, so bad input returns an error even on an object open
    // only for read.
    assertWriteEnabled();
    for (auto& change : changes)
        m_pImpl->m_xdata.set(change.first, std::move(change.second));
    notifyReactors([this](OdDbObjectReactor* reactor) { reactor->modifiedXData(this); });
    return eOk;
}

// ---- the database's side --------------------------------------------------------------------------

OdDbObjectPtr OdDbObjectAccess::open(OdDbObject* object, OdDb::OpenMode mode)
{
    // A kNotOpen mode or a refusal by subOpen gives a null pointer with the mode unchanged;
    // otherwise the mode widens as in openInMode.
    if (mode == OdDb::kNotOpen || object->subOpen(mode) != eOk)
        return OdDbObjectPtr();
    OdDbObjectPtr opened(object);
    object->openInMode(mode);
    return opened;
}

void OdDbObjectAccess::bind(OdDbObject* object, OdDbStub* stub)
{
    object->m_pStub = stub;
    // A resident object's database comes from its stub, so the home anchor is dropped.
    object->m_pHomeDatabase.reset();
}

void OdDbObjectAccess::openAsNew(OdDbObject* object)
{
    object->m_openMode = OdDb::kForWrite;
    // A new object starts open for write and already modified, so its first close sends modified.
    object->m_stateFlags |= OdDbObject::kModified | OdDbObject::kNewObject;
}

void OdDbObjectAccess::unbind(OdDbObject* object, const std::shared_ptr<OdDbDatabaseAnchor>& home,
                              bool unappended)
{
    // Held so that the reactors told here cannot delete it under our feet.
    object->addRef();
    if (unappended)
        object->notifyReactors([object](OdDbObjectReactor* reactor) { reactor->unappended(object); });
    object->m_pStub = nullptr;
    // The home anchor lets database() still answer once the stub is gone.
    object->m_pHomeDatabase = home;
    object->m_openMode = OdDb::kNotOpen;
    object->m_stateFlags &= ~(OdDbObject::kModified | OdDbObject::kModifyNotified | OdDbObject::kNewObject);
    // This balances the addRef above. If it was the last reference, the now-unbound object is
    // deleted here.
    object->release();
}

void OdDbObjectAccess::recordForUndo(OdDbObject* object, OdDbDatabaseImpl* database)
{
    // Only the first write in a scope costs a snapshot; later ones stop at this comparison.
    const OdUInt64 scope = database->m_undo.currentSerial();
    // A serial of 0 means no undo recording is active.
    if (scope != 0 && object->m_undoScope != scope)
        database->m_undo.recordWrite(object);
}

// Changing the owner records undo and marks the database modified. It does not check write access,
// set kModified or notify anyone.
void OdDbObjectAccess::setOwner(OdDbObject* object, const OdDbObjectId& ownerId)
{
    if (object->m_pImpl->m_ownerId == ownerId)
        return;
    if (object->m_pStub && !(object->m_stateFlags & OdDbObject::kInternalAccess))
    {
        OdDbDatabaseImpl* db = OdDbDatabaseImpl::getImpl(object->m_pStub->database);
        recordForUndo(object, db);
        db->m_modified = true;
    }
    object->m_pImpl->m_ownerId = ownerId;
}

void OdDbObjectAccess::setHomeDatabase(OdDbObject* object, OdDbDatabase* database)
{
    // A bound object keeps its stub's database, and the call is ignored.
    if (object->m_pStub)
        return;
    if (database)
        object->m_pHomeDatabase = OdDbDatabaseImpl::getImpl(database)->m_anchor;
    else
        object->m_pHomeDatabase.reset();
}

void OdDbObjectAccess::notifyModifyUndone(const OdDbObject* object)
{
    object->notifyReactors([object](OdDbObjectReactor* reactor) { reactor->modifyUndone(object); });
}

OdDbObjectAccess::InternalAccess::InternalAccess(OdDbObject* object, OdDb::OpenMode mode)
    : m_object(object), m_mode(object->m_openMode), m_flags(object->m_stateFlags)
{
    object->m_nRefCounter.fetch_add(1, std::memory_order_relaxed);
    // The extra reference keeps the object from being closed or deleted during the access. Read
    // access does not replace kForNotify here, unlike openInMode.
    if (mode == OdDb::kForWrite || object->m_openMode == OdDb::kNotOpen)
        object->m_openMode = mode;
    object->m_stateFlags |= OdDbObject::kInternalAccess;
}

OdDbObjectAccess::InternalAccess::~InternalAccess()
{
    // Restoring the saved flags also discards any kModified or kModifyNotified set during the
    // access.
    m_object->m_openMode = m_mode;
    m_object->m_stateFlags = m_flags;
    // Dropped without closing: the object goes back to exactly the state it was in.
    m_object->m_nRefCounter.fetch_sub(1, std::memory_order_relaxed);
}
