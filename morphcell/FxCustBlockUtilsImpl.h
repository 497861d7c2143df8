// The module's block utilities service: what the host and the module's own parts reach through
// CFxCustBlockUtils::Get(). Holds the warnings collected per drawing, the graph being solved, the
// block editing context of every document whose block editor is open and the editor's test window.
#pragma once

#include "FxCustBlockUtils.h"
#include "FxDocumentManagerReactor.h"

#include "base/OdArray.h"
#include "db/OdDbObjectId.h"
#include "rx/OdSmartPtr.h"

#include <map>
#include <memory>
#include <vector>

class CFxCustBlockContextBase;
class CFxCustBlockEditorHelper;
class CFxCustBlockTestData;
class CFxCustBlockVisibilityParameter;
class CFxDocumentManager;
class CFxDbCustBlockGraph;
class CFxDbCustBlockStorage;
class OdDbBlockReference;

/// Told first when the block editor of a document starts and before it ends.
class CFxCustBlockBEDITReactor
{
public:
    virtual ~CFxCustBlockBEDITReactor() = default;
    virtual void AfterBEDITStarted(CFxDocument* document, const OdDbObjectId& currentBlockId,
                                   const OdDbObjectId& originalBlockId, bool flag) = 0;
    virtual void BeforeBEDITEnded(CFxDocument* document, bool discard) = 0;
};

/// The block utilities service of the module. Constructing it installs it as the host's block
/// service and registers it with the document manager of the system services installed then;
/// destroying it undoes both.
class CFxCustBlockUtilsImpl : public CFxCustBlockUtils, public CFxDocumentManagerReactor
{
public:
    CFxCustBlockUtilsImpl();
    ~CFxCustBlockUtilsImpl() override;

    /// The installed service when it is this module's, else null.
    static CFxCustBlockUtilsImpl* Get();

    void SetWarning(OdDbDatabase* database, unsigned int bits) override;
    /// The warning bits collected for database (0 when none).
    unsigned int GetWarning(OdDbDatabase* database) const;

    // ---- blocks of a drawing ---------------------------------------------------------------------

    /// The storage of database (CFxDbCustBlockStorage::GetStorage).
    static OdSmartPtr<CFxDbCustBlockStorage> GetStorage(OdDbDatabase* database, OdDb::OpenMode mode, bool create);
    /// Whether blockId has a storage entry; with requireGraph also a master graph that is not empty.
    bool IsCustomBlock(const OdDbObjectId& blockId, bool requireGraph) const override;
    /// The master of blockId (itself for a master); null without storage or entry.
    OdDbObjectId GetMasterBlock(const OdDbObjectId& blockId) const override;
    /// The master graph object of blockId opened in mode (not a clone with any insertion's values);
    /// null for a null id or when there is none.
    OdSmartPtr<CFxDbCustBlockGraph> GetGraph(const OdDbObjectId& blockId, OdDb::OpenMode mode) const;
    /// The master graph cloned with blockId's values loaded (CFxDbCustBlockStorage::GetUpdatedGraph);
    /// null when there is none.
    OdSmartPtr<CFxDbCustBlockGraph> GetUpdatedGraph(const OdDbObjectId& blockId) const;
    /// Makes a block instance carrying blockId's geometry and values and points the references of
    /// references at it; without a list, every reference pointing directly at blockId. The new
    /// block instance, or null (and nothing changed) on any failure.
    OdDbObjectId CreateBlockInstance(const OdDbObjectId& blockId, const OdArray<OdDbObjectId>* references) const override;
    /// A new edit scope on reference (see CFxCustBlockEditorHelper).
    std::unique_ptr<CFxCustBlockEditorHelper> CreateEditorHelper(OdDbBlockReference* reference) const;

    /// The graph whose block constraints are being solved, or null.
    CFxDbCustBlockGraph* GetEvaluatingGraph() const { return m_pEvaluatingGraph; }
    void SetEvaluatingGraph(CFxDbCustBlockGraph* graph) { m_pEvaluatingGraph = graph; }

    /// Whether blockId is a master (with requireGraph, one with a graph that is not empty).
    bool IsMasterBlock(const OdDbObjectId& blockId, bool requireGraph) const override;
    void SwapBlockIds(const OdDbObjectId& first, const OdDbObjectId& second) const override;
    /// Brings referenceId, or every reference of the block instance blockId when referenceId is
    /// null, back to the master's defaults; a block instance left without references is erased.
    /// True for a master (nothing to do) and after a reset; false without storage entry.
    bool ResetBlock(const OdDbObjectId& blockId, const OdDbObjectId& referenceId) const override;
    bool RemoveBlockCustomization(const OdDbObjectId& blockId, bool compatibilityData, bool fromStorage) const override;
    /// Turns the block instance blockId into an ordinary block named after its master (Door gives the
    /// first free of Door, Door1, Door2, ...); a master loses its customization with its instances.
    bool RemoveBlockInstanceCustomization(const OdDbObjectId& blockId) const override;
    /// Gives the reference an ordinary block of its own.
    bool RemoveBlockReferenceCustomization(const OdDbObjectId& referenceId) const override;
    bool FilterOutCustomBlocks(OdArray<const OdRxClass*>& classes) const override;
    bool FilterOutCustomBlockEntities(OdArray<OdDbObjectId>& ids) const override;
    /// The first free block name made from base (see RemoveBlockInstanceCustomization).
    static OdString FreeBlockName(OdDbDatabase* database, const OdString& base);

    // ---- the block editor ---------------------------------------------------------------------------

    bool IsBEDITActive(CFxDocument* document) const override;
    void AfterBEDITStarted(CFxDocument* document, const OdDbObjectId& currentBlockId, const OdDbObjectId& originalBlockId,
                           bool flag) override;
    void BeforeBSAVE(CFxDocument* document) override;
    void AfterBSAVE(CFxDocument* document) override;
    void OnBEDITBlockChanged(CFxDocument* document, const OdDbObjectId& blockId) override;
    void BeforeBEDITEnded(CFxDocument* document, bool discard) override;
    OdDbObjectId GetOriginalBlockId(CFxDocument* document) override;
    OdDbObjectId GetCurrentBlockId(CFxDocument* document) override;
    /// The document's editing context, or null.
    CFxCustBlockContextBase* GetContext(CFxDocument* document) const;
    void AddBEDITReactor(CFxCustBlockBEDITReactor* reactor);
    void RemoveBEDITReactor(CFxCustBlockBEDITReactor* reactor);
    void ShowIcons(CFxDocument* document, const OdArray<OdDbObjectId>* ids);
    void HideIcons(CFxDocument* document, const OdArray<OdDbObjectId>* ids);
    void ResetIcons(CFxDocument* document, const OdArray<OdDbObjectId>* ids);
    /// The master graph of the block the active document's block editor shows, opened in mode.
    OdSmartPtr<CFxDbCustBlockGraph> GetActiveGraph(OdDb::OpenMode mode) const;

    bool AlertChangingVariableIsNotAllowedInsideEditor(CFxDocument* document, const CFxString& name) const override;
    bool AlertCommandIsNotAllowedInsideEditor(CFxDocument* document, const CFxString& command) const override;
    bool AlertCommandIsAllowedInsideEditorOnly(CFxDocument* document, const CFxString& command, bool alert) const override;
    bool IsTemporaryCustomEntity(OdSmartPtr<OdDbObject> object) const override;
    bool GetTemporaryCustomEntityPoint(OdSmartPtr<OdDbObject> object, unsigned int index, OdGePoint3d& point) const override;

    // ---- visibility states of the block the block editor shows ------------------------------------

    int GetVisibilityStateCount(const OdDbObjectId& id) const override;
    /// Throws OdError(eNullObjectId) for a null id, OdError(eNullObjectPointer) without a current
    /// visibility element.
    CFxString GetVisibilityStateName(const OdDbObjectId& id, int index) override;
    /// Throws as GetVisibilityStateName.
    int GetActiveVisibilityStateIndex(const OdDbObjectId& id) const override;
    bool SetActiveVisibilityStateIndex(const OdDbObjectId& id, int index) const override;
    int GetVisibilityElementCount(const OdDbObjectId& id) const override;
    /// Throws OdError(eNullObjectId) for a null id; empty for an index out of the list.
    CFxString GetVisibilityElementNameByIndex(const OdDbObjectId& id, int index) override;
    int GetCurrentVisibilityElementIndex(const OdDbObjectId& id) const override;
    bool SetCurrentVisibilityElementIndex(const OdDbObjectId& id, int index) const override;
    /// Every visibility parameter of the editor's graph of database (held open in graph, null when
    /// there is none), by ascending element id.
    void GetListVisibilityElement(OdDbDatabase* database, OdSmartPtr<CFxDbCustBlockGraph>& graph,
                                  OdArray<OdSmartPtr<CFxCustBlockVisibilityParameter>>& elements, OdDb::OpenMode mode) const;
    /// The current visibility parameter of the editor's graph (held open in graph; the only one
    /// becomes current); null when there is none.
    OdSmartPtr<CFxCustBlockVisibilityParameter> GetCurrentVisibilityElement(OdDbDatabase* database,
                                                                            OdSmartPtr<CFxDbCustBlockGraph>& graph,
                                                                            OdDb::OpenMode mode) const;
    /// The associated element ids, respectively entity ids, of every visibility parameter but the
    /// current one, in list order.
    OdArray<int> GetAssociatElementsOtherCurrentVisibility(OdDbDatabase* database) const;
    OdArray<OdDbObjectId> GetAssociatEntitiesOtherCurrentVisibility(OdDbDatabase* database) const;

    // ---- insertion-point cycling ----------------------------------------------------------------------

    bool GetCyclePoints(const OdDbObjectId& blockId, OdArray<OdGePoint3d>& points, OdArray<unsigned long>& ids) const override;
    /// Whether the block's updated graph holds an alignment grip.
    bool HasAlignmentParameter(const OdDbObjectId& blockId) const override;
    /// Starts aligning reference by its grip elementId; false unless that is an alignment grip.
    bool BeginInsertPointCyclingCycling(CFxDocument* document, OdSmartPtr<OdDbBlockReference> reference,
                                        unsigned long elementId) override;
    bool EndInsertPointCyclingCycling(CFxDocument* document) const override;
    /// Moves reference so that the updated position of its grip elementId lands on point.
    bool ApplyInsertPointCyclingTransform(CFxDocument* document, OdSmartPtr<OdDbBlockReference> reference,
                                          const OdGePoint3d& point, unsigned long elementId) const override;

    // ---- warnings and the test window ---------------------------------------------------------------

    void WriteWarnings(CFxDocument* document) override;
    int OpenTestMode(CFxDocument* document) override;
    bool IsTestMode(const CFxDocument* document) const override;
    int CloseTestMode(CFxDocument* document) override;
    int DetachTestMode(CFxDocument* document) override;
    /// The open test window, or null.
    const CFxCustBlockTestData* GetTestData() const { return m_pTestData.get(); }

    // ---- document manager reactions ------------------------------------------------------------------

    void DocumentToBeDestroyed(CFxDocument* document) override;
    void DatabaseDetached(CFxDocument* document) override;

private:
    /// The updated graph of the reference's block and its grip elementId's owning alignment
    /// parameter; false when one is missing.
    bool AlignmentGrip(OdDbBlockReference* reference, unsigned long elementId, OdSmartPtr<CFxDbCustBlockGraph>& graph) const;

    std::map<CFxDocument*, std::unique_ptr<CFxCustBlockContextBase>> m_mActiveBlocks;
    std::map<OdDbDatabase*, unsigned int> m_warnings;
    std::unique_ptr<CFxCustBlockTestData> m_pTestData;
    CFxDbCustBlockGraph* m_pEvaluatingGraph = nullptr;
    std::vector<CFxCustBlockBEDITReactor*> m_beditReactors;
    /// The document manager the service registered with (it is removed from that one).
    CFxDocumentManager* m_documentManager = nullptr;
};
