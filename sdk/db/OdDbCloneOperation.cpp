// The engine behind deep clone and write-block clone: placement of clones in their owners,
// duplicate-record policies, following ownership and hard pointers, id translation, and the
// notifications and transaction around one operation.
#include "db/OdDbCloneOperation.h"

#include "base/OdAbortGuard.h"
#include "base/OdNumberText.h"
#include "db/OdDbBlockTable.h"
#include "db/OdDbDatabase.h"
#include "db/OdDbDatabaseImpl.h"
#include "db/OdDbDictionary.h"
#include "db/OdDbObjectAccess.h"
#include "db/OdDbSymbolTable.h"
#include "db/OdDbSymbolTableImpl.h"
#include "db/OdDbSymbolTableRecordImpl.h"
#include "db/OdDbXrecord.h"
#include "rx/OdRxClass.h"
#include "rx/OdRxEvent.h"

#include <optional>
#include <string>

namespace
{
bool isOwnership(OdDb::ReferenceType type)
{
    return type == OdDb::kSoftOwnershipRef || type == OdDb::kHardOwnershipRef;
}

// How many of an object's filed ids take part in cloning: all of them, except for an Xrecord whose
// reference translation is off, where only the ids of the object's own fields (owner, extension
// dictionary, reactors, extended data) do; the ids of its data are left alone.
std::size_t clonedIdCount(const OdDbObject* object, std::size_t filedCount)
{
    const OdDbXrecord* xrecord = OdDbXrecord::cast(object).get();
    if (!xrecord || xrecord->isXlateReferences())
        return filedCount;
    OdStaticRxObject<OdDbCloneFiler> counter(OdDb::kIdXlateFiler, nullptr);
    object->OdDbObject::dwgOutFields(&counter);
    return counter.ids().size();
}

// Files source out and target in through one clone filer; answers the ids source filed. A
// resident object is given the access it needs whatever its open state.
std::vector<OdDbCloneFiler::FiledId> fill(const OdDbObject* source, OdDbObject* target, OdDb::FilerType type)
{
    OdStaticRxObject<OdDbCloneFiler> filer(type, source->database());
    {
        std::optional<OdDbObjectAccess::InternalAccess> access;
        if (source->isDBRO())
            access.emplace(const_cast<OdDbObject*>(source), OdDb::kForRead);
        source->dwgOutFields(&filer);
    }
    filer.rewind();
    const OdResult answer = target->dwgInFields(&filer);
    if (answer != eOk)
        throw OdError(answer);
    return filer.ids();
}

// "$0$name", "$1$name", ...: the first one that taken() does not refuse.
template <class Taken> OdString mangledName(const OdString& name, Taken taken)
{
    for (unsigned n = 0;; ++n)
    {
        char digits[OdNumberText::kMaxChars];
        char* end = OdNumberText::formatUInt(digits, n);
        const OdString candidate = OdString(L"$") + OdString(std::string(digits, static_cast<std::size_t>(end - digits)).c_str()) + L"$" + name;
        if (!taken(candidate))
            return candidate;
    }
}

OdDbObjectPtr openForWrite(const OdDbObject* object)
{
    return object->isDBRO() ? object->objectId().openObject(OdDb::kForWrite, true) : OdDbObjectPtr(object);
}
} // namespace

OdDbCloneOperation::OdDbCloneOperation(OdDbIdMapping& mapping, Kind kind, OdDbDatabase* source,
                                       OdDbDatabase* destination)
    : m_mapping(mapping), m_kind(kind), m_source(source), m_destination(destination)
{
}

void OdDbCloneOperation::notifyReactors(const std::function<void(OdRxEventReactor*)>& notify)
{
    if (OdRxEventPtr event = odrxEvent())
        event->notify(notify);
}

// ---- the operation --------------------------------------------------------------------------------

OdDbDatabase* OdDbCloneOperation::checkArguments(OdDbDatabase* source, const std::vector<Step>& steps, Kind kind)
{
    OdDbDatabase* destination = nullptr;
    for (const Step& step : steps)
    {
        if (step.ownerId.isNull())
            throw OdError(eNullObjectId);
        if (!step.ownerId.isValid() || step.ownerId.isErased())
            throw OdError(eWasErased);
        if (destination && step.ownerId.database() != destination)
            throw OdError(eInvalidInput);
        destination = step.ownerId.database();
        if (kind == Kind::kDeepClone && destination != source)
            throw OdError(eInvalidInput);
        for (const OdDbObjectId& id : step.ids)
            if (!id.isNull() && id.database() != source)
                throw OdError(eInvalidInput);
    }
    if (!destination)
        throw OdError(eInvalidInput);
    return destination;
}

OdDbCloneOperation* OdDbCloneOperation::start(OdDbDatabase* source, OdDbDatabase* destination, OdDbIdMapping& mapping,
                                              Kind kind, OdDb::DuplicateRecordCloning policy,
                                              OdDb::DeepCloneType context, const std::vector<RecordTarget>& targets)
{
    OdDbCloneOperation* operation = mapping.operation();
    if (operation && (operation->m_source != source || operation->m_destination != destination ||
                      operation->m_kind != kind || !targets.empty()))
        throw OdError(eInvalidContext);
    if (operation)
        return operation;
    mapping.setOrigDb(source);
    mapping.setDestDb(destination);
    mapping.setDeepCloneContext(context);
    mapping.setDuplicateRecordCloning(kind == Kind::kWblockClone ? policy : OdDb::kDrcNotApplicable);
    mapping.setOperation(std::make_unique<OdDbCloneOperation>(mapping, kind, source, destination));
    operation = mapping.operation();
    for (const RecordTarget& target : targets)
        operation->m_recordTargets.emplace(target.source.stub(), target);
    OdAbortGuard guard([operation] { operation->abort(); });
    operation->begin();
    guard.commit();
    return operation;
}

void OdDbCloneOperation::cloneObjects(OdDbDatabase* source, const OdDbObjectIdArray& ids, const OdDbObjectId& ownerId,
                                      OdDbIdMapping& mapping, Kind kind, OdDb::DuplicateRecordCloning policy,
                                      OdDb::DeepCloneType context, bool deferXlation)
{
    OdDbDatabase* destination = checkArguments(source, {Step{ids, ownerId}}, kind);
    OdDbCloneOperation* operation = start(source, destination, mapping, kind, policy, context, {});
    OdAbortGuard guard([operation] { operation->abort(); });
    operation->clonePrimaries(ids, ownerId);
    // Deferred: the operation stays open on the mapping for the next call.
    if (!deferXlation)
        operation->translateAndEnd();
    guard.commit();
}

void OdDbCloneOperation::cloneSteps(OdDbDatabase* source, const std::vector<Step>& steps, OdDbIdMapping& mapping,
                                    Kind kind, OdDb::DuplicateRecordCloning policy, OdDb::DeepCloneType context,
                                    const std::vector<RecordTarget>& targets)
{
    OdDbDatabase* destination = checkArguments(source, steps, kind);
    if (mapping.operation())
        throw OdError(eInvalidContext);
    OdDbCloneOperation* operation = start(source, destination, mapping, kind, policy, context, targets);
    OdAbortGuard guard([operation] { operation->abort(); });
    for (const Step& step : steps)
        operation->clonePrimaries(step.ids, step.ownerId);
    operation->translateAndEnd();
    guard.commit();
}

void OdDbCloneOperation::begin()
{
    m_destination->startTransaction();
    m_startSeed = m_destination->handseed().value();
    // Write-block clones take along what hard pointers reach, into the counterparts of their owners.
    if (m_kind == Kind::kWblockClone)
        premapStandardObjects();
    notifyReactors([this](OdRxEventReactor* reactor) { reactor->beginDeepClone(m_destination, m_mapping); });
    // Write-block and insert have notifications of their own around the operation.
    if (m_mapping.deepCloneContext() == OdDb::kDcWblkObjects)
        notifyReactors([this](OdRxEventReactor* reactor) { reactor->beginWblockObjects(m_source, m_mapping); });
}

void OdDbCloneOperation::clonePrimaries(const OdDbObjectIdArray& ids, const OdDbObjectId& ownerId)
{
    OdDbObjectPtr owner = ownerId.openObject(OdDb::kForWrite);
    if (owner.isNull())
        throw OdError(eWasErased);
    for (const OdDbObjectId& id : ids)
    {
        // Erased and missing objects are not cloned.
        OdDbObjectPtr source = id.openObject(OdDb::kForRead);
        if (source.isNull())
            continue;
        if (m_kind == Kind::kWblockClone)
            source->wblockClone(m_mapping, owner.get(), true);
        else
            source->deepClone(m_mapping, owner.get(), true);
    }
}

void OdDbCloneOperation::translateAndEnd()
{
    notifyReactors([this](OdRxEventReactor* reactor) { reactor->beginDeepCloneXlation(m_mapping); });
    translateClones();
    checkTakenNames();
    notifyReactors([this](OdRxEventReactor* reactor) { reactor->endDeepClone(m_mapping); });
    OdDbDatabase* destination = m_destination;
    OdDbIdMapping& mapping = m_mapping;
    destination->endTransaction();
    mapping.setOperation(nullptr); // this operation ends here
}

void OdDbCloneOperation::abort()
{
    OdDbDatabase* destination = m_destination;
    OdDbIdMapping& mapping = m_mapping;
    // Never committed: the clones go once the reactors have heard of the abort.
    OdAbortGuard rollBack([destination, &mapping] {
        if (destination->numActiveTransactions() > 0)
            destination->abortTransaction();
        mapping.setOperation(nullptr); // this operation ends here
    });
    notifyReactors([&mapping](OdRxEventReactor* reactor) { reactor->abortDeepClone(mapping); });
}

void OdDbCloneOperation::premapStandardObjects()
{
    // The objects every database has stand for each other; what is cloned into them is merged.
    const std::pair<OdDbObjectId, OdDbObjectId> standard[] = {
        {m_source->getNamedObjectsDictionaryId(), m_destination->getNamedObjectsDictionaryId()},
        {m_source->getRegAppTableId(), m_destination->getRegAppTableId()},
        {m_source->getBlockTableId(), m_destination->getBlockTableId()},
    };
    for (const auto& [key, value] : standard)
    {
        OdDbIdPair pair(key);
        if (!key.isNull() && !value.isNull() && !m_mapping.compute(pair))
            m_mapping.assign(OdDbIdPair(key, value, false, false, true));
    }
}

// ---- cloning one object ---------------------------------------------------------------------------

OdDbObjectPtr OdDbCloneOperation::cloneObject(const OdDbObject* source, OdDbIdMapping& mapping, OdDbObject* owner,
                                              bool primary, bool wblock)
{
    OdDbCloneOperation* operation = mapping.operation();
    if (!operation || !source)
        return OdDbObjectPtr();
    return operation->clone(source, owner, primary, wblock);
}

OdDbObjectPtr OdDbCloneOperation::clone(const OdDbObject* source, OdDbObject* owner, bool primary, bool wblock)
{
    const OdDbObjectId key = source->objectId();
    if (key.isNull())
        return OdDbObjectPtr();
    OdDbIdPair mapped(key);
    if (m_mapping.compute(mapped))
    {
        if (primary && !mapped.isPrimary())
        {
            mapped.setIsPrimary(true);
            m_mapping.assign(mapped);
        }
        return mapped.value().openObject(OdDb::kForRead, true);
    }

    const Placement placement = place(source, owner);
    if (placement.kind == Placement::Kind::kMapOnto)
    {
        m_mapping.assign(OdDbIdPair(key, placement.existing, false, primary, true));
        return placement.existing.openObject(OdDb::kForRead, true);
    }

    const OdDb::FilerType filerType = wblock ? OdDb::kWblockCloneFiler : OdDb::kDeepCloneFiler;
    OdDbObjectPtr target;
    OdDbObjectId targetId;
    std::vector<OdDbCloneFiler::FiledId> ids;
    if (placement.kind == Placement::Kind::kReplace)
    {
        target = placement.existing.openObject(OdDb::kForWrite, true);
        if (target.isNull())
            throw OdError(eWasErased);
        targetId = target->objectId();
        // The record keeps its place: its owner and the name its table knows it by.
        const OdDbObjectId ownerId = target->ownerId();
        OdDbSymbolTableRecordImpl* named = OdDbSymbolTableRecord::cast(target).isNull()
                                               ? nullptr
                                               : static_cast<OdDbSymbolTableRecordImpl*>(OdDbObjectAccess::impl(target.get()));
        const OdString name = named ? named->m_name : OdString();
        emptyForReplacement(target.get());
        ids = fill(source, target.get(), filerType);
        OdDbObjectAccess::impl(target.get())->m_ownerId = ownerId;
        if (named)
            named->m_name = name;
    }
    else
    {
        const OdRxClass* cls = source->isA();
        OdRxObjectPtr created = cls ? cls->create() : OdRxObjectPtr();
        target = OdDbObject::cast(created);
        if (target.isNull())
            return OdDbObjectPtr();
        OdDbObjectAccess::setHomeDatabase(target.get(), owner ? owner->database() : m_destination);
        ids = fill(source, target.get(), filerType);
        targetId = putIntoOwner(target.get(), owner, placement);
        if (source->isErased())
        {
            // Kept so that the clone's containers mirror the original's, hidden as they are there.
            // The flag is set directly: erase() would reach the entries the clone still shares
            // with its original until translation.
            targetId.stub()->flags |= OdDbStub::kErased;
        }
    }
    m_filledSet.insert(targetId.stub());
    m_mapping.assign(OdDbIdPair(key, targetId, true, primary, true));
    follow(source, target.get(), ids, wblock);
    return target;
}

bool OdDbCloneOperation::ownerListsSource(const OdDbObject* source, const OdDbObject* owner) const
{
    OdDbIdPair ownerPair(source->ownerId());
    return m_mapping.compute(ownerPair) && ownerPair.isCloned() && ownerPair.value() == owner->objectId() &&
           isFilled(owner->objectId());
}

OdDbCloneOperation::Placement OdDbCloneOperation::place(const OdDbObject* source, const OdDbObject* owner) const
{
    if (!owner)
        return Placement{};
    if (!m_recordTargets.empty())
    {
        auto target = m_recordTargets.find(source->objectId().stub());
        if (target != m_recordTargets.end())
        {
            if (!target->second.onto.isNull())
                return Placement{Placement::Kind::kReplace, target->second.onto, {}, false};
            return Placement{Placement::Kind::kInto, {}, target->second.name, false};
        }
    }
    if (ownerListsSource(source, owner))
        return Placement{Placement::Kind::kOwnedByClone, {}, {}, false};
    if (owner->isKindOf(OdDbSymbolTable::desc()) && source->isKindOf(OdDbSymbolTableRecord::desc()))
        return placeRecord(source, owner);
    if (owner->isKindOf(OdDbDictionary::desc()))
        return placeEntry(source, owner);
    return Placement{};
}

OdDbCloneOperation::Placement OdDbCloneOperation::placeRecord(const OdDbObject* source, const OdDbObject* owner) const
{
    const OdDbSymbolTable* table = static_cast<const OdDbSymbolTable*>(owner);
    const OdString name = static_cast<const OdDbSymbolTableRecord*>(source)->getName();
    if (source->isKindOf(OdDbBlockTableRecord::desc()) && OdDbBlockTableRecord::isAnonymousName(name))
        return placeAnonymousBlock(source, owner);
    const OdDbObjectId existing = table->getAt(name);
    if (existing.isNull())
        return Placement{Placement::Kind::kInto, {}, name, false};
    if (m_kind == Kind::kDeepClone)
        return Placement{Placement::Kind::kInto, {}, name, true};
    // Within one database a write-block clone may meet the source record itself: it stays.
    if (existing == source->objectId())
        return Placement{Placement::Kind::kMapOnto, existing, name, false};
    switch (m_mapping.duplicateRecordCloning())
    {
    case OdDb::kDrcReplace: return Placement{Placement::Kind::kReplace, existing, name, false};
    case OdDb::kDrcMangleName:
    case OdDb::kDrcXrefMangleName:
    case OdDb::kDrcUnmangleName:
        return Placement{Placement::Kind::kInto, {},
                         mangledName(name, [table](const OdString& n) { return !table->getAt(n, true).isNull(); }),
                         false};
    case OdDb::kDrcNotApplicable:
    case OdDb::kDrcIgnore: break;
    }
    return Placement{Placement::Kind::kMapOnto, existing, name, false};
}

OdDbCloneOperation::Placement OdDbCloneOperation::placeAnonymousBlock(const OdDbObject* source,
                                                                     const OdDbObject* owner) const
{
    // An anonymous name means nothing beyond its database: such a block is always cloned, under a
    // fresh name of its prefix when its own is taken (the block table makes the name).
    const OdDbSymbolTable* table = static_cast<const OdDbSymbolTable*>(owner);
    const OdString name = static_cast<const OdDbSymbolTableRecord*>(source)->getName();
    if (table->getAt(name, true).isNull())
        return Placement{Placement::Kind::kInto, {}, name, false};
    return Placement{Placement::Kind::kInto, {}, OdDbBlockTableRecord::anonymousPrefix(name), false};
}

OdDbCloneOperation::Placement OdDbCloneOperation::placeEntry(const OdDbObject* source, const OdDbObject* owner) const
{
    const OdDbDictionary* dictionary = static_cast<const OdDbDictionary*>(owner);
    OdString key;
    if (OdDbDictionaryPtr sourceOwner = OdDbDictionary::cast(source->ownerId().openObject(OdDb::kForRead, true)))
        key = sourceOwner->nameAt(source->objectId());
    auto taken = [dictionary](const OdString& k) { return dictionary->has(k); };
    if (key.isEmpty())
        return Placement{Placement::Kind::kInto, {}, mangledName(L"*A", taken), false};
    const OdDbObjectId existing = dictionary->getAt(key);
    if (existing.isNull())
        return Placement{Placement::Kind::kInto, {}, key, false};
    if (m_source == m_destination)
        return Placement{Placement::Kind::kInto, {}, mangledName(key, taken), false};
    switch (source->mergeStyle())
    {
    case OdDb::kDrcReplace:
    {
        // In place when the classes agree, so that what refers to the entry sees the new contents.
        OdDbObjectPtr present = existing.openObject(OdDb::kForRead);
        if (!present.isNull() && present->isA() == source->isA())
            return Placement{Placement::Kind::kReplace, existing, key, false};
        return Placement{Placement::Kind::kInto, {}, key, false};
    }
    case OdDb::kDrcMangleName:
    case OdDb::kDrcXrefMangleName:
    case OdDb::kDrcUnmangleName: return Placement{Placement::Kind::kInto, {}, mangledName(key, taken), false};
    case OdDb::kDrcNotApplicable:
    case OdDb::kDrcIgnore: break;
    }
    return Placement{Placement::Kind::kMapOnto, existing, key, false};
}

OdDbObjectId OdDbCloneOperation::putIntoOwner(OdDbObject* clone, OdDbObject* owner, const Placement& placement)
{
    if (!owner)
        return m_destination->addOdDbObject(clone);
    const OdDbObjectId ownerId = owner->objectId();
    OdDbDatabase* destination = owner->database();
    if (placement.kind == Placement::Kind::kOwnedByClone)
        return destination->addOdDbObject(clone, ownerId);

    OdDbObjectPtr writable = openForWrite(owner);
    if (OdDbSymbolTable* table = OdDbSymbolTable::cast(writable).get())
    {
        OdDbSymbolTableRecord* record = static_cast<OdDbSymbolTableRecord*>(clone);
        if (record->getName() != placement.name)
            record->setName(placement.name);
        if (!placement.takenName)
        {
            // The block table gives a record named by a bare prefix ("*U") a fresh anonymous name.
            if (OdDbBlockTable* blocks = OdDbBlockTable::cast(table).get())
                return blocks->add(record);
            return table->add(record);
        }
        // Within one database a record arrives under the name of its original; a reactor renames
        // it before the end (checkTakenNames), the table's own add would refuse it.
        table->assertWriteEnabled();
        const OdDbObjectId id = destination->addOdDbObject(record, ownerId);
        static_cast<OdDbSymbolTableImpl*>(OdDbObjectAccess::impl(table))->append({placement.name, id});
        m_takenNames.push_back(id);
        return id;
    }
    if (OdDbDictionary* dictionary = OdDbDictionary::cast(writable).get())
        return dictionary->setAt(placement.name, clone);
    // An owner that lists its children (a block, a block reference) takes the clone in itself;
    // every other owner has it added to the database under its id.
    const OdDbObjectId appended = OdDbObjectAccess::appendClone(writable.get(), clone);
    if (!appended.isNull())
        return appended;
    return destination->addOdDbObject(clone, ownerId);
}

void OdDbCloneOperation::emptyForReplacement(OdDbObject* existing)
{
    existing->assertWriteEnabled();
    // What the record owned goes: the source's owned objects take its place.
    OdStaticRxObject<OdDbCloneFiler> filer(OdDb::kIdXlateFiler, existing->database());
    existing->dwgOutFields(&filer);
    const OdDbObjectId existingId = existing->objectId();
    for (const OdDbCloneFiler::FiledId& filed : filer.ids())
    {
        if (!isOwnership(filed.type))
            continue;
        OdDbObjectPtr owned = filed.id.openObject(OdDb::kForWrite);
        if (!owned.isNull() && owned->ownerId() == existingId)
            owned->erase();
    }
}

void OdDbCloneOperation::follow(const OdDbObject* source, OdDbObject* clone,
                                const std::vector<OdDbCloneFiler::FiledId>& ids, bool wblock)
{
    const OdDbObjectId key = source->objectId();
    const std::size_t count = clonedIdCount(source, ids.size());
    // The first id is the object's owner: owners are not followed.
    for (std::size_t i = 1; i < count; ++i)
    {
        const OdDbCloneFiler::FiledId& filed = ids[i];
        const bool ownership = isOwnership(filed.type);
        if (filed.id.isNull() || filed.id.database() != m_source ||
            !(ownership || (wblock && filed.type == OdDb::kHardPointerRef)))
            continue;
        OdDbIdPair pair(filed.id);
        if (m_mapping.compute(pair))
            continue;
        OdDbObjectPtr target = filed.id.openObject(OdDb::kForRead, true);
        if (target.isNull())
            continue;
        if (ownership && target->ownerId() == key)
        {
            if (wblock)
                target->wblockClone(m_mapping, clone, false);
            else
                target->deepClone(m_mapping, clone, false);
        }
        else if (wblock)
            cloneReferenced(target.get());
    }
}

void OdDbCloneOperation::cloneReferenced(const OdDbObject* target)
{
    // A pointed-at object goes where the clone of its owner is, the owner being cloned first when
    // it has no counterpart yet (the standard objects always have one).
    const OdDbObjectId ownerId = target->ownerId();
    OdDbObjectPtr ownerClone;
    if (!ownerId.isNull())
    {
        OdDbIdPair ownerPair(ownerId);
        if (!m_mapping.compute(ownerPair))
        {
            OdDbObjectPtr owner = ownerId.openObject(OdDb::kForRead, true);
            if (!owner.isNull())
                cloneReferenced(owner.get());
            if (!m_mapping.compute(ownerPair))
                return;
        }
        OdDbIdPair targetPair(target->objectId());
        if (m_mapping.compute(targetPair))
            return; // cloning the owner brought it along
        ownerClone = ownerPair.value().openObject(OdDb::kForRead, true);
        if (ownerClone.isNull())
            return;
    }
    target->wblockClone(m_mapping, ownerClone.get(), false);
}

// ---- translation ----------------------------------------------------------------------------------

void OdDbCloneOperation::translateClones()
{
    std::vector<OdDbIdPair> work;
    for (OdDbIdMappingIterPtr it = m_mapping.newIterator(); !it->done(); it->next())
    {
        OdDbIdPair pair;
        it->getMap(pair);
        const OdDbObjectId value = pair.value();
        if (!pair.isCloned() || value.isNull() || value == pair.key() || value.database() != m_destination)
            continue;
        // Clones made by this operation and by its reactors; objects that were there before are
        // left alone even when a reactor mapped onto them as cloned.
        if (isFilled(value) || value.getHandle().value() >= m_startSeed)
            work.push_back(pair);
    }
    for (const OdDbIdPair& pair : work)
    {
        OdDbStub* stub = pair.value().stub();
        if (stub->object && !(stub->flags & OdDbStub::kRemoved))
            translate(stub->object, pair);
    }
}

void OdDbCloneOperation::translate(OdDbObject* object, const OdDbIdPair& pair)
{
    OdStaticRxObject<OdDbCloneFiler> filer(OdDb::kIdXlateFiler, m_destination);
    std::size_t count = 0;
    {
        OdDbObjectAccess::InternalAccess access(object, OdDb::kForRead);
        object->dwgOutFields(&filer);
        count = clonedIdCount(object, filer.ids().size());
    }
    filer.rewind();
    filer.setTranslation([this, count, &pair](const OdDbObjectId& id, OdDb::ReferenceType, std::size_t index) {
        return translatedId(id, index, count, pair);
    });
    OdResult answer = eOk;
    {
        OdDbObjectAccess::InternalAccess access(object, OdDb::kForWrite);
        answer = object->dwgInFields(&filer);
    }
    if (answer != eOk)
        throw OdError(answer);
}

OdDbObjectId OdDbCloneOperation::translatedId(const OdDbObjectId& id, std::size_t index, std::size_t translatedCount,
                                              const OdDbIdPair& pair) const
{
    if (id.isNull())
        return id;
    // The first id is the object's owner, set when the clone was placed.
    if (index == 0 && pair.isOwnerXlated())
        return id;
    const bool translated = index < translatedCount;
    if (translated)
    {
        OdDbIdPair mapped(id);
        if (m_mapping.compute(mapped))
            return mapped.value();
    }
    // An id of another database cannot be kept.
    if (id.database() != m_destination)
        return OdDbObjectId::kNull;
    // A write-block clone keeps no reference to what it did not take along; within one database
    // every id is the original's, in another one ids of the destination are right already.
    if (translated && m_kind == Kind::kWblockClone && m_source == m_destination)
        return OdDbObjectId::kNull;
    return id;
}

void OdDbCloneOperation::checkTakenNames() const
{
    for (const OdDbObjectId& id : m_takenNames)
    {
        OdDbObjectPtr record = id.openObject(OdDb::kForRead);
        OdDbSymbolTableRecord* named = OdDbSymbolTableRecord::cast(record).get();
        if (!named)
            continue;
        OdDbObjectPtr table = named->ownerId().openObject(OdDb::kForRead);
        if (table.isNull())
            continue;
        const OdString name = named->getName();
        for (const OdDbSymbolTableImpl::Entry* entry :
             static_cast<OdDbSymbolTableImpl*>(OdDbObjectAccess::impl(table.get()))->named(name))
        {
            if (entry->id != id && !entry->id.isErased())
                throw OdError(eDuplicateKey);
        }
    }
}
