// What attribute synchronisation remembers of one block reference: per tag, the attribute
// definitions of its block with their placement and the reference's attributes with that tag.
#pragma once

#include "base/OdString.h"
#include "db/OdDbObjectId.h"
#include "ge/OdGePoint3d.h"

#include <map>
#include <memory>
#include <vector>

/// Taken by CFxDbCustBlockGraph::BeginUpdateAttributes before a block changes and handed back to
/// CFxDbCustBlockGraph::UpdateAttributes afterwards. Tags are compared with case ignored;
/// definitions are listed in block order, attributes in the reference's order, so that the n-th
/// attribute of a tag pairs with the n-th definition of that tag. Constant definitions are left
/// out: references hold no attributes for them.
class CFxDbCustBlockAttributeSnapshot
{
public:
    /// An attribute definition and where it stood (block coordinates) when the snapshot was taken.
    struct Definition
    {
        OdDbObjectId id;
        OdGePoint3d position;
        OdGePoint3d alignmentPoint;
    };
    /// The definitions and attributes sharing one tag.
    struct TagGroup
    {
        std::vector<Definition> definitions;
        std::vector<OdDbObjectId> attributes;
    };

    /// The definitions of the block of referenceId and the reference's attributes, neither erased;
    /// empty when referenceId does not open as a block reference.
    static std::unique_ptr<CFxDbCustBlockAttributeSnapshot> Capture(const OdDbObjectId& referenceId);

    /// The groups, keyed by the tag in lower case.
    const std::map<OdString, TagGroup>& GetTagGroups() const { return m_groups; }
    bool IsEmpty() const { return m_groups.empty(); }

private:
    TagGroup& GroupOf(const OdString& tag);

    std::map<OdString, TagGroup> m_groups;
};
