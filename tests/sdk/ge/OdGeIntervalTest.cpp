// Intervals: bounds on either side, their own tolerance and containment.
#include "ge/OdGeInterval.h"

#include <gtest/gtest.h>

#include <cmath>

// Each case pairs an interval and a value with the expected answer of contains. With the default
// tolerance the lower bound 1.0 still admits 1.0 - 1e-13 but rejects 1.0 - 1e-11. A tolerance of
// 1e-3 stretches the upper bound 2.0 far enough to admit 2.0005. Bounds given as (2, 1) behave
// like (1, 2), and NaN lies in no interval, not even the unbounded one.
TEST(OdGeInterval, ContainmentHonoursBoundsAndTolerance)
{
    const struct
    {
        const char* name;
        OdGeInterval interval;
        double value;
        bool contained;
    } cases[] = {
        {"inside", OdGeInterval(1.0, 2.0), 1.5, true},
        {"at the lower bound", OdGeInterval(1.0, 2.0), 1.0, true},
        {"below within the tolerance", OdGeInterval(1.0, 2.0), 1.0 - 1e-13, true},
        {"below beyond the tolerance", OdGeInterval(1.0, 2.0), 1.0 - 1e-11, false},
        {"larger tolerance", OdGeInterval(1.0, 2.0, 1e-3), 2.0005, true},
        {"bounds given in reverse", OdGeInterval(2.0, 1.0), 1.5, true},
        {"bounded below only", OdGeInterval(true, 3.0), 1e300, true},
        {"bounded below only, below", OdGeInterval(true, 3.0), 2.0, false},
        {"bounded above only", OdGeInterval(false, 3.0), -1e300, true},
        {"unbounded", OdGeInterval(), -7.0, true},
        {"not a number", OdGeInterval(), std::nan(""), false},
    };
    for (const auto& c : cases)
    {
        // SCOPED_TRACE adds the case name to any failure message, so a failing row can be told
        // apart from the others.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.interval.contains(c.value), c.contained);
    }
}

TEST(OdGeInterval, BoundednessAndLength)
{
    OdGeInterval i;
    EXPECT_EQ(i.tolerance(), 1e-12);
    EXPECT_TRUE(i.isUnBounded());
    // An interval with no bounds reports a length of -1. Once both bounds are set, -1 and 3 give a
    // length of 3 - (-1) = 4.
    EXPECT_EQ(i.length(), -1.0);
    i.setLower(-1.0);
    EXPECT_TRUE(i.isBoundedBelow());
    EXPECT_FALSE(i.isBoundedAbove());
    i.setUpper(3.0);
    EXPECT_TRUE(i.isBounded());
    EXPECT_DOUBLE_EQ(i.length(), 4.0);
    EXPECT_TRUE(OdGeInterval(1.0, 1.0 + 1e-13).isSingleton());
    // Equality compares bounds within the tolerance, so a lower bound of 1e-13 counts as 0. A
    // half-bounded interval never equals a bounded one.
    EXPECT_TRUE(OdGeInterval(0.0, 1.0) == OdGeInterval(1e-13, 1.0));
    EXPECT_FALSE(OdGeInterval(0.0, 1.0) == OdGeInterval(true, 0.0));
}
