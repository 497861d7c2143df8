// The data common to every action kind: the parameter link, the modifiers and the selection sets.
#pragma once

#include "database/FxCustBlockAction.h"
#include "database/FxCustBlockElementIdConnection.h"
#include "database/FxCustBlockElementImpl.h"

#include "base/OdArray.h"
#include "db/OdDbObjectId.h"
#include "ge/OdGePoint3d.h"
#include "ge/OdGeVector3d.h"

#include <vector>

/// Element data plus the fields every action has. Each kind's data fixes its number of selection
/// sets and its modifier kind in its constructor.
class CFxCustBlockActionImpl : public CFxCustBlockElementImpl
{
public:
    /// An entity of the block definition in a set, with its framed stretch points (none: whole).
    struct EntityEntry
    {
        OdDbObjectId id;
        OdArray<int> indices;

        bool operator==(const EntityEntry& other) const { return id == other.id && indices == other.indices; }
    };
    /// Another element of the graph moved with a set (the action feeds it), with its framed stretch
    /// points (none: whole).
    struct ElementEntry
    {
        CFxCustBlockElementIdOutConnection element;
        OdArray<int> indices;

        bool operator==(const ElementEntry& other) const
        {
            return element == other.element && indices == other.indices;
        }
    };
    /// What one selection set transforms and its frame.
    struct ActionSelectionSet
    {
        OdArray<EntityEntry> definitionEntities;
        /// The entities of the evaluated block, position by position for the definition entities.
        OdArray<OdDbObjectId> currentEntities;
        OdArray<ElementEntry> elements;
        int kind = CFxCustBlockAction::kSelectionRegular;
        /// Two corners of a rectangle, the vertices of a polygon, none for a regular set.
        OdArray<OdGePoint3d> definitionPoints;

        /// Whether both select the same: entities and elements with their stretch points (what
        /// frame selection computes).
        bool SelectsLike(const ActionSelectionSet& other) const
        {
            return definitionEntities == other.definitionEntities && elements == other.elements;
        }
    };

    explicit CFxCustBlockActionImpl(unsigned int selectionSetCount = 0,
                                    CFxCustBlockAction::ModifierKind modifierKind = CFxCustBlockAction::kModifierNone);
    ~CFxCustBlockActionImpl() override;

    /// Clears the parameter link and the set entries that name the removed element.
    void OnConnectionRemoved(int id) override;

    /// The parameter the action follows; the action takes input from it.
    CFxCustBlockElementIdInConnection m_parameter;
    /// Which point of the parameter drives the action.
    unsigned int m_parameterPointIndex = 0;
    /// Fixed by the kind; never filed.
    CFxCustBlockAction::ModifierKind m_modifierKind;
    /// Radians, as defined in the block (filed) and as this evaluation uses it.
    double m_definitionAngleOffset = 0.0;
    double m_currentAngleOffset = 0.0;
    double m_distanceMultiplier = 1.0;
    int m_distanceType = CFxCustBlockAction::kDistanceBoth;
    /// As defined in the block (filed) and as this evaluation uses it.
    OdGeVector3d m_definitionBaseOffset;
    OdGeVector3d m_currentBaseOffset;
    /// The base offset is a point of block space, not relative to the parameter's first point.
    bool m_bIndependentBasePoint = false;
    std::vector<ActionSelectionSet> m_selectionSets;
};
