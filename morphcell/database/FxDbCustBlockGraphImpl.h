// The data of the block graph object: elements, id counter, format version, cycling list, GUID,
// pending change records, fixed paths and the parameter order map.
#pragma once

#include "database/FxCustBlockElement.h"
#include "database/FxDbCustBlockGraphNameIndex.h"

#include "base/OdArray.h"
#include "base/OdString.h"
#include "db/OdDbFullSubentPath.h"
#include "db/OdDbObjectId.h"
#include "db/OdDbObjectImpl.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

class CFxDbCustBlockGraph;

/// Fields of CFxDbCustBlockGraph after the SDK's object data.
class CFxDbCustBlockGraphImpl : public OdDbObjectImpl
{
public:
    /// What happened to an element while the graph was open for write; told to reactors on close.
    struct ChangeRecord
    {
        int kind;      ///< CFxDbCustBlockGraph::ChangeKind
        int elementId;
    };

    CFxDbCustBlockGraphImpl();
    ~CFxDbCustBlockGraphImpl() override;

    static CFxDbCustBlockGraphImpl* GetImpl(CFxDbCustBlockGraph* graph);
    static const CFxDbCustBlockGraphImpl* GetImpl(const CFxDbCustBlockGraph* graph);
    /// A new graph identity in the text form of QUuid::toString() (with braces).
    static OdString NewGuid();

    /// Whether the graph's format version is at least major.minor.
    bool IsVersionAtLeast(int major, int minor) const
    {
        return m_majorVersion > major || (m_majorVersion == major && m_minorVersion >= minor);
    }
    bool IsVersion(int major, int minor) const { return m_majorVersion == major && m_minorVersion == minor; }
    /// The version as the per-insertion record holds it: major * 100 + minor (105 for 1.5). A
    /// version read from hostile bytes may not fit: the number then stops at the int32 limits.
    OdInt32 RecordVersionNumber() const
    {
        const long long number = static_cast<long long>(m_majorVersion) * 100 + m_minorVersion;
        return static_cast<OdInt32>(std::clamp<long long>(number, INT32_MIN, INT32_MAX));
    }
    /// Versions 0.3 to 0.5 file the cycling list in the graph itself.
    bool IsCyclingListInGraph() const { return m_majorVersion == 0 && m_minorVersion >= 3 && m_minorVersion <= 5; }

    /// The name index, built from the elements first when a read of the graph left it out of date.
    const CFxDbCustBlockGraphNameIndex& Names() const;

    /// The element with that id, or null; no assertion, no reference added.
    CFxCustBlockElement* FindNode(int id) const
    {
        const auto found = m_nodes.find(id);
        return found == m_nodes.end() ? nullptr : found->second.get();
    }

    OdDbObjectId m_blockDefinitionId;
    std::map<int, CFxCustBlockElementPtr> m_nodes;
    /// The names of the elements in m_nodes, counted; ask through Names().
    mutable CFxDbCustBlockGraphNameIndex m_names;
    OdArray<int> m_cyclingList;
    std::vector<ChangeRecord> m_pendingChanges;
    int m_majorVersion;
    int m_minorVersion;
    int m_lastElementId = 0;
    OdString m_guid;
    OdArray<OdDbFullSubentPath> m_fixedPaths;
    // Filled from the parameters just before the elements are written (DecomposeOnSave is const).
    mutable std::map<int, int> m_parameterOrder;
    int m_currentVisibilityParameter = 0;
};
