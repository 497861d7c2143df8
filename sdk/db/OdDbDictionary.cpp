// Dictionaries: keyed entries owning objects, their filing, erasure and iteration.
#include "db/OdDbDictionary.h"

#include "db/OdDbDatabase.h"
#include "db/OdDbDictionaryImpl.h"
#include "db/OdDbDictionaryIterator.h"
#include "db/OdDbDwgFiler.h"
#include "db/OdDbDxfFiler.h"
#include "db/OdDbObjectAccess.h"
#include "rx/OdRxClass.h"

#include <algorithm>

// Registers the class with the runtime class system under the DXF name "DICTIONARY"; its factory
// makes an empty dictionary.
OD_RX_DEFINE_MEMBERS_EX(OdDbDictionary, OdDbObject,
                        []() -> OdRxObjectPtr { return OdRxObjectPtr(new OdDbDictionary, kOdRxObjAttach); }, 0, 0, 0,
                        L"DICTIONARY", OdString(), 0)

namespace
{
// The one key order of the file: lookups, inserts and sortEntries all compare through iCompare, so
// two keys that iCompare calls equal are the same key and one dictionary cannot hold both.
bool keyLess(const OdString& a, const OdString& b)
{
    return a.iCompare(b) < 0;
}

// The dictionary's data is the OdDbDictionaryImpl handed to OdDbObject by the constructor, so this
// cast always meets that type.
OdDbDictionaryImpl* impl(const OdDbDictionary* dictionary)
{
    return static_cast<OdDbDictionaryImpl*>(OdDbObjectAccess::impl(dictionary));
}

// Accepts the inclusive range from kDrcNotApplicable to kDrcUnmangleName; the filers check a read
// value with it before casting it to the enum.
bool validMergeStyle(int style)
{
    return style >= OdDb::kDrcNotApplicable && style <= OdDb::kDrcUnmangleName;
}
} // namespace

// Binary search, so m_entries must stay sorted by keyLess; the answer is the first entry not below
// key, which is also where an insert keeps the order.
std::vector<OdDbDictionaryImpl::Entry>::iterator OdDbDictionaryImpl::lowerBound(const OdString& key)
{
    return std::lower_bound(m_entries.begin(), m_entries.end(), key,
                            [](const Entry& entry, const OdString& k) { return keyLess(entry.key, k); });
}

// The lower bound may be a greater key or the end, so equality is checked before answering an
// entry.
OdDbDictionaryImpl::Entry* OdDbDictionaryImpl::find(const OdString& key)
{
    auto it = lowerBound(key);
    return it != m_entries.end() && it->key.iCompare(key) == 0 ? &*it : nullptr;
}

const OdDbDictionaryImpl::Entry* OdDbDictionaryImpl::find(const OdString& key) const
{
    return const_cast<OdDbDictionaryImpl*>(this)->find(key);
}

OdDbDictionary::OdDbDictionary() : OdDbObject(new OdDbDictionaryImpl) {}

// ---- lookup ---------------------------------------------------------------------------------------

OdDbObjectPtr OdDbDictionary::getAt(const OdString& key, OdDb::OpenMode mode) const
{
    return getAt(key).openObject(mode);
}

// Entries that isVisible refuses count as absent here: they give eKeyNotFound and a null id.
OdDbObjectId OdDbDictionary::getAt(const OdString& key, OdResult* status) const
{
    assertReadEnabled();
    const OdDbDictionaryImpl::Entry* entry = impl(this)->find(key);
    const bool found = entry && OdDbDictionaryImpl::isVisible(*entry);
    if (status)
        *status = found ? eOk : eKeyNotFound;
    return found ? entry->id : OdDbObjectId();
}

// A linear scan that also finds entries isVisible refuses; the empty string means no entry, which
// remove(id) relies on.
OdString OdDbDictionary::nameAt(const OdDbObjectId& id) const
{
    assertReadEnabled();
    for (const OdDbDictionaryImpl::Entry& entry : impl(this)->m_entries)
        if (entry.id == id)
            return entry.key;
    return OdString();
}

bool OdDbDictionary::has(const OdString& key) const
{
    return !getAt(key).isNull();
}

// Unlike nameAt, only visible entries count, and a null id is never found.
bool OdDbDictionary::has(const OdDbObjectId& id) const
{
    assertReadEnabled();
    const auto& entries = impl(this)->m_entries;
    return !id.isNull() && std::any_of(entries.begin(), entries.end(), [&id](const OdDbDictionaryImpl::Entry& entry) {
               return entry.id == id && OdDbDictionaryImpl::isVisible(entry);
           });
}

// Counts visible entries only, while newIterator hands out every entry.
OdUInt32 OdDbDictionary::numEntries() const
{
    assertReadEnabled();
    const auto& entries = impl(this)->m_entries;
    return static_cast<OdUInt32>(std::count_if(entries.begin(), entries.end(), OdDbDictionaryImpl::isVisible));
}

OdDbDictionaryIteratorPtr OdDbDictionary::newIterator() const
{
    assertReadEnabled();
    // The iterator gets its own copy of the key and id pairs taken now, so later changes to the
    // dictionary do not reach it.
    std::vector<OdDbDictionaryIterator::Entry> entries;
    for (const OdDbDictionaryImpl::Entry& entry : impl(this)->m_entries)
        entries.push_back({entry.key, entry.id});
    return OdDbDictionaryIteratorPtr(new OdRxObjectImpl<OdDbDictionaryIterator>(std::move(entries)), kOdRxObjAttach);
}

// ---- changes --------------------------------------------------------------------------------------

OdDbObjectId OdDbDictionary::setAt(const OdString& key, OdDbObject* object)
{
    if (!object)
        throw OdError(eNullObjectPointer);
    if (key.isEmpty())
        throw OdError(eInvalidInput);
    // At least one of the two must already be in a database, since a new object is added through
    // this dictionary's database.
    if (!object->isDBRO() && !isDBRO())
        throw OdError(eNullObjectId);
    if (object->isDBRO() && object->database() != database())
        throw OdError(eInvalidInput);
    assertWriteEnabled();
    OdDbObjectId id = object->objectId();
    // An object not yet resident is added with this dictionary as owner; a resident one only
    // changes owner.
    if (id.isNull())
        id = database()->addOdDbObject(object, objectId());
    else
        OdDbObjectAccess::setOwner(object, objectId());

    OdDbDictionaryImpl* data = impl(this);
    OdDbDictionaryImpl::Entry* entry = data->find(key);
    if (!entry)
    {
        // Inserting at the lower bound keeps the entries sorted.
        data->m_entries.insert(data->lowerBound(key), OdDbDictionaryImpl::Entry{key, id});
        return id;
    }
    const OdDbObjectId previous = entry->id;
    // An existing key takes the new spelling and the new id; the object it replaces is erased
    // unless it is the same object, so setting an entry again erases nothing.
    entry->key = key;
    entry->id = id;
    if (previous != id)
        if (OdDbObjectPtr replaced = previous.openObject(OdDb::kForWrite))
            replaced->erase();
    return id;
}

OdDbObjectId OdDbDictionary::remove(const OdString& key)
{
    OdDbDictionaryImpl* data = impl(this);
    auto it = data->lowerBound(key);
    // The lookup comes before assertWriteEnabled, so a missing key answers a null id without a
    // write check; hidden entries are removed too.
    if (it == data->m_entries.end() || it->key.iCompare(key) != 0)
        return OdDbObjectId();
    assertWriteEnabled();
    const OdDbObjectId id = it->id;
    data->m_entries.erase(it);
    // The object is not erased, only disowned, and only while it is resident and still owned by
    // this dictionary.
    if (OdDbStub* stub = id.stub(); stub && stub->object && stub->object->ownerId() == objectId())
        OdDbObjectAccess::setOwner(stub->object, OdDbObjectId());
    return id;
}

bool OdDbDictionary::remove(const OdDbObjectId& id)
{
    const OdString key = nameAt(id);
    return !key.isEmpty() && !remove(key).isNull();
}

bool OdDbDictionary::setName(const OdString& oldKey, const OdString& newKey)
{
    OdDbDictionaryImpl* data = impl(this);
    // Refuses a missing old key, an empty new key, or a new key held by another entry; a change of
    // case alone passes because taken is then the same entry.
    const OdDbDictionaryImpl::Entry* entry = data->find(oldKey);
    if (!entry || newKey.isEmpty())
        return false;
    const OdDbDictionaryImpl::Entry* taken = data->find(newKey);
    if (taken && taken != entry)
        return false;
    assertWriteEnabled();
    // The id is copied first because the erase invalidates entry, and the erase comes before the
    // second lowerBound so the new place is found in the vector without the old entry.
    const OdDbObjectId id = entry->id;
    data->m_entries.erase(data->lowerBound(oldKey));
    data->m_entries.insert(data->lowerBound(newKey), OdDbDictionaryImpl::Entry{newKey, id});
    return true;
}

OdDb::DuplicateRecordCloning OdDbDictionary::mergeStyle() const
{
    assertReadEnabled();
    return impl(this)->m_mergeStyle;
}

void OdDbDictionary::setMergeStyle(OdDb::DuplicateRecordCloning style)
{
    assertWriteEnabled();
    impl(this)->m_mergeStyle = style;
}

// Each entry's object is opened for write and follows the dictionary's erase or unerase before the
// base class handles the dictionary itself.
OdResult OdDbDictionary::subErase(bool erasing)
{
    // The entries' objects belong to the dictionary and share its fate.
    for (const OdDbDictionaryImpl::Entry& entry : impl(this)->m_entries)
        if (OdDbObjectPtr object = entry.id.openObject(OdDb::kForWrite, true))
            object->erase(erasing);
    return OdDbObject::subErase(erasing);
}

// ---- filing ---------------------------------------------------------------------------------------

namespace
{
// Entries are stored sorted; anything read is sorted again and refused when two keys collide.
OdResult sortEntries(std::vector<OdDbDictionaryImpl::Entry>& entries)
{
    // A stable sort puts equal keys next to each other, so one pass over neighbours finds
    // collisions: "B", "a", "A" sorts to "a", "A", "B" and the pair "a", "A" is refused, as is any
    // empty key.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const OdDbDictionaryImpl::Entry& a, const OdDbDictionaryImpl::Entry& b) {
                         return keyLess(a.key, b.key);
                     });
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].key.isEmpty() || (i > 0 && entries[i - 1].key.iCompare(entries[i].key) == 0))
            return eInvalidData;
    return eOk;
}
} // namespace

OdResult OdDbDictionary::dwgInFields(OdDbDwgFiler* filer)
{
    OdResult answer = OdDbObject::dwgInFields(filer);
    if (answer != eOk)
        return answer;
    OdDbDictionaryImpl* data = impl(this);
    // Entries are cleared before anything is read, so every failure below leaves the dictionary
    // empty, though a valid merge style may already be set.
    data->m_entries.clear();
    const OdUInt8 style = filer->rdUInt8();
    if (!validMergeStyle(style))
        return eInvalidData;
    data->m_mergeStyle = static_cast<OdDb::DuplicateRecordCloning>(style);
    // Read order is merge style byte, count, then count pairs of key and hard ownership id; a
    // negative count is refused.
    const OdInt32 count = filer->rdInt32();
    if (count < 0)
        return eInvalidData;
    std::vector<OdDbDictionaryImpl::Entry> entries;
    for (OdInt32 i = 0; i < count; ++i)
    {
        OdString key = filer->rdString();
        const OdDbObjectId id = filer->rdHardOwnershipId();
        entries.push_back({std::move(key), id});
    }
    answer = sortEntries(entries);
    if (answer == eOk)
        data->m_entries = std::move(entries);
    return answer;
}

void OdDbDictionary::dwgOutFields(OdDbDwgFiler* filer) const
{
    OdDbObject::dwgOutFields(filer);
    const OdDbDictionaryImpl* data = impl(this);
    filer->wrUInt8(static_cast<OdUInt8>(data->m_mergeStyle));
    // A file holds no erased objects, so it holds no entries for them either.
    const bool skipErased = filer->filerType() == OdDb::kFileFiler;
    std::vector<const OdDbDictionaryImpl::Entry*> filed;
    for (const OdDbDictionaryImpl::Entry& entry : data->m_entries)
        if (!skipErased || OdDbDictionaryImpl::isVisible(entry))
            filed.push_back(&entry);
    // The count written is that of the pairs that follow, not of all entries.
    filer->wrInt32(static_cast<OdInt32>(filed.size()));
    for (const OdDbDictionaryImpl::Entry* entry : filed)
    {
        filer->wrString(entry->key);
        filer->wrHardOwnershipId(entry->id);
    }
}

OdResult OdDbDictionary::dxfInFields(OdDbDxfFiler* filer)
{
    OdResult answer = OdDbObject::dxfInFields(filer);
    if (answer != eOk)
        return answer;
    if (!filer->atSubclassData(L"AcDbDictionary"))
        return eBadDxfSequence;
    OdDbDictionaryImpl* data = impl(this);
    data->m_entries.clear();
    // kDrcIgnore stands when no group 281 comes; group 280 is read and dropped.
    data->m_mergeStyle = OdDb::kDrcIgnore;
    std::vector<OdDbDictionaryImpl::Entry> entries;
    for (int code = filer->nextItem(); code != -1; code = filer->nextItem())
    {
        if (code == 280)
            filer->rdInt16();
        else if (code == 281)
        {
            const OdInt16 style = filer->rdInt16();
            if (!validMergeStyle(style))
                return eInvalidData;
            data->m_mergeStyle = static_cast<OdDb::DuplicateRecordCloning>(style);
        }
        else if (code == 3)
        {
            OdString key = filer->rdString();
            // A group 3 key must be followed directly by a 350 or 360 id.
            const int idCode = filer->nextItem();
            if (idCode != 350 && idCode != 360)
                return eBadDxfSequence;
            entries.push_back({std::move(key), filer->rdObjectId()});
        }
        else
        {
            // Any other group ends this subclass: it is pushed back for the next reader.
            filer->pushBackItem();
            break;
        }
    }
    answer = sortEntries(entries);
    if (answer == eOk)
        data->m_entries = std::move(entries);
    return answer;
}

void OdDbDictionary::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbObject::dxfOutFields(filer);
    const OdDbDictionaryImpl* data = impl(this);
    filer->wrSubclassMarker(L"AcDbDictionary");
    // Group 280 is always 1 and every id goes out as 360; dxfInFields also accepts 350 when
    // reading.
    filer->wrInt16(280, 1);
    filer->wrInt16(281, static_cast<OdInt16>(data->m_mergeStyle));
    const bool skipErased = filer->filerType() == OdDb::kFileFiler;
    for (const OdDbDictionaryImpl::Entry& entry : data->m_entries)
    {
        if (skipErased && !OdDbDictionaryImpl::isVisible(entry))
            continue;
        filer->wrString(3, entry.key);
        filer->wrObjectId(360, entry.id);
    }
}
