// Aligned dimensions: the distance between two points.
#pragma once

#include "entities/OdDbDimension.h"

class OdDbAlignedDimensionImpl;

/// The distance between the two extension line origins, shown along a dimension line parallel to
/// the line between them through the dimension line point.
///
/// Stretch points: 0 first extension line origin, 1 second extension line origin, 2 dimension line
/// point. Grip points: those and 3 the text position.
/// DXF keeps the dimension line point as the dimension line's end at the second extension line.
/// DXF: DIMENSION type 1; 10 the dimension line end at the second extension line;
/// AcDbAlignedDimension with 13 and 14 the extension line origins, 52 oblique angle.
class OdDbAlignedDimension : public OdDbDimension
{
    OD_RX_DECLARE_MEMBERS(OdDbAlignedDimension);

public:
    OdDbAlignedDimension();
    OdDbAlignedDimension(const OdGePoint3d& xLine1Point, const OdGePoint3d& xLine2Point,
                         const OdGePoint3d& dimLinePoint);

    OdGePoint3d xLine1Point() const;
    void setXLine1Point(const OdGePoint3d& point);
    OdGePoint3d xLine2Point() const;
    void setXLine2Point(const OdGePoint3d& point);
    OdGePoint3d dimLinePoint() const;
    void setDimLinePoint(const OdGePoint3d& point);
    double oblique() const;
    void setOblique(double angle);

    OdResult dwgInFields(OdDbDwgFiler* filer) override;
    void dwgOutFields(OdDbDwgFiler* filer) const override;
    OdResult dxfInFields(OdDbDxfFiler* filer) override;
    void dxfOutFields(OdDbDxfFiler* filer) const override;

protected:
    int dxfDimensionType() const override { return 1; }
    std::vector<OdGePoint3d> definitionPoints() const override;
    void setDefinitionPoints(const std::vector<OdGePoint3d>& points) override;
    OdGePoint3d dxfDefinitionPoint() const override;
    void setDxfDefinitionPoint(const OdGePoint3d& point) override;
    double computeMeasurement() const override;
    void buildGraphics(OdDbDimensionGraphics& graphics) const override;

private:
    OdDbAlignedDimensionImpl* impl() const;
};

using OdDbAlignedDimensionPtr = OdSmartPtr<OdDbAlignedDimension>;
