// The block state of one database that lives beside its objects: the block table and its spaces,
// the index from blocks to the references that insert them, and the counters of anonymous names.
#pragma once

#include "base/OdString.h"
#include "db/OdDbObjectId.h"
#include "db/OdDbUndoParticipant.h"

#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

class OdDbDatabase;

/// Kept by the database (OdDbDatabaseBlocks::of), filled by the block classes themselves:
///
/// - The block table registers itself when it is created with a new database or read from a file;
///   model space and paper space are found by name in it.
/// - Block references register the block they insert whenever that block id is set or read
///   (setBlockTableRecord, appending, closing, and every dwgIn/dxfIn: loading, undo, transaction
///   rollback, copying and clone translation all read objects in). The index therefore needs no
///   saved state of its own: the objects' restored fields restore it. Erased and rolled-back
///   references stay in the index and are skipped when it is asked.
/// - Anonymous names ("*U" gives "*U1", "*U2", ...) come from one counter per prefix, saved and
///   restored through undo and transactions (OdDbUndoParticipant); names read in or set raise the
///   counters so that fresh names never meet names already present.
class OdDbDatabaseBlocks : public OdDbUndoParticipant
{
public:
    explicit OdDbDatabaseBlocks(OdDbDatabase* database);
    ~OdDbDatabaseBlocks() override;
    OdDbDatabaseBlocks(const OdDbDatabaseBlocks&) = delete;
    OdDbDatabaseBlocks& operator=(const OdDbDatabaseBlocks&) = delete;

    /// The block state of database, made on first use.
    static OdDbDatabaseBlocks& of(OdDbDatabase* database);

    /// Makes the block table with its model space and paper space (for a new database).
    void createStandardBlocks();

    // ---- the block table and the spaces --------------------------------------------------------

    OdDbObjectId blockTableId() const { return m_blockTableId; }
    void setBlockTableId(const OdDbObjectId& id) { m_blockTableId = id; }
    /// The block named "*Model_Space" (null when there is none).
    OdDbObjectId modelSpaceId();
    /// The block named "*Paper_Space" (null when there is none).
    OdDbObjectId paperSpaceId();

    // ---- block -> reference index ---------------------------------------------------------------

    /// Records that reference (resident) now inserts block; a null block removes it from the index.
    void setBlockOfReference(const OdDbObjectId& reference, const OdDbObjectId& block);
    /// The block the index has for reference (null when none).
    OdDbObjectId blockOfReference(const OdDbObjectId& reference) const;
    /// The references that insert block and are neither erased nor rolled back, in handle order.
    std::vector<OdDbObjectId> referencesOf(const OdDbObjectId& block);

    // ---- anonymous names ------------------------------------------------------------------------

    /// A new name "<prefix><n>" not used by any record of the block table, erased ones included.
    /// prefix is a bare anonymous prefix such as "*U" (see OdDbBlockTableRecord::isAnonymousPrefix).
    OdString newAnonymousName(const OdString& prefix);
    /// Raises the counter of an anonymous name's prefix to the name's number ("*U7" -> 7).
    void noteName(const OdString& name);

    std::unique_ptr<Memento> saveUndoState() const override;
    void restoreUndoState(const Memento& memento) override;

private:
    OdDbObjectId spaceId(OdDbObjectId& cached, const wchar_t* name);

    OdDbDatabase* m_database;
    OdDbObjectId m_blockTableId;
    OdDbObjectId m_modelSpaceId;
    OdDbObjectId m_paperSpaceId;
    std::unordered_map<OdDbStub*, OdDbObjectId> m_blockOfReference;
    std::unordered_map<OdDbStub*, std::set<OdDbObjectId>> m_referencesOfBlock;
    /// Highest number used per anonymous prefix (upper case, "*U").
    std::map<std::wstring, OdUInt64> m_anonymousCounters;
};
