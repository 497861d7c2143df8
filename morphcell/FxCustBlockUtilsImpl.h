// The module's block utilities service: what the host and the module's own parts reach through
// CFxCustBlockUtils::Get(). Holds the warnings collected per drawing and the graph being solved.
#pragma once

#include "FxCustBlockUtils.h"

#include <map>

class CFxDbCustBlockGraph;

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

    /// The graph whose block constraints are being solved, or null.
    CFxDbCustBlockGraph* GetEvaluatingGraph() const { return m_pEvaluatingGraph; }
    void SetEvaluatingGraph(CFxDbCustBlockGraph* graph) { m_pEvaluatingGraph = graph; }

private:
    std::map<OdDbDatabase*, unsigned int> m_warnings;
    CFxDbCustBlockGraph* m_pEvaluatingGraph = nullptr;
};
