// The protocol extension through which the editor asks an entity for its grips and stretch points
// and moves them. Registered per entity class; it takes precedence over the entity's own answers.
#pragma once

#include "base/OdArray.h"
#include "ge/OdGePoint3dArray.h"
#include "rx/OdRxObject.h"

class OdDbEntity;
class OdDbFullSubentPath;
class OdDbGripData;
class OdGeMatrix3d;

/// Identifies the sub-entity a selection hit.
using OdGsMarker = OdInt64;

using OdDbGripDataPtrArray = OdArray<OdDbGripData*>;
using OdDbVoidPtrArray = OdArray<void*>;
using OdDbFullSubentPathArray = OdArray<OdDbFullSubentPath>;

namespace OdDb
{
/// Object snap modes asked of getOsnapPoints.
enum OsnapMode
{
    kOsModeEnd = 1,
    kOsModeMid = 2,
    kOsModeCen = 3,
    kOsModeNode = 4,
    kOsModeQuad = 5,
    kOsModeIntersec = 6,
    kOsModeIns = 7,
    kOsModePerp = 8,
    kOsModeTan = 9,
    kOsModeNear = 10,
};
} // namespace OdDb

/// Grip and stretch protocol of an entity class. Every operation answers eOk on success.
class OdDbGripPointsPE : public OdRxObject
{
    OD_RX_DECLARE_MEMBERS(OdDbGripPointsPE);

public:
    /// Grips with their data (the editor's form). Entries may stay null; callers skip them.
    virtual OdResult getGripPoints(const OdDbEntity* entity, OdDbGripDataPtrArray& grips, double curViewUnitSize,
                                   int gripSize, const OdGeVector3d& curViewDir, int bitFlags) const = 0;
    /// Grips as points.
    virtual OdResult getGripPoints(const OdDbEntity* entity, OdGePoint3dArray& points) const = 0;
    /// Moves the grips whose application data are given.
    virtual OdResult moveGripPointsAt(OdDbEntity* entity, const OdDbVoidPtrArray& gripAppData,
                                      const OdGeVector3d& offset, int bitFlags) = 0;
    virtual OdResult moveGripPointsAt(OdDbEntity* entity, const OdArray<int>& indices,
                                      const OdGeVector3d& offset) = 0;
    virtual OdResult getStretchPoints(const OdDbEntity* entity, OdGePoint3dArray& points) const = 0;
    virtual OdResult moveStretchPointsAt(OdDbEntity* entity, const OdArray<int>& indices,
                                         const OdGeVector3d& offset) = 0;
    virtual OdResult getOsnapPoints(const OdDbEntity* entity, OdDb::OsnapMode osnapMode, OdGsMarker gsSelectionMark,
                                    const OdGePoint3d& pickPoint, const OdGePoint3d& lastPoint,
                                    const OdGeMatrix3d& xWorldToEye, OdGePoint3dArray& snapPoints) const = 0;
    virtual OdResult getOsnapPoints(const OdDbEntity* entity, OdDb::OsnapMode osnapMode, OdGsMarker gsSelectionMark,
                                    const OdGePoint3d& pickPoint, const OdGePoint3d& lastPoint,
                                    const OdGeMatrix3d& xWorldToEye, OdGePoint3dArray& snapPoints,
                                    const OdGeMatrix3d& insertionMat) const = 0;
    virtual OdResult getGripPointsAtSubentPath(const OdDbEntity* entity, const OdDbFullSubentPath& path,
                                               OdDbGripDataPtrArray& grips, double curViewUnitSize,
                                               int gripSize, const OdGeVector3d& curViewDir,
                                               OdUInt32 bitFlags) const = 0;
    virtual OdResult moveGripPointsAtSubentPaths(OdDbEntity* entity, const OdDbFullSubentPathArray& paths,
                                                 const OdDbVoidPtrArray& gripAppData, const OdGeVector3d& offset,
                                                 OdUInt32 bitFlags) = 0;
};

using OdDbGripPointsPEPtr = OdSmartPtr<OdDbGripPointsPE>;
