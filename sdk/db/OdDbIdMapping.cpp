// The id mapping of a clone operation: pairs in assignment order with a lookup by key.
#include "db/OdDbIdMapping.h"

#include "db/OdDbCloneOperation.h"
#include "rx/OdRxClass.h"

#include <unordered_map>
#include <vector>

OD_RX_CONS_DEFINE_MEMBERS(OdDbIdMapping, OdRxObject)

struct OdDbIdMapping::Data
{
    // pairs keeps the pairs in first-assignment order; positionOfKey maps each key's stub to its
    // index in pairs, so a key has at most one pair.
    std::vector<OdDbIdPair> pairs;
    std::unordered_map<OdDbStub*, std::size_t> positionOfKey;
    OdDbDatabase* origDb = nullptr;
    OdDbDatabase* destDb = nullptr;
    OdDb::DeepCloneType context = OdDb::kDcCopy;
    OdDb::DuplicateRecordCloning policy = OdDb::kDrcNotApplicable;
    // The mapping owns the running operation, which is destroyed with the mapping or when it is
    // replaced.
    std::unique_ptr<OdDbCloneOperation> operation;
};

OdDbIdMapping::OdDbIdMapping() : m_data(std::make_unique<Data>()) {}

OdDbIdMapping::~OdDbIdMapping() = default;

void OdDbIdMapping::assign(const OdDbIdPair& pair)
{
    if (pair.key().isNull())
        throw OdError(eNullObjectId);
    // emplace inserts only for a new stub, recording the index the pair is about to take: with 3
    // pairs, a new key gets index 3. A known key's pair is overwritten in place, keeping its
    // position.
    auto [it, added] = m_data->positionOfKey.emplace(pair.key().stub(), m_data->pairs.size());
    if (added)
        m_data->pairs.push_back(pair);
    else
        m_data->pairs[it->second] = pair;
}

bool OdDbIdMapping::compute(OdDbIdPair& pair) const
{
    auto it = m_data->positionOfKey.find(pair.key().stub());
    // assign never stores a null key, so a null key answers false whatever the lookup found.
    if (pair.key().isNull() || it == m_data->positionOfKey.end())
        return false;
    pair = m_data->pairs[it->second];
    return true;
}

bool OdDbIdMapping::del(const OdDbObjectId& key)
{
    auto it = m_data->positionOfKey.find(key.stub());
    if (key.isNull() || it == m_data->positionOfKey.end())
        return false;
    const std::size_t position = it->second;
    // Erasing shifts every later pair down by one, so each stored index above the removed one is
    // decremented: removing index 1 of 0, 1, 2 moves the key at 2 to 1.
    m_data->pairs.erase(m_data->pairs.begin() + static_cast<std::ptrdiff_t>(position));
    m_data->positionOfKey.erase(it);
    for (auto& entry : m_data->positionOfKey)
        if (entry.second > position)
            --entry.second;
    return true;
}

OdDbIdMappingIterPtr OdDbIdMapping::newIterator() const
{
    // The iterator is built from its own copy of pairs, so later assign or del calls leave what it
    // walks unchanged.
    return OdDbIdMappingIterPtr(new OdRxObjectImpl<OdDbIdMappingIter>(m_data->pairs), kOdRxObjAttach);
}

unsigned int OdDbIdMapping::numPairs() const
{
    return static_cast<unsigned int>(m_data->pairs.size());
}

OdDbDatabase* OdDbIdMapping::origDb() const
{
    return m_data->origDb;
}

void OdDbIdMapping::setOrigDb(OdDbDatabase* db)
{
    m_data->origDb = db;
}

OdDbDatabase* OdDbIdMapping::destDb() const
{
    return m_data->destDb;
}

void OdDbIdMapping::setDestDb(OdDbDatabase* db)
{
    m_data->destDb = db;
}

OdDb::DeepCloneType OdDbIdMapping::deepCloneContext() const
{
    return m_data->context;
}

void OdDbIdMapping::setDeepCloneContext(OdDb::DeepCloneType context)
{
    m_data->context = context;
}

OdDb::DuplicateRecordCloning OdDbIdMapping::duplicateRecordCloning() const
{
    return m_data->policy;
}

void OdDbIdMapping::setDuplicateRecordCloning(OdDb::DuplicateRecordCloning policy)
{
    m_data->policy = policy;
}

OdDbCloneOperation* OdDbIdMapping::operation() const
{
    return m_data->operation.get();
}

void OdDbIdMapping::setOperation(std::unique_ptr<OdDbCloneOperation> operation)
{
    // Moving in a new operation destroys the previous one; passing null ends it.
    m_data->operation = std::move(operation);
}
