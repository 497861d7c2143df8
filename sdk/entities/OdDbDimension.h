// The base of dimensions: text, style, graphics block, measurement, and the handling of their
// definition points (stretching, transforms, drawing) shared by every kind.
#pragma once

#include "db/OdDbEntity.h"

#include <vector>

class OdDbDimensionImpl;
struct OdDbDimensionGraphics;

/// A dimension. Derived kinds define their definition points (world coordinates) and measurement.
///
/// Stretch points: the definition points in the order of the kind. Grip points: those, then the
/// text position. Moving every definition point by one offset moves a user-placed text along;
/// otherwise the text keeps the default position (the middle of the dimension line or arc).
/// Transforms map the definition points and the normal (a mirroring keeps the normal's image).
///
/// DXF "DIMENSION": AcDbDimension with 2 graphics block name (only when known), 10 (per kind),
/// 11 text position (object coordinates), 70 kind (plus 128 for a user-placed text), 71 5, 42
/// measurement, 1 text override, 53 text rotation, 210 normal, 3 style name; then the kind's
/// subclass. The constraint flag is filed in the binary form only.
class OdDbDimension : public OdDbEntity
{
    OD_RX_DECLARE_MEMBERS(OdDbDimension);

public:
    /// The class for a DXF dimension type (group 70 without its flag bits): 0 rotated, 1 aligned,
    /// 5 three-point angular; null for kinds that are not modelled.
    static OdRxClass* classForDxfType(int dimensionType);

    /// Applies the defaults of a new dimension: default display properties and the "Standard" style.
    void setDatabaseDefaults(OdDbDatabase* database = nullptr);

    OdGeVector3d normal() const;
    void setNormal(const OdGeVector3d& normal);
    /// The text position: user-placed, or the default one (the one read from a file while the
    /// definition points are those read).
    OdGePoint3d textPosition() const;
    /// Places the text by hand.
    void setTextPosition(const OdGePoint3d& position);
    bool isUsingDefaultTextPosition() const;
    void useDefaultTextPosition();
    /// The text override ("" or "<>" show the measurement).
    OdString dimensionText() const;
    void setDimensionText(const OdString& text);
    double textRotation() const;
    void setTextRotation(double angle);
    OdString dimensionStyleName() const;
    void setDimensionStyleName(const OdString& name);
    /// The block holding the dimension's graphics (anonymous "*D" blocks), or null.
    OdDbObjectId dimBlockId() const;
    void setDimBlockId(const OdDbObjectId& blockId);
    /// The graphics block's name as read from a DXF file (the reader resolves it to an id).
    OdString dimBlockName() const;
    void setDimBlockName(const OdString& name);
    /// Whether the dimension is a dynamic constraint (kept visible in every visibility state).
    bool isConstraintDynamic() const;
    void setConstraintDynamic(bool dynamic);
    /// The measured value: a length, or an angle in radians.
    OdResult measurement(double& value) const;
    double getMeasurement() const;

    OdResult dwgInFields(OdDbDwgFiler* filer) override;
    void dwgOutFields(OdDbDwgFiler* filer) const override;
    OdResult dxfInFields(OdDbDxfFiler* filer) override;
    void dxfOutFields(OdDbDxfFiler* filer) const override;

protected:
    explicit OdDbDimension(OdDbDimensionImpl* impl);
    OdDbDimensionImpl* dimensionImpl() const;

    /// The DXF dimension type of the kind.
    virtual int dxfDimensionType() const = 0;
    /// Called by each kind at the end of its dxfInFields, when its points are read: the definition
    /// point and text position read are written back while the points stay as read.
    void keepAsRead();
    /// Whether the dimension was read from a file and its definition points are still those read.
    bool isAsRead() const;
    /// The definition points in stretch-point order.
    virtual std::vector<OdGePoint3d> definitionPoints() const = 0;
    virtual void setDefinitionPoints(const std::vector<OdGePoint3d>& points) = 0;
    /// The point group 10 of the DXF form holds.
    virtual OdGePoint3d dxfDefinitionPoint() const = 0;
    virtual void setDxfDefinitionPoint(const OdGePoint3d& point) = 0;
    virtual double computeMeasurement() const = 0;
    /// Lines, arcs, arrows and the text position of the default layout.
    virtual void buildGraphics(OdDbDimensionGraphics& graphics) const = 0;
    /// Maps what the kind keeps besides points (angles) after the normal changed from oldNormal.
    virtual void transformKindData(const OdGeMatrix3d& transform, const OdGeVector3d& oldNormal);
    /// The text shown: the override, or the formatted measurement.
    OdString displayText() const;
    /// Arrow size and text height of the drawn graphics.
    static double arrowSize();
    static double textHeight();

    OdResult subTransformBy(const OdGeMatrix3d& transform) override;
    OdResult subGetGeomExtents(OdGeExtents3d& extents) const override;
    OdResult subGetStretchPoints(OdGePoint3dArray& points) const override;
    OdResult subMoveStretchPointsAt(const OdArray<int>& indices, const OdGeVector3d& offset) override;
    OdResult subGetGripPoints(OdGePoint3dArray& points) const override;
    OdResult subMoveGripPointsAt(const OdArray<int>& indices, const OdGeVector3d& offset) override;
    /// Lines (OdDbLine), arcs (OdDbArc) and arrow heads (solid OdDbHatch); the text is not
    /// exploded.
    OdResult subExplode(OdRxObjectPtrArray& entitySet) const override;
    bool subWorldDraw(OdGiWorldDraw* worldDraw) const override;
};

using OdDbDimensionPtr = OdSmartPtr<OdDbDimension>;
