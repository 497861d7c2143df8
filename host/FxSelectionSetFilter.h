// The host's selection filter: asked whether a picked sub-entity may join the selection.
#pragma once

class OdDbFullSubentPath;

/// What the host knows about one pick (this host passes nothing beyond the path).
struct CFxSelectionData
{
};

/// A filter of the host's selection: only paths it answers valid are selected.
class CFxSelectionSetFilter
{
public:
    virtual ~CFxSelectionSetFilter() = default;
    virtual bool IsValid(const OdDbFullSubentPath& path, const CFxSelectionData& data) const = 0;
};
