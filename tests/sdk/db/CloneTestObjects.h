// Test-only helpers for clone operations: an object that files ids through all four id calls (as
// element proxies do), a reactor that logs the event notifications and runs hooks in them, and
// small builders for dictionaries and Xrecords.
#pragma once

#include "DbTestObjects.h"
#include "db/OdDbDictionary.h"
#include "db/OdDbIdMapping.h"
#include "db/OdDbXrecord.h"
#include "db/OdResBuf.h"
#include "rx/OdRxEvent.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace clonetest
{
/// The four reference kinds, in the order Element files them.
enum Slot
{
    kSoftPointer,
    kHardPointer,
    kSoftOwner,
    kHardOwner,
    kSlotCount
};

class ElementImpl : public OdDbObjectImpl
{
public:
    OdInt32 m_value = 0;
    OdDbObjectId m_ids[kSlotCount];
    bool m_failWhenCloned = false;
};

/// An object with a value and one id of each reference kind. One marked failWhenCloned refuses to
/// be read by a clone filer (eInvalidData), which makes a clone operation fail.
class Element : public OdDbObject
{
    OD_RX_DECLARE_MEMBERS(Element);

public:
    Element() : OdDbObject(new ElementImpl) {}

    OdInt32 value() const
    {
        assertReadEnabled();
        return data()->m_value;
    }
    void setValue(OdInt32 value)
    {
        assertWriteEnabled();
        data()->m_value = value;
    }
    OdDbObjectId id(Slot slot) const
    {
        assertReadEnabled();
        return data()->m_ids[slot];
    }
    void setId(Slot slot, const OdDbObjectId& id)
    {
        assertWriteEnabled();
        data()->m_ids[slot] = id;
    }
    void setFailWhenCloned(bool fail)
    {
        assertWriteEnabled();
        data()->m_failWhenCloned = fail;
    }

    OdResult dwgInFields(OdDbDwgFiler* filer) override
    {
        const OdResult answer = OdDbObject::dwgInFields(filer);
        if (answer != eOk)
            return answer;
        data()->m_value = filer->rdInt32();
        data()->m_ids[kSoftPointer] = filer->rdSoftPointerId();
        data()->m_ids[kHardPointer] = filer->rdHardPointerId();
        data()->m_ids[kSoftOwner] = filer->rdSoftOwnershipId();
        data()->m_ids[kHardOwner] = filer->rdHardOwnershipId();
        data()->m_failWhenCloned = filer->rdBool();
        const bool cloning = filer->filerType() == OdDb::kDeepCloneFiler || filer->filerType() == OdDb::kWblockCloneFiler;
        return cloning && data()->m_failWhenCloned ? eInvalidData : eOk;
    }
    void dwgOutFields(OdDbDwgFiler* filer) const override
    {
        OdDbObject::dwgOutFields(filer);
        filer->wrInt32(data()->m_value);
        filer->wrSoftPointerId(data()->m_ids[kSoftPointer]);
        filer->wrHardPointerId(data()->m_ids[kHardPointer]);
        filer->wrSoftOwnershipId(data()->m_ids[kSoftOwner]);
        filer->wrHardOwnershipId(data()->m_ids[kHardOwner]);
        filer->wrBool(data()->m_failWhenCloned);
    }

private:
    ElementImpl* data() const { return static_cast<ElementImpl*>(m_pImpl); }
};

using ElementPtr = OdSmartPtr<Element>;

OD_RX_DEFINE_MEMBERS_EX(Element, OdDbObject,
                        []() -> OdRxObjectPtr { return OdRxObjectPtr(new Element, kOdRxObjAttach); }, 0, 0, 0,
                        L"CLONETEST_ELEMENT", OdString(), 0)

inline const bool g_elementRegistered = (Element::rxInit(), true);

inline ElementPtr openElement(const OdDbObjectId& id, OdDb::OpenMode mode = OdDb::kForRead)
{
    return Element::cast(id.openObject(mode, true));
}

/// A new element of db with value and owner (the database only: no container lists it).
inline OdDbObjectId addElement(OdDbDatabase* db, OdInt32 value, const OdDbObjectId& owner = OdDbObjectId())
{
    ElementPtr element = Element::createObject();
    element->setValue(value);
    return db->addOdDbObject(element, owner);
}

/// A new dictionary under key in the named objects dictionary of db.
inline OdDbObjectId addDictionary(OdDbDatabase* db, const OdString& key)
{
    OdDbDictionaryPtr named = OdDbDictionary::cast(db->getNamedObjectsDictionaryId().openObject(OdDb::kForWrite));
    return named->setAt(key, OdDbDictionary::createObject());
}

/// Puts object under key of the dictionary dictionaryId; answers its id.
inline OdDbObjectId putEntry(const OdDbObjectId& dictionaryId, const OdString& key, OdDbObject* object)
{
    OdDbDictionaryPtr dictionary = OdDbDictionary::cast(dictionaryId.openObject(OdDb::kForWrite));
    return dictionary->setAt(key, object);
}

inline OdDbObjectId entryOf(const OdDbObjectId& dictionaryId, const OdString& key)
{
    OdDbDictionaryPtr dictionary = OdDbDictionary::cast(dictionaryId.openObject(OdDb::kForRead));
    return dictionary.isNull() ? OdDbObjectId() : dictionary->getAt(key);
}

/// A new Xrecord holding chain (reference translation as given).
inline OdDbXrecordPtr newXrecord(const OdResBuf* chain, bool xlateReferences = true)
{
    OdDbXrecordPtr xrecord = OdDbXrecord::createObject();
    xrecord->setFromRbChain(chain);
    xrecord->setXlateReferences(xlateReferences);
    return xrecord;
}

inline std::vector<OdResBufPtr> itemsOf(const OdResBuf* chain)
{
    std::vector<OdResBufPtr> items;
    for (const OdResBuf* rb = chain; rb; rb = rb->next().get())
        items.emplace_back(rb);
    return items;
}

inline OdDbIdPair pairOf(const OdDbIdMapping& mapping, const OdDbObjectId& key)
{
    OdDbIdPair pair(key);
    mapping.compute(pair);
    return pair;
}

/// The value of key in mapping, or null.
inline OdDbObjectId cloneOf(const OdDbIdMapping& mapping, const OdDbObjectId& key)
{
    OdDbIdPair pair(key);
    return mapping.compute(pair) ? pair.value() : OdDbObjectId();
}

/// Logs every notification ("beginDeepClone", ...) into a shared log with its name as prefix when
/// given, and runs the hook set for a notification (after logging it).
class LoggingReactor : public OdStaticRxObject<OdRxEventReactor>
{
public:
    using Hook = std::function<void(OdDbIdMapping*)>;

    explicit LoggingReactor(std::vector<std::string>& log, std::string name = std::string())
        : m_log(log), m_name(std::move(name))
    {
    }

    std::map<std::string, Hook> hooks;

    void beginDeepClone(OdDbDatabase*, OdDbIdMapping& idMap) override { hear("beginDeepClone", &idMap); }
    void beginDeepCloneXlation(OdDbIdMapping& idMap) override { hear("beginDeepCloneXlation", &idMap); }
    void abortDeepClone(OdDbIdMapping& idMap) override { hear("abortDeepClone", &idMap); }
    void endDeepClone(OdDbIdMapping& idMap) override { hear("endDeepClone", &idMap); }
    void beginWblockObjects(OdDbDatabase*, OdDbIdMapping& idMap) override { hear("beginWblockObjects", &idMap); }
    void beginInsert(OdDbDatabase*, const OdString&, OdDbDatabase*) override { hear("beginInsert", nullptr); }
    void abortInsert(OdDbDatabase*) override { hear("abortInsert", nullptr); }
    void endInsert(OdDbDatabase*) override { hear("endInsert", nullptr); }
    void beginWblock(OdDbDatabase*, OdDbDatabase*, const OdDbObjectId&) override { hear("beginWblock", nullptr); }
    void abortWblock(OdDbDatabase*) override { hear("abortWblock", nullptr); }
    void endWblock(OdDbDatabase*) override { hear("endWblock", nullptr); }

private:
    void hear(const std::string& what, OdDbIdMapping* idMap)
    {
        m_log.push_back(m_name.empty() ? what : m_name + " " + what);
        auto hook = hooks.find(what);
        if (hook != hooks.end() && hook->second)
            hook->second(idMap);
    }

    std::vector<std::string>& m_log;
    std::string m_name;
};

/// Adds a reactor to odrxEvent() for the lifetime of the guard.
class ReactorGuard
{
public:
    explicit ReactorGuard(OdRxEventReactor* reactor) : m_reactor(reactor) { odrxEvent()->addReactor(reactor); }
    ~ReactorGuard() { odrxEvent()->removeReactor(m_reactor); }
    ReactorGuard(const ReactorGuard&) = delete;
    ReactorGuard& operator=(const ReactorGuard&) = delete;

private:
    OdRxEventReactor* m_reactor;
};
} // namespace clonetest
