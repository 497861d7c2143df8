// Comparisons of geometry values for the geometry tests, with readable failure messages.
#pragma once

#include "ge/OdGeMatrix3d.h"
#include "ge/OdGePoint2d.h"
#include "ge/OdGePoint3d.h"

#include <gtest/gtest.h>

#include <ostream>

inline std::ostream& operator<<(std::ostream& os, const OdGePoint3d& p)
{
    return os << "(" << p.x << ", " << p.y << ", " << p.z << ")";
}

inline std::ostream& operator<<(std::ostream& os, const OdGeVector3d& v)
{
    return os << "[" << v.x << ", " << v.y << ", " << v.z << "]";
}

inline std::ostream& operator<<(std::ostream& os, const OdGePoint2d& p)
{
    return os << "(" << p.x << ", " << p.y << ")";
}

// The points are compared by Euclidean distance, so tol bounds the whole gap and not each
// coordinate. For example, (0,0,0) against (1e-9,1e-9,0) is about 1.41e-9 apart and fails the
// default 1e-9. Returning an AssertionResult lets EXPECT_TRUE print both points on failure.
inline ::testing::AssertionResult PointsNear(const OdGePoint3d& actual, const OdGePoint3d& expected,
                                             double tol = 1e-9)
{
    if (actual.distanceTo(expected) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not within " << tol << " of " << expected;
}

inline ::testing::AssertionResult VectorsNear(const OdGeVector3d& actual, const OdGeVector3d& expected,
                                              double tol = 1e-9)
{
    // The length of the difference vector gives the same whole-gap rule as PointsNear, here for
    // vectors.
    if ((actual - expected).length() <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not within " << tol << " of " << expected;
}

inline ::testing::AssertionResult MatricesNear(const OdGeMatrix3d& actual, const OdGeMatrix3d& expected,
                                               double tol = 1e-9)
{
    // The tolerance is handed to isEqualTo as an OdGeTol. On failure, all sixteen entries of both
    // matrices are listed, not only the ones that differ.
    if (actual.isEqualTo(expected, OdGeTol(tol)))
        return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure() << "matrices differ by more than " << tol << ":";
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            failure << " [" << r << "][" << c << "] " << actual.entry[r][c] << " vs " << expected.entry[r][c];
    return failure;
}
