// The host's geometric constraint solver hook: solves the constraints of one block.
#pragma once

#include "base/OdArray.h"
#include "db/OdDbObjectId.h"

#include <functional>

class OdDbDatabase;
class OdDbFullSubentPath;
class OdGeomConstraint;

/// Constraint solving for blocks.
class CFxAssocNetworkUtils
{
public:
    /// A replacement of the solver (tests use it to make solving fail and to see what it was given).
    using Solver = std::function<bool(OdDbDatabase* database, const OdDbObjectId& blockId,
                                      const OdArray<OdGeomConstraint*>* constraints,
                                      const OdArray<OdDbFullSubentPath>* fixedPaths)>;

    CFxAssocNetworkUtils() = delete;

    /// Solves the geometric constraints of the block blockId of database, keeping the sub-entities of
    /// fixedPaths in place; true when they are solved. A block without constraints (every block this
    /// host holds) is solved as it is.
    static bool CalculateConstraints(OdDbDatabase* database, const OdDbObjectId& blockId,
                                     const OdArray<OdGeomConstraint*>* constraints,
                                     const OdArray<OdDbFullSubentPath>* fixedPaths);
    /// Installs solver in place of the host's (an empty one restores it); answers the previous one.
    static Solver SetSolver(Solver solver);
};
