// Angular dimensions given by the vertex of the angle and a point on each leg.
#pragma once

#include "entities/OdDbDimension.h"

class OdDb3PointAngularDimensionImpl;

/// The angle at the centre between the legs through the two extension line points: the one of the
/// two angles they form on whose side the arc point lies. The dimension arc runs through the arc
/// point.
///
/// Stretch points: 0 centre, 1 first extension line point, 2 second extension line point, 3 arc
/// point. Grip points: those and 4 the text position.
/// DXF: DIMENSION type 5; 10 the arc point; AcDb3PointAngularDimension with 13 and 14 the
/// extension line points and 15 the centre.
class OdDb3PointAngularDimension : public OdDbDimension
{
    OD_RX_DECLARE_MEMBERS(OdDb3PointAngularDimension);

public:
    OdDb3PointAngularDimension();
    OdDb3PointAngularDimension(const OdGePoint3d& center, const OdGePoint3d& xLine1Point,
                               const OdGePoint3d& xLine2Point, const OdGePoint3d& arcPoint);

    OdGePoint3d centerPoint() const;
    void setCenterPoint(const OdGePoint3d& point);
    OdGePoint3d xLine1Point() const;
    void setXLine1Point(const OdGePoint3d& point);
    OdGePoint3d xLine2Point() const;
    void setXLine2Point(const OdGePoint3d& point);
    OdGePoint3d arcPoint() const;
    void setArcPoint(const OdGePoint3d& point);

    OdResult dwgInFields(OdDbDwgFiler* filer) override;
    void dwgOutFields(OdDbDwgFiler* filer) const override;
    OdResult dxfInFields(OdDbDxfFiler* filer) override;
    void dxfOutFields(OdDbDxfFiler* filer) const override;

protected:
    int dxfDimensionType() const override { return 5; }
    std::vector<OdGePoint3d> definitionPoints() const override;
    void setDefinitionPoints(const std::vector<OdGePoint3d>& points) override;
    OdGePoint3d dxfDefinitionPoint() const override;
    void setDxfDefinitionPoint(const OdGePoint3d& point) override;
    double computeMeasurement() const override;
    void buildGraphics(OdDbDimensionGraphics& graphics) const override;

private:
    OdDb3PointAngularDimensionImpl* impl() const;
    /// The start angle and sweep (about the normal) of the measured angle.
    void measuredSweep(double& start, double& sweep) const;
};

using OdDb3PointAngularDimensionPtr = OdSmartPtr<OdDb3PointAngularDimension>;
