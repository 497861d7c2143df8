// Rotated (horizontal, vertical or any fixed direction) linear dimensions.
#pragma once

#include "entities/OdDbDimension.h"

class OdDbRotatedDimensionImpl;

/// The distance between the two extension line origins measured along the direction at the
/// rotation angle (about the normal, from the X axis of its object coordinate system).
///
/// Stretch points: 0 first extension line origin, 1 second extension line origin, 2 dimension line
/// point. Grip points: those and 3 the text position. Transforms turn the rotation with the plane.
/// DXF keeps the dimension line point as the dimension line's end at the second extension line.
/// DXF: DIMENSION type 0; 10 the dimension line end at the second extension line;
/// AcDbAlignedDimension with 13, 14, 50 rotation, 52 oblique angle; then AcDbRotatedDimension.
class OdDbRotatedDimension : public OdDbDimension
{
    OD_RX_DECLARE_MEMBERS(OdDbRotatedDimension);

public:
    OdDbRotatedDimension();
    OdDbRotatedDimension(double rotation, const OdGePoint3d& xLine1Point, const OdGePoint3d& xLine2Point,
                         const OdGePoint3d& dimLinePoint);

    OdGePoint3d xLine1Point() const;
    void setXLine1Point(const OdGePoint3d& point);
    OdGePoint3d xLine2Point() const;
    void setXLine2Point(const OdGePoint3d& point);
    OdGePoint3d dimLinePoint() const;
    void setDimLinePoint(const OdGePoint3d& point);
    double rotation() const;
    void setRotation(double angle);
    double oblique() const;
    void setOblique(double angle);

    OdResult dwgInFields(OdDbDwgFiler* filer) override;
    void dwgOutFields(OdDbDwgFiler* filer) const override;
    OdResult dxfInFields(OdDbDxfFiler* filer) override;
    void dxfOutFields(OdDbDxfFiler* filer) const override;

protected:
    int dxfDimensionType() const override { return 0; }
    std::vector<OdGePoint3d> definitionPoints() const override;
    void setDefinitionPoints(const std::vector<OdGePoint3d>& points) override;
    OdGePoint3d dxfDefinitionPoint() const override;
    void setDxfDefinitionPoint(const OdGePoint3d& point) override;
    double computeMeasurement() const override;
    void buildGraphics(OdDbDimensionGraphics& graphics) const override;
    void transformKindData(const OdGeMatrix3d& transform, const OdGeVector3d& oldNormal) override;

private:
    OdDbRotatedDimensionImpl* impl() const;
    OdGeVector3d direction() const;
};

using OdDbRotatedDimensionPtr = OdSmartPtr<OdDbRotatedDimension>;
