// The block storage: the drawing's registry of customizable blocks. It knows the master blocks with
// their graphs and the block instances made from them, keeps the per-insertion values of each,
// makes and rebuilds block instances and strips customization data.
#pragma once

#include "base/OdArray.h"
#include "db/OdDbObject.h"

class CFxDbCustBlockGraph;
class CFxDbCustBlockStorageImpl;
class OdDbIdMapping;

/// The one storage object of a drawing, under "FX_CUST_BLOCK_DATA" in its named objects dictionary.
/// Registered as "FxDbCustBlockStorage" (DXF name "FX_BLOCK_STORAGE").
///
/// A master block is a block table record with a graph, which the storage owns. A block instance is
/// an anonymous block ("*U") copied from a master and evaluated with one set of values; block
/// references of a customizable block point at block instances, several may share one. For every
/// such record the storage keeps an entry (in handle order): its name, the master's graph, its
/// master and the Xrecord of its per-insertion values, which the storage owns.
///
/// Blocks without an entry answer false everywhere. Reading operations check read access, changing
/// ones write access.
class CFxDbCustBlockStorage : public OdDbObject
{
    OD_RX_DECLARE_MEMBERS(CFxDbCustBlockStorage);

public:
    ~CFxDbCustBlockStorage() override;

    /// The key of the storage in the named objects dictionary.
    static const wchar_t* const kDictionaryKey;
    /// The key of the Xrecord in a block instance's extension dictionary that points (340) at its
    /// master, so that the master is not purged while an instance exists and travels with it.
    static const wchar_t* const kPurgePreventorKey;

    // ---- the storage of a drawing and copies between drawings ------------------------------------

    /// The storage of database opened in mode; null for a null database. When there is none and
    /// create is set, a new one is put into the named objects dictionary (opened for write, then
    /// downgraded to read unless mode is write). An entry under the key that is not a storage is
    /// left alone: the answer is null then.
    static OdSmartPtr<CFxDbCustBlockStorage> GetStorage(OdDbDatabase* database, OdDb::OpenMode mode, bool create);
    /// Copies the block table record sourceId within its database as a new anonymous block ("*U")
    /// with all its entities, through a deep clone whose id mapping is handed out in mapping. The
    /// copy carries no customization: it has no entry and no compatibility data. The null id for a
    /// null source or when the clone fails.
    static OdDbObjectId CopyBlockTableRecord(const OdDbObjectId& sourceId, OdSmartPtr<OdDbIdMapping>& mapping);
    /// Gives destId (a block of destMasterId's database) the values of sourceId, its ids translated
    /// through mapping, as a block instance of destMasterId. True when sourceId is not customizable
    /// (nothing to copy); false when its values or the destination's master cannot be had.
    static bool CopyBlockInstance(const OdDbObjectId& sourceId, const OdDbObjectId& destMasterId,
                                  const OdDbObjectId& destId, OdDbIdMapping& mapping);
    /// Makes destId a master with a clone of sourceId's graph (made with mapping, which must belong
    /// to a running clone operation) and sourceId's values evaluated on destId. Answers whether destId
    /// is a master now; true without work for equal ids or a source drawing without storage. A
    /// source that is not customizable takes away destId's entry, if any.
    static bool CopyMasterBlock(const OdDbObjectId& sourceId, const OdDbObjectId& destId, OdDbIdMapping& mapping);
    /// Strips customization data from the block blockId: with compatibilityData the other
    /// application's data (through the host's converter when there is one, else the keys the module
    /// knows), with fromStorage its entry.
    static void RemoveBlockCustomization(const OdDbObjectId& blockId, bool fromStorage, bool compatibilityData);
    /// As RemoveBlockCustomization for a block reference: with fromStorage its block's entry, with
    /// compatibilityData the reference points at the other application's definition (when the
    /// converter knows it) and loses its representation data.
    static void RemoveReferenceCustomization(const OdDbObjectId& referenceId, bool fromStorage,
                                             bool compatibilityData);
    /// Rebuilds the block instances of masterId after the master changed: all of them, or with
    /// blockIds only the listed ones (exclude false) or all but the listed ones (exclude true). An
    /// instance without references is erased; every other one is replaced by a new "*U" block made
    /// from the master, to which its references move, and its values are replayed. References whose
    /// values the changed master cannot take are reset to its defaults; their number is told through
    /// the host's alert. False when the drawing has no storage or masterId is no master.
    static bool UpdateBlockInstances(const OdDbObjectId& masterId, const OdArray<OdDbObjectId>* blockIds, bool exclude);

    // ---- questions ---------------------------------------------------------------------------------

    /// Whether blockId has an entry.
    bool IsBlockCustomizable(const OdDbObjectId& blockId) const;
    /// Whether blockId has an entry and is a master.
    bool IsBlockMaster(const OdDbObjectId& blockId) const;
    /// The master of blockId (itself for a master); false without an entry.
    bool GetMasterBlockId(const OdDbObjectId& blockId, OdDbObjectId& masterId) const;
    /// The graph of blockId's master; false when blockId or its master has no entry or the master's
    /// entry is not a master.
    bool GetMasterBlockGraphId(const OdDbObjectId& blockId, OdDbObjectId& graphId) const;
    /// The block instances of the master masterId in handle order (ids is emptied first); false
    /// unless masterId is a master.
    bool GetAllBlockInstancesForMasterBlock(const OdDbObjectId& masterId, OdArray<OdDbObjectId>& ids) const;
    /// Every block with an entry, masters and block instances, in handle order.
    OdArray<OdDbObjectId> GetAllBlocks() const;
    /// The per-insertion values of blockId: the stored ones, or without stored ones the defaults of
    /// its master's graph. False without an entry or when that graph cannot be opened.
    bool GetCustomData(const OdDbObjectId& blockId, OdSmartPtr<OdResBuf>& data) const;
    /// The per-insertion values stored for blockId; false when none are stored.
    bool GetStoredCustomData(const OdDbObjectId& blockId, OdSmartPtr<OdResBuf>& data) const;
    /// A non-resident clone of the master's graph with blockId's values loaded (committed), the graph
    /// an insertion of blockId is evaluated with. Values that do not load keep their defaults.
    /// False without an entry or master graph.
    bool GetUpdatedGraph(const OdDbObjectId& blockId, OdSmartPtr<CFxDbCustBlockGraph>& graph) const;
    /// Whether a reference of blockId needs a block instance of its own before its values change:
    /// always for a master, for a block instance when more than one reference points at it.
    bool IsNewBlockInstanceRequired(const OdDbObjectId& blockId) const;

    // ---- changes -----------------------------------------------------------------------------------

    /// Makes blockId a master with the graph graphId (a new graph for the null id); a master with
    /// another graph loses its old graph (erased) and its block instances follow to the new one.
    /// False for a block that is not a block table record of this drawing or a graph that cannot be
    /// had.
    bool AppendMasterBlock(const OdDbObjectId& blockId, const OdDbObjectId& graphId);
    /// Makes a new block instance carrying blockId's current geometry and values: a "*U" copy of
    /// blockId with the purge preventor, whose entry holds blockId's values with the ids of blockId's
    /// entities translated to the copy's. False (and nothing made) when that cannot be done.
    bool CreateBlockInstance(const OdDbObjectId& blockId, OdDbObjectId& newBlockId);
    /// Stores data as blockId's values; blockId without an entry becomes a block instance of the
    /// master masterId. False for ids of another drawing, an unknown master or a blockId that is no
    /// block table record.
    bool SetCustomData(const OdDbObjectId& masterId, const OdDbObjectId& blockId, const OdSmartPtr<OdResBuf>& data);
    /// Stores data as blockId's values; false without an entry.
    bool SetCustomData(const OdDbObjectId& blockId, const OdSmartPtr<OdResBuf>& data);
    /// Erases the values stored for blockId's master; false without an entry or master entry.
    bool EraseMasterCustomData(const OdDbObjectId& blockId);
    /// Takes blockId out of the storage: a block instance's references move to its master (with
    /// updateReferences, when the master still exists), a master's block instances go first and its
    /// graph is erased; the stored values are erased. False without an entry.
    bool RemoveBlock(const OdDbObjectId& blockId, bool updateReferences);
    /// Removes the entries of erased blocks.
    void CleanUp();
    /// Follows an exchange of the identities of two block table records (the block editor saving its
    /// working copy over the block it was made from): entries, masters, graphs and names move over.
    void SwapBlockIds(const OdDbObjectId& first, const OdDbObjectId& second);

    // ---- database object ---------------------------------------------------------------------------

    OdResult dwgInFields(OdDbDwgFiler* filer) override;
    void dwgOutFields(OdDbDwgFiler* filer) const override;
    OdResult dxfInFields(OdDbDxfFiler* filer) override;
    void dxfOutFields(OdDbDxfFiler* filer) const override;
    /// Checks the storage's place in the drawing and every entry: the block, the master, the graph
    /// and the values (see docs/block-storage.md). Fixing repairs what it can without touching what
    /// the user drew and reports the rest; CleanUp() ends it.
    void audit(OdDbAuditInfo* auditInfo) override;

protected:
    CFxDbCustBlockStorage();

    /// Replaces every object id of group code 330 in data by the id mapping gives for it; an id the
    /// mapping does not know is reported and kept (null ids are kept quietly). Always true.
    static bool ApplyMappingToCustomData(OdSmartPtr<OdResBuf>& data, OdDbIdMapping& mapping);

private:
    friend class CFxDbCustBlockStorageImpl;

    CFxDbCustBlockStorageImpl* impl() const;
    /// GetUpdatedGraph, telling in valuesLoaded (when given) whether blockId's values all loaded.
    bool UpdatedGraph(const OdDbObjectId& blockId, OdSmartPtr<CFxDbCustBlockGraph>& graph, bool* valuesLoaded) const;
    /// Drops blockId's entry and erases its values, touching neither its block nor its references.
    void EraseEntry(const OdDbObjectId& blockId);
    /// The entries' checks of audit.
    void AuditPlace(OdDbAuditInfo* auditInfo);
    void AuditEntries(OdDbAuditInfo* auditInfo);
};

using CFxDbCustBlockStoragePtr = OdSmartPtr<CFxDbCustBlockStorage>;
