// The id mapping of a clone operation: which object of the source became which object of the
// destination, the databases involved and the duplicate-record policy.
#pragma once

#include "db/OdDb.h"
#include "db/OdDbIdMappingIter.h"
#include "db/OdDbIdPair.h"
#include "rx/OdRxObject.h"

#include <memory>

class OdDbCloneOperation;
class OdDbDatabase;

namespace OdDb
{
/// What a clone operation is done for (reported by OdDbIdMapping::deepCloneContext).
enum DeepCloneType
{
    kDcCopy = 0,         ///< deepCloneObjects: copying objects within a database
    kDcExplode = 1,
    kDcBlock = 2,
    kDcXrefBind = 3,
    kDcSymTableMerge = 4,
    kDcInsert = 6,       ///< OdDbDatabase::insert
    kDcWblock = 7,       ///< OdDbDatabase::wblock
    kDcObjects = 8,
    kDcXrefInsert = 9,
    kDcInsertCopy = 10,
    kDcWblkObjects = 11  ///< wblockCloneObjects
};
} // namespace OdDb

/// Maps ids of a source database onto ids of a destination database during deepCloneObjects,
/// wblockCloneObjects, wblock and insert. Made with OdDbIdMapping::createObject(); the clone
/// operation sets the databases, the context and (for write-block clones) the duplicate-record
/// policy, and fills it with one pair per object it copied or mapped. Reactors of the operation
/// (OdRxEventReactor) may look pairs up, add their own and clone more objects with the same
/// mapping. After the operation the mapping still holds every pair; after an aborted operation the
/// values of cloned pairs name objects that no longer exist (their ids answer isErased()).
class OdDbIdMapping : public OdRxObject
{
    OD_RX_DECLARE_MEMBERS(OdDbIdMapping);

public:
    OdDbIdMapping();
    ~OdDbIdMapping() override;

    /// Adds the pair, or replaces the pair with the same key (which keeps its place in iteration
    /// order). Throws OdError(eNullObjectId) for a null key.
    virtual void assign(const OdDbIdPair& pair);
    /// Looks up pair.key(): when it is mapped, pair receives the value and flags and the answer is
    /// true; otherwise pair is unchanged and the answer false.
    virtual bool compute(OdDbIdPair& pair) const;
    /// Removes the pair of key; answers whether there was one.
    virtual bool del(const OdDbObjectId& key);
    /// An iterator over the pairs as they are now, in the order their keys were first assigned.
    virtual OdDbIdMappingIterPtr newIterator() const;
    /// The number of pairs.
    unsigned int numPairs() const;

    /// The database the keys belong to.
    OdDbDatabase* origDb() const;
    void setOrigDb(OdDbDatabase* db);
    /// The database the clones go into.
    virtual OdDbDatabase* destDb() const;
    virtual void setDestDb(OdDbDatabase* db);
    /// What the operation is done for.
    virtual OdDb::DeepCloneType deepCloneContext() const;
    void setDeepCloneContext(OdDb::DeepCloneType context);
    /// What happens to a named record whose name the destination has already (write-block clones;
    /// deepCloneObjects leaves it kDrcNotApplicable).
    virtual OdDb::DuplicateRecordCloning duplicateRecordCloning() const;
    void setDuplicateRecordCloning(OdDb::DuplicateRecordCloning policy);

    /// The clone operation running with this mapping, or null (for the SDK's cloning code).
    OdDbCloneOperation* operation() const;
    /// Hands the running operation to the mapping (null ends it).
    void setOperation(std::unique_ptr<OdDbCloneOperation> operation);

private:
    struct Data;
    std::unique_ptr<Data> m_data;
};

using OdDbIdMappingPtr = OdSmartPtr<OdDbIdMapping>;
