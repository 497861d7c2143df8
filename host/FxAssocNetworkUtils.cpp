// Constraint solver hook: blocks carry no constraints here, so solving succeeds unless replaced.
#include "FxAssocNetworkUtils.h"

#include <utility>

namespace
{
// A function-local static, so the slot is built on first use and every call reaches the same
// solver object.
CFxAssocNetworkUtils::Solver& installedSolver()
{
    static CFxAssocNetworkUtils::Solver solver;
    return solver;
}
} // namespace

bool CFxAssocNetworkUtils::CalculateConstraints(OdDbDatabase* database, const OdDbObjectId& blockId,
                                                const OdArray<OdGeomConstraint*>* constraints,
                                                const OdArray<OdDbFullSubentPath>* fixedPaths)
{
    // An empty std::function tests false, so with nothing installed the block counts as solved and
    // the answer is true.
    const Solver& solver = installedSolver();
    if (solver)
        return solver(database, blockId, constraints, fixedPaths);
    return true;
}

CFxAssocNetworkUtils::Solver CFxAssocNetworkUtils::SetSolver(Solver solver)
{
    // The moved-from slot is overwritten on the next line; installing an empty Solver makes
    // CalculateConstraints answer true again.
    Solver previous = std::move(installedSolver());
    installedSolver() = std::move(solver);
    return previous;
}
