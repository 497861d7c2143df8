// What the graph's audit needs of the drawing's block storage, behind an interface: the storage
// object provides it (tests install their own), so that the graph does not depend on the storage.
#pragma once

#include "base/OdArray.h"
#include "db/OdDbObjectId.h"
#include "rx/OdSmartPtr.h"

class OdResBuf;

/// Access to the block storage for the graph's audit. When no link is installed the audit reports
/// that the storage steps (owner check, stored instance data, insertions) could not run.
class CFxDbCustBlockGraphStorageLink
{
public:
    virtual ~CFxDbCustBlockGraphStorageLink();

    /// Whether objectId names a block storage object.
    virtual bool IsStorage(const OdDbObjectId& objectId) const = 0;
    /// The per-insertion record the storage storageId keeps for blockId; false when it keeps none.
    virtual bool GetCustomData(const OdDbObjectId& storageId, const OdDbObjectId& blockId,
                               OdSmartPtr<OdResBuf>& data) const = 0;
    /// Stores data as the per-insertion record of blockId (the storage is opened for write).
    virtual bool SetCustomData(const OdDbObjectId& storageId, const OdDbObjectId& blockId,
                               const OdSmartPtr<OdResBuf>& data) = 0;
    /// The block instances the storage knows for the master block masterId.
    virtual bool GetAllBlockInstancesForMasterBlock(const OdDbObjectId& storageId, const OdDbObjectId& masterId,
                                                    OdArray<OdDbObjectId>& blockIds) const = 0;

    /// The installed link, or null.
    static CFxDbCustBlockGraphStorageLink* Get();
    /// Installs link (null removes it) and answers the one installed before.
    static CFxDbCustBlockGraphStorageLink* Set(CFxDbCustBlockGraphStorageLink* link);
};
