// The constraint solver hook: blocks without constraints are solved; a replacement solver answers
// instead and sees what the caller passed.
#include "FxAssocNetworkUtils.h"

#include "db/OdDbFullSubentPath.h"

#include <gtest/gtest.h>

TEST(AssocNetworkUtils, ABlockWithoutConstraintsIsSolved)
{
    // With no constraints at all and every argument null, the host's default answer is success.
    EXPECT_TRUE(CFxAssocNetworkUtils::CalculateConstraints(nullptr, OdDbObjectId(), nullptr, nullptr));
}

TEST(AssocNetworkUtils, AReplacementSolverAnswersUntilTheHostsIsBack)
{
    OdArray<OdDbFullSubentPath> seen;
    // SetSolver returns the solver it replaces, so the caller can put it back.
    CFxAssocNetworkUtils::Solver previous = CFxAssocNetworkUtils::SetSolver(
        [&seen](OdDbDatabase*, const OdDbObjectId&, const OdArray<OdGeomConstraint*>*,
                const OdArray<OdDbFullSubentPath>* fixedPaths) {
            // The test copies what it was passed. This dereference relies on the call below
            // passing a non-null array.
            seen = *fixedPaths;
            // Answering false shows that the replacement's answer, not the host's, reaches the
            // caller.
            return false;
        });
    const OdArray<OdDbFullSubentPath> paths{OdDbFullSubentPath(OdDb::kEdgeSubentType, 2)};
    EXPECT_FALSE(CFxAssocNetworkUtils::CalculateConstraints(nullptr, OdDbObjectId(), nullptr, &paths));
    EXPECT_EQ(seen, paths);
    // Once the previous solver is back, the same call with paths is solved again.
    CFxAssocNetworkUtils::SetSolver(previous);
    EXPECT_TRUE(CFxAssocNetworkUtils::CalculateConstraints(nullptr, OdDbObjectId(), nullptr, &paths));
}
