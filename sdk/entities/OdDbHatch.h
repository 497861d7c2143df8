// Hatch entities: areas bounded by polyline loops, filled solid or with a line pattern.
#pragma once

#include "db/OdDbEntity.h"
#include "entities/OdDbHatchEdge.h"
#include "ge/OdGePoint2d.h"

#include <functional>
#include <vector>

class OdDbHatchImpl;

using OdGePoint2dArray = OdArray<OdGePoint2d>;
using OdGeDoubleArray = OdArray<double>;

/// A hatch in the plane of its normal at its elevation. Boundary loops are closed polyline loops
/// (2D vertices of the object coordinate system with bulges). The fill is solid for the pattern
/// name "SOLID", else a line pattern whose definition lines are kept as given (a user-defined
/// pattern without lines gets lines from its angle, spacing and double flag when filed to DXF).
///
/// Stretch and grip points: the boundary vertices, loop by loop, each loop in vertex order (world
/// coordinates); moving them moves the vertices within the hatch's plane.
/// A mirroring negates the bulges so arcs cover the mirrored points; a transform that scales the
/// plane unevenly answers eNotApplicable when a loop has an arc. Pattern angle and scale follow.
/// DXF "HATCH": AcDbHatch with 10 elevation point, 210, 2 pattern name, 70 solid flag, 71
/// associativity, 91 loops (each 92 type with the polyline bit, 72 bulge flag, 73 closed, 93
/// count, 10/20 and 42 per vertex, 97 0), 75 style, 76 pattern type, then for patterns 52 angle,
/// 41 scale, 77 double, 78 lines (53, 43, 44, 45, 46, 79 and 49 each), then 98 seed points.
/// Loops given edge by edge (lines, circular and elliptical arcs, splines: 92 type without the
/// polyline bit, 93 count, the edges, 97 0) keep their edges and are filed as they are; their
/// vertices (getLoopAt, grips, drawing) are made from the edges, elliptical arcs and splines as
/// chords. Moving a grip of such a loop leaves it a polyline loop of its vertices.
class OdDbHatch : public OdDbEntity
{
    OD_RX_DECLARE_MEMBERS(OdDbHatch);

public:
    enum HatchLoopType
    {
        kDefault = 0,
        kExternal = 1,
        kPolyline = 2,
        kDerived = 4,
        kTextbox = 8,
        kOutermost = 16
    };
    enum HatchPatternType
    {
        kUserDefined = 0,
        kPreDefined = 1,
        kCustomDefined = 2
    };
    enum HatchStyle
    {
        kNormal = 0,
        kOuter = 1,
        kIgnore = 2
    };

    OdDbHatch();

    int numLoops() const;
    /// Appends a closed loop. bulges may be empty (all straight) or give one bulge per vertex.
    void appendLoop(OdInt32 loopType, const OdGePoint2dArray& vertices, const OdGeDoubleArray& bulges = OdGeDoubleArray());
    /// Appends a closed loop given edge by edge (the edges in order, each ending where the next
    /// starts).
    void appendLoop(OdInt32 loopType, const std::vector<OdDbHatchEdge>& edges);
    /// The edges of a loop given edge by edge (empty for a polyline loop). Throws
    /// OdError_InvalidIndex out of range.
    std::vector<OdDbHatchEdge> getLoopEdgesAt(int loopIndex) const;
    /// Throws OdError_InvalidIndex out of range.
    void getLoopAt(int loopIndex, OdInt32& loopType, OdGePoint2dArray& vertices, OdGeDoubleArray& bulges) const;
    OdInt32 loopTypeAt(int loopIndex) const;
    void removeLoopAt(int loopIndex);

    /// Sets the pattern; the name "SOLID" makes a solid fill. Drops the pattern definition lines.
    void setPattern(HatchPatternType patternType, const OdString& patternName);
    HatchPatternType patternType() const;
    OdString patternName() const;
    bool isSolidFill() const;
    double patternAngle() const;
    void setPatternAngle(double angle);
    /// The pattern scale, or the line spacing of a user-defined pattern.
    double patternScale() const;
    void setPatternScale(double scale);
    bool patternDouble() const;
    void setPatternDouble(bool isDouble);
    int numPatternDefinitions() const;
    void getPatternDefinitionAt(int index, double& angle, double& baseX, double& baseY, double& offsetX,
                                double& offsetY, OdGeDoubleArray& dashes) const;
    void appendPatternDefinition(double angle, double baseX, double baseY, double offsetX, double offsetY,
                                 const OdGeDoubleArray& dashes);
    HatchStyle hatchStyle() const;
    void setHatchStyle(HatchStyle style);
    bool associative() const;
    void setAssociative(bool associative);
    double elevation() const;
    void setElevation(double elevation);
    OdGeVector3d normal() const;
    void setNormal(const OdGeVector3d& normal);
    int numSeedPoints() const;
    OdGePoint2d getSeedPointAt(int index) const;
    void appendSeedPoint(const OdGePoint2d& point);

    OdResult dwgInFields(OdDbDwgFiler* filer) override;
    void dwgOutFields(OdDbDwgFiler* filer) const override;
    OdResult dxfInFields(OdDbDxfFiler* filer) override;
    void dxfOutFields(OdDbDxfFiler* filer) const override;

protected:
    OdResult subTransformBy(const OdGeMatrix3d& transform) override;
    OdResult subGetGeomExtents(OdGeExtents3d& extents) const override;
    OdResult subGetGripPoints(OdGePoint3dArray& points) const override;
    OdResult subMoveGripPointsAt(const OdArray<int>& indices, const OdGeVector3d& offset) override;
    /// The boundary loops as closed OdDbPolyline entities.
    OdResult subExplode(OdRxObjectPtrArray& entitySet) const override;
    /// A solid fill draws filled polygons, a pattern its boundary loops.
    bool subWorldDraw(OdGiWorldDraw* worldDraw) const override;

private:
    OdDbHatchImpl* impl() const;
    /// Maps the edges of the loops given by edges by the plane map mapPoint (a similarity when
    /// they have arcs, else false and nothing changed) and remakes their vertices.
    bool transformEdges(const std::function<OdGePoint2d(const OdGePoint2d&)>& mapPoint);
};

using OdDbHatchPtr = OdSmartPtr<OdDbHatch>;
