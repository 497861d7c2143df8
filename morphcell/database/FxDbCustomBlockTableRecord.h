// The programming interface of one block definition of a customizable block: whether it is
// customizable, its block instances and their rebuild.
#pragma once

#include "base/OdArray.h"
#include "db/OdDbObjectId.h"

#include <memory>

/// The programming interface of one block definition: whether it is customizable, its block
/// instances and their rebuild. Held by its id; without the utilities service, a storage or an
/// entry, every operation answers false or nothing.
class CFxDbCustomBlockTableRecord
{
public:
    explicit CFxDbCustomBlockTableRecord(const OdDbObjectId& blockId);
    CFxDbCustomBlockTableRecord(const CFxDbCustomBlockTableRecord& other);
    CFxDbCustomBlockTableRecord& operator=(const CFxDbCustomBlockTableRecord& other);
    ~CFxDbCustomBlockTableRecord();

    OdDbObjectId GetBlockTableRecordId() const;
    /// Whether the block has a storage entry (a master or a block instance).
    bool IsCustomBlock() const;
    /// ids is emptied, then receives every block instance of the block's master.
    void GetAnonymousBlockIds(OdArray<OdDbObjectId>& ids) const;
    /// Rebuilds every block instance of the block's master from the master.
    void UpdateAnonymousBlocks() const;

private:
    CFxDbCustomBlockTableRecord();

    std::unique_ptr<OdDbObjectId> m_pId;
};
