// The data every dimension shares, and the graphics a dimension is drawn and exploded from.
#pragma once

#include "db/OdDbDwgFields.h"
#include "db/OdDbEntityImpl.h"
#include "ge/OdGeCircArc3d.h"
#include "ge/OdGePoint3d.h"

#include <array>
#include <vector>

/// Normal, text placement and override, style name, graphics block, constraint flag.
class OdDbDimensionImpl : public OdDbEntityImpl
{
public:
    OdGeVector3d m_normal = OdGeVector3d::kZAxis;
    OdGePoint3d m_textPosition;
    bool m_userTextPosition = false;
    OdString m_dimensionText;
    double m_textRotation = 0.0;
    OdString m_dimStyleName = L"Standard";
    OdDbObjectId m_dimBlockId;
    OdString m_dimBlockName;
    bool m_constraintDynamic = false;
    /// Bits of DXF 70 beyond the kind and the user text flag (32: the block belongs to this
    /// dimension alone), kept as read.
    OdInt16 m_dxfFlags = 0;
    /// Read from a file: the definition point (DXF 10) and a default text position (11, in
    /// m_textPosition) are written as read while the definition points are those read
    /// (m_readPoints, unused ones at the origin): other programs place them by their own rules,
    /// and placing them anew would move the text or change last digits.
    bool m_keptAsRead = false;
    OdGePoint3d m_readDefinitionPoint;
    std::array<OdGePoint3d, 4> m_readPoints;

    /// The binary fields after the entity's, in filing order: read and written from this one list
    /// (see OdDbDwgFields).
    template <class Fields, class Data> static void fileFields(Fields fields, Data& data)
    {
        fields(data.m_normal, data.m_textPosition, data.m_userTextPosition, data.m_dimensionText,
               data.m_textRotation, data.m_dimStyleName, OdDbDwgFields::hardPointer(data.m_dimBlockId),
               data.m_dimBlockName, data.m_constraintDynamic, data.m_dxfFlags, data.m_keptAsRead,
               data.m_readDefinitionPoint, data.m_readPoints[0], data.m_readPoints[1], data.m_readPoints[2],
               data.m_readPoints[3]);
    }
};

/// Points of a linear dimension: extension line origins and a point on the dimension line.
class OdDbAlignedDimensionImpl : public OdDbDimensionImpl
{
public:
    OdGePoint3d m_xLine1Point;
    OdGePoint3d m_xLine2Point;
    OdGePoint3d m_dimLinePoint;
    double m_oblique = 0.0;

    /// The binary fields after the dimension's, in filing order: read and written from this one
    /// list (see OdDbDwgFields).
    template <class Fields, class Data> static void fileFields(Fields fields, Data& data)
    {
        fields(data.m_xLine1Point, data.m_xLine2Point, data.m_dimLinePoint, data.m_oblique);
    }
};

/// A linear dimension measured along a fixed direction.
class OdDbRotatedDimensionImpl : public OdDbAlignedDimensionImpl
{
public:
    double m_rotation = 0.0;

    /// The binary fields after the dimension's, in filing order: read and written from this one
    /// list (see OdDbDwgFields).
    template <class Fields, class Data> static void fileFields(Fields fields, Data& data)
    {
        OdDbAlignedDimensionImpl::fileFields(fields, data);
        fields(data.m_rotation);
    }
};

/// The vertex of the angle, a point on each leg, and a point the dimension arc runs through.
class OdDb3PointAngularDimensionImpl : public OdDbDimensionImpl
{
public:
    OdGePoint3d m_center;
    OdGePoint3d m_xLine1Point;
    OdGePoint3d m_xLine2Point;
    OdGePoint3d m_arcPoint;

    /// The binary fields after the dimension's, in filing order: read and written from this one
    /// list (see OdDbDwgFields).
    template <class Fields, class Data> static void fileFields(Fields fields, Data& data)
    {
        fields(data.m_center, data.m_xLine1Point, data.m_xLine2Point, data.m_arcPoint);
    }
};

/// What a dimension looks like: lines, arcs, filled arrow heads and its text.
struct OdDbDimensionGraphics
{
    std::vector<std::array<OdGePoint3d, 2>> lines;
    std::vector<OdGeCircArc3d> arcs;
    std::vector<std::array<OdGePoint3d, 3>> arrows;
    OdGePoint3d textPosition;
    OdGeVector3d textDirection = OdGeVector3d::kXAxis;
    OdString text;
};
