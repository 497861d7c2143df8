// The module's block utilities service: what the host and the module's own parts reach through
// CFxCustBlockUtils::Get(). Holds the warnings collected per drawing and the graph being solved.
#pragma once

#include "FxCustBlockUtils.h"

#include "base/OdArray.h"
#include "db/OdDbObjectId.h"
#include "rx/OdSmartPtr.h"

#include <map>
#include <memory>

class CFxCustBlockEditorHelper;
class CFxDbCustBlockGraph;
class CFxDbCustBlockStorage;
class OdDbBlockReference;

/// The block utilities service of the module. Constructing it installs it as the host's block
/// service; destroying it removes it.
class CFxCustBlockUtilsImpl : public CFxCustBlockUtils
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

private:
    std::map<OdDbDatabase*, unsigned int> m_warnings;
    CFxDbCustBlockGraph* m_pEvaluatingGraph = nullptr;
};
