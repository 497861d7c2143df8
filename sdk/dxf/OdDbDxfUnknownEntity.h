// Entities of DXF record types this library does not model, kept as read so that saving writes
// them back in their block.
#pragma once

#include "db/OdDbEntity.h"
#include "dxf/OdDxfRawItems.h"

/// An entity read from a DXF file whose record type (such as "SPLINE" or "3DFACE") has no class
/// here, or whose class could not read it. Display properties (AcDbEntity) are read like those of
/// any entity; every item after them is kept (ids as ids) and written back in order under the
/// original record name. It draws nothing, has no extents and answers eNotApplicable to
/// transforms.
///
/// A record flagged with "66 1" (a POLYLINE) is followed in the file by the entities it owns (its
/// VERTEX records) up to a SEQEND: they are kept as owned sub-entities, written after it, followed
/// by a SEQEND.
class OdDbDxfUnknownEntity : public OdDbEntity
{
    OD_RX_DECLARE_MEMBERS(OdDbDxfUnknownEntity);

public:
    OdDbDxfUnknownEntity();

    /// The DXF record name the entity is written under.
    OdString dxfName() const;
    void setDxfName(const OdString& name);
    /// The items after the display properties, in file order.
    const OdDxfRawItems& items() const;
    void setItems(const OdDxfRawItems& items);
    /// Whether the items are the whole record (see dxfInItemsOnly).
    bool isItemsOnly() const;

    /// Makes entity (resident in the same database) a sub-entity of this one, after the others.
    /// Needs write access.
    void appendSubEntity(OdDbEntity* entity);
    /// The sub-entities in order.
    std::vector<OdDbObjectId> subEntityIds() const;

    /// Erasing takes the sub-entities along.
    OdResult subErase(bool erasing) override;

    /// Record name, items and the sub-entities (hard owner; copies hold none, they belong to the
    /// original).
    OdResult dwgInFields(OdDbDwgFiler* filer) override;
    void dwgOutFields(OdDbDwgFiler* filer) const override;
    /// The entity's fields, then every item up to extended data.
    OdResult dxfInFields(OdDbDxfFiler* filer) override;
    void dxfOutFields(OdDbDxfFiler* filer) const override;
    /// Keeps every item left in filer as it is, the entity's own fields included (for records whose
    /// fields cannot be read, such as entities without AcDbEntity marker); they are written back
    /// alone. Needs write access.
    void dxfInItemsOnly(OdDbDxfFiler* filer);
};

using OdDbDxfUnknownEntityPtr = OdSmartPtr<OdDbDxfUnknownEntity>;
