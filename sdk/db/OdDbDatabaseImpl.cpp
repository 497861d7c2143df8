// The handle table of a database: stubs by handle, binding objects, removing objects made inside
// rolled-back scopes, and releasing every object when the database goes away.
#include "db/OdDbDatabaseImpl.h"

#include "db/OdDbDatabaseBlocks.h"
#include "db/OdDbDictionary.h"
#include "db/OdDbObjectAccess.h"
#include "db/OdDbRegAppTable.h"

OdDbDatabaseImpl::OdDbDatabaseImpl(OdDbDatabase* database)
    : m_pDatabase(database), m_anchor(std::make_shared<OdDbDatabaseAnchor>(OdDbDatabaseAnchor{database})),
      m_undo(*this)
{
}

OdDbDatabaseImpl::~OdDbDatabaseImpl() = default;

OdDbStub* OdDbDatabaseImpl::stubOf(OdDbHandle handle, bool create)
{
    auto it = m_stubs.lower_bound(handle.value());
    if (it != m_stubs.end() && it->first == handle.value())
        return it->second.get();
    if (!create || handle.isNull())
        return nullptr;
    OdDbStub* stub = m_stubs.emplace_hint(it, handle.value(), OdDbStubSlot())->second.get();
    stub->handle = handle;
    stub->database = m_pDatabase;
    return stub;
}

OdDbStub* OdDbDatabaseImpl::bind(OdDbObject* object, OdDbHandle handle)
{
    if (handle.isNull())
    {
        // A stub without object is an id someone already holds (a reference read before its
        // object, or to one that never came): a new object must not take it over.
        handle = m_handseed;
        while (stubOf(handle, false))
            ++handle;
    }
    OdDbStub* stub = stubOf(handle, true);
    if (stub->object)
        throw OdError(eDuplicateKey);
    if (handle.value() >= m_handseed.value())
        m_handseed = OdDbHandle(handle.value() + 1);
    stub->object = object;
    stub->flags = 0;
    OdDbObjectAccess::bind(object, stub);
    return stub;
}

void OdDbDatabaseImpl::removeObject(OdDbStub* stub)
{
    auto it = m_stubs.find(stub->handle.value());
    if (it != m_stubs.end() && it->second.get() == stub)
    {
        m_removedStubs.push_back(m_stubs.extract(it));
    }
    OdDbObject* object = stub->object;
    stub->object = nullptr;
    stub->flags |= OdDbStub::kRemoved;
    if (object)
        OdDbObjectAccess::unbind(object, m_anchor, true);
}

void OdDbDatabaseImpl::releaseObjects()
{
    // Every object is held first, so that one object's destructor releasing another cannot delete
    // an object this loop still has to visit.
    std::vector<OdDbObject*> objects;
    for (auto& entry : m_stubs)
    {
        OdDbStub* stub = entry.second.get();
        if (!stub->object)
            continue;
        stub->object->addRef();
        objects.push_back(stub->object);
        stub->object = nullptr;
    }
    for (OdDbObject* object : objects)
        OdDbObjectAccess::unbind(object, nullptr, false);
    for (OdDbObject* object : objects)
        object->release();
}

void OdDbDatabaseImpl::createStandardObjects()
{
    // The registered-application table first: handles follow the order the objects are made in.
    OdDbRegAppTablePtr regApps = OdDbRegAppTable::createObject();
    m_regAppTableId = m_pDatabase->addOdDbObject(regApps);
    OdDbDictionaryPtr namedObjects = OdDbDictionary::createObject();
    m_namedObjectsDictionaryId = m_pDatabase->addOdDbObject(namedObjects);
    OdDbRegAppTableRecordPtr acad = OdDbRegAppTableRecord::createObject();
    acad->setName(L"ACAD");
    regApps->add(acad);
    OdDbDatabaseBlocks::of(m_pDatabase).createStandardBlocks();
    m_modified = false;
}
