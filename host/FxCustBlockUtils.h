// The host's block utilities service: the abstract interface through which the host reaches the
// customizable-block module, installed by the module while it is loaded.
#pragma once

#include "CFxString.h"

#include "base/OdArray.h"
#include "db/OdDbObject.h"
#include "ge/OdGePoint3d.h"

class CFxDocument;
class OdDbBlockReference;
class OdDbDatabase;
class OdRxClass;

/// The block service the module implements. At most one is installed; Get() answers null when none
/// is, and callers then skip the service. Every operation of this base answers as a host without
/// customizable blocks would (false, 0, null, nothing done); the module's service overrides them.
class CFxCustBlockUtils
{
public:
    CFxCustBlockUtils() = default;
    CFxCustBlockUtils(const CFxCustBlockUtils&) = delete;
    CFxCustBlockUtils& operator=(const CFxCustBlockUtils&) = delete;
    virtual ~CFxCustBlockUtils();

    // ---- the block editor ---------------------------------------------------------------------------

    /// Whether document's block editor is open.
    virtual bool IsBEDITActive(CFxDocument* document) const;
    /// A new block instance of block carrying its geometry and values, to which references (every
    /// reference of block without a list) move; null on failure.
    virtual OdDbObjectId CreateBlockInstance(const OdDbObjectId& blockId, const OdArray<OdDbObjectId>* references) const;
    virtual void AfterBEDITStarted(CFxDocument* document, const OdDbObjectId& currentBlockId,
                                   const OdDbObjectId& originalBlockId, bool flag);
    virtual void BeforeBSAVE(CFxDocument* document);
    virtual void AfterBSAVE(CFxDocument* document);
    virtual void OnBEDITBlockChanged(CFxDocument* document, const OdDbObjectId& blockId);
    virtual void BeforeBEDITEnded(CFxDocument* document, bool discard);
    /// Follows the exchange of the identities of two blocks of one drawing.
    virtual void SwapBlockIds(const OdDbObjectId& first, const OdDbObjectId& second) const;

    // ---- customizable blocks -------------------------------------------------------------------------

    virtual bool IsCustomBlock(const OdDbObjectId& blockId, bool requireGraph) const;
    virtual bool IsMasterBlock(const OdDbObjectId& blockId, bool requireGraph) const;
    virtual OdDbObjectId GetMasterBlock(const OdDbObjectId& blockId) const;
    /// Brings referenceId (every reference of blockId when null) back to the master's defaults.
    virtual bool ResetBlock(const OdDbObjectId& blockId, const OdDbObjectId& referenceId) const;
    virtual bool RemoveBlockCustomization(const OdDbObjectId& blockId, bool compatibilityData, bool fromStorage) const;
    virtual bool RemoveBlockInstanceCustomization(const OdDbObjectId& blockId) const;
    virtual bool RemoveBlockReferenceCustomization(const OdDbObjectId& referenceId) const;
    virtual bool FilterOutCustomBlocks(OdArray<const OdRxClass*>& classes) const;
    virtual bool FilterOutCustomBlockEntities(OdArray<OdDbObjectId>& ids) const;

    // ---- visibility states of the block in the block editor -----------------------------------------

    virtual int GetVisibilityStateCount(const OdDbObjectId& id) const;
    virtual CFxString GetVisibilityStateName(const OdDbObjectId& id, int index);
    virtual int GetActiveVisibilityStateIndex(const OdDbObjectId& id) const;
    virtual bool SetActiveVisibilityStateIndex(const OdDbObjectId& id, int index) const;
    virtual int GetVisibilityElementCount(const OdDbObjectId& id) const;
    virtual CFxString GetVisibilityElementNameByIndex(const OdDbObjectId& id, int index);
    virtual int GetCurrentVisibilityElementIndex(const OdDbObjectId& id) const;
    virtual bool SetCurrentVisibilityElementIndex(const OdDbObjectId& id, int index) const;

    // ---- temporary entities and editor alerts --------------------------------------------------------

    virtual bool IsTemporaryCustomEntity(OdSmartPtr<OdDbObject> object) const;
    virtual bool GetTemporaryCustomEntityPoint(OdSmartPtr<OdDbObject> object, unsigned int index, OdGePoint3d& point) const;
    /// The alerts answer true when the command or change is to be refused.
    virtual bool AlertChangingVariableIsNotAllowedInsideEditor(CFxDocument* document, const CFxString& name) const;
    virtual bool AlertCommandIsNotAllowedInsideEditor(CFxDocument* document, const CFxString& command) const;
    virtual bool AlertCommandIsAllowedInsideEditorOnly(CFxDocument* document, const CFxString& command, bool alert) const;
    virtual OdDbObjectId GetOriginalBlockId(CFxDocument* document);
    virtual OdDbObjectId GetCurrentBlockId(CFxDocument* document);

    // ---- insertion-point cycling ----------------------------------------------------------------------

    /// The insertion points a reference of blockId can cycle through, with the grip id of each (0 for
    /// the block's origin).
    virtual bool GetCyclePoints(const OdDbObjectId& blockId, OdArray<OdGePoint3d>& points, OdArray<unsigned long>& ids) const;
    virtual bool HasAlignmentParameter(const OdDbObjectId& blockId) const;
    virtual bool BeginInsertPointCyclingCycling(CFxDocument* document, OdSmartPtr<OdDbBlockReference> reference,
                                                unsigned long elementId);
    virtual bool EndInsertPointCyclingCycling(CFxDocument* document) const;
    virtual bool ApplyInsertPointCyclingTransform(CFxDocument* document, OdSmartPtr<OdDbBlockReference> reference,
                                                  const OdGePoint3d& point, unsigned long elementId) const;

    // ---- warnings and the test window ---------------------------------------------------------------

    /// Shows the warnings collected for document's drawing (when it is the active document), then
    /// forgets the warnings of every drawing.
    virtual void WriteWarnings(CFxDocument* document);
    /// Ors bits into the warnings collected for database (nothing for a null database). Bit 1: the
    /// drawing holds customizable blocks of a more recent format version.
    virtual void SetWarning(OdDbDatabase* database, unsigned int bits) = 0;
    /// The test window of the block editor; the operations answering int answer 5100.
    virtual int OpenTestMode(CFxDocument* document);
    virtual bool IsTestMode(const CFxDocument* document) const;
    virtual int CloseTestMode(CFxDocument* document);
    virtual int DetachTestMode(CFxDocument* document);

    /// The installed service, or null.
    static CFxCustBlockUtils* Get();
    /// Installs service (null removes the installed one) and answers the one installed before.
    static CFxCustBlockUtils* Set(CFxCustBlockUtils* service);

    /// The answer of the test-window operations.
    static constexpr int kTestModeResult = 5100;
};
