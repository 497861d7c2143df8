// The internal state of a drawing database: the handle table of object stubs, the standard
// objects, the undo controller. For the SDK's own classes only.
#pragma once

#include "db/OdDbDatabase.h"
#include "db/OdDbUndoController.h"

#include <map>
#include <memory>
#include <vector>

/// What objects outside their database keep to find it: cleared when the database goes away, so
/// a non-resident clone answers a null database instead of a dangling one.
struct OdDbDatabaseAnchor
{
    OdDbDatabase* database = nullptr;
};

class OdDbDatabaseBlocks;

/// One entry of the handle table: the stub lives in the table's own node, one allocation per
/// object instead of two. get() answers the stub as an owning pointer would (ids change stubs
/// through a table seen as const).
class OdDbStubSlot
{
public:
    OdDbStub* get() const { return &m_stub; }
    OdDbStub* operator->() const { return &m_stub; }

private:
    mutable OdDbStub m_stub;
};

class OdDbDatabaseImpl
{
public:
    explicit OdDbDatabaseImpl(OdDbDatabase* database);
    ~OdDbDatabaseImpl();

    static OdDbDatabaseImpl* getImpl(const OdDbDatabase* database) { return database->impl(); }

    /// The stub of a handle, or null; with create, a new empty stub.
    OdDbStub* stubOf(OdDbHandle handle, bool create);
    /// Makes object resident under handle (the next free one for the null handle). Throws
    /// OdError(eDuplicateKey) when another object has that handle.
    OdDbStub* bind(OdDbObject* object, OdDbHandle handle);
    /// Takes an object that was added inside a rolled-back scope out of the database: its stub
    /// answers removed, its handle becomes free, and the object is deleted or, while someone still
    /// holds it, becomes non-resident.
    void removeObject(OdDbStub* stub);
    /// Deletes every object (those still held become non-resident without a database).
    void releaseObjects();
    /// Makes the objects every new database has: the registered-application table (with "ACAD")
    /// and the named objects dictionary.
    void createStandardObjects();

    /// The stubs in handle order (removed objects are not in the table).
    const std::map<OdUInt64, OdDbStubSlot>& stubs() const { return m_stubs; }

    OdDbDatabase* m_pDatabase;
    std::shared_ptr<OdDbDatabaseAnchor> m_anchor;
    OdDbHandle m_handseed{1};
    OdDbObjectId m_namedObjectsDictionaryId;
    OdDbObjectId m_regAppTableId;
    bool m_modified = false;
    OdString m_filename;
    OdDbUndoController m_undo;
    /// The block table, its spaces, the block -> reference index and anonymous names
    /// (OdDbDatabaseBlocks::of makes it on first use).
    std::unique_ptr<OdDbDatabaseBlocks> m_blocks;

private:
    using StubTable = std::map<OdUInt64, OdDbStubSlot>;
    StubTable m_stubs;
    // Stubs of removed objects live on (in their nodes, taken out of the table) so that ids met
    // earlier stay valid and answer erased.
    std::vector<StubTable::node_type> m_removedStubs;
};
