// The data of the block storage: one entry per block table record that takes part in customizable
// blocks, in handle order, and the two reserved values carried through files.
#pragma once

#include "base/OdString.h"
#include "db/OdDbObjectId.h"
#include "db/OdDbObjectImpl.h"

#include <functional>
#include <map>

class CFxDbCustBlockStorage;

/// Fields of CFxDbCustBlockStorage after the SDK's object data.
class CFxDbCustBlockStorageImpl : public OdDbObjectImpl
{
public:
    /// What the storage keeps about one block table record.
    struct BlockEntry
    {
        /// The block table record itself (equals the key of the entry).
        OdDbObjectId m_blockId;
        /// The record's name when the entry was made (refreshed when block identities are swapped).
        OdString m_name;
        /// The master's graph: owned by the storage for a master, a plain reference for a block
        /// instance.
        OdDbObjectId m_graphId;
        /// The master block; the block itself for a master.
        OdDbObjectId m_masterBlockId;
        /// The Xrecord of the per-insertion values, owned by the storage; null when none is stored.
        OdDbObjectId m_customDataId;

        bool IsMaster() const { return m_masterBlockId == m_blockId; }
    };

    /// Ids ordered by their handles as unsigned 64-bit numbers (ties, which only ids of different
    /// databases can make, by their stubs so that the order stays strict).
    struct HandleOrder
    {
        bool operator()(const OdDbObjectId& a, const OdDbObjectId& b) const
        {
            const OdUInt64 left = a.getHandle().value();
            const OdUInt64 right = b.getHandle().value();
            if (left != right)
                return left < right;
            return std::less<const OdDbStub*>()(a.stub(), b.stub());
        }
    };
    using Entries = std::map<OdDbObjectId, BlockEntry, HandleOrder>;

    static CFxDbCustBlockStorageImpl* GetImpl(CFxDbCustBlockStorage* storage);
    static const CFxDbCustBlockStorageImpl* GetImpl(const CFxDbCustBlockStorage* storage);

    /// The entry of blockId, or null.
    const BlockEntry* Find(const OdDbObjectId& blockId) const
    {
        const auto found = m_entries.find(blockId);
        return found == m_entries.end() ? nullptr : &found->second;
    }
    BlockEntry* Find(const OdDbObjectId& blockId)
    {
        const auto found = m_entries.find(blockId);
        return found == m_entries.end() ? nullptr : &found->second;
    }
    /// The entry of the master of blockId when that entry is a master, else null.
    const BlockEntry* FindMaster(const OdDbObjectId& blockId) const
    {
        const BlockEntry* entry = Find(blockId);
        const BlockEntry* master = entry ? Find(entry->m_masterBlockId) : nullptr;
        return master && master->IsMaster() ? master : nullptr;
    }

    Entries m_entries;
    /// Carried through files unchanged (0 in a new storage).
    OdInt32 m_reserved1 = 0;
    OdInt32 m_reserved2 = 0;
    /// Entries the last read dropped: without a block, or a second one for the same block (the first
    /// is kept). Not filed; the audit reports them.
    OdInt32 m_droppedOnRead = 0;
};
