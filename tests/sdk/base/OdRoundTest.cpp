// The int32 rounding helper: halves away from zero, the int32 limits and the out-of-range error.
#include "base/OdRound.h"
#include "base/OdError.h"

#include "OdErrorMatchers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// Halves go away from zero rather than to even: 2.5 gives 3 and -2.5 gives -3.
TEST(OdRoundToInt32, RoundsToClosestWithHalvesAwayFromZero)
{
    const struct
    {
        double value;
        std::int32_t expected;
    } cases[] = {
        {0.0, 0},
        {-0.0, 0},
        {0.4, 0},
        {0.5, 1},
        {-0.5, -1},
        {1.5, 2},
        {2.5, 3},
        {-2.5, -3},
        {-1.5, -2},
        {2.4999999999999996, 2},
        {0.49999999999999994, 0}, // the largest double below 0.5: "+ 0.5 then floor" gives 1
        {-0.49999999999999994, 0},
        {7.0 / (2.0 * 3.14159265358979323846), 1},
        {2147483647.0, 2147483647},
        {2147483647.4, 2147483647},
        {-2147483648.0, std::numeric_limits<std::int32_t>::min()},
        {-2147483648.4, std::numeric_limits<std::int32_t>::min()},
        {-2147483647.5, std::numeric_limits<std::int32_t>::min()},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(OdRoundToInt32(c.value), c.expected);
    }
}

TEST(OdRoundToInt32, ThrowsOutOfRangeOutsideInt32)
{
    // 2147483647.5 would round to 2147483648, one past the maximum, so it counts as out of range;
    // infinities and NaN have no int32 value at all.
    const double cases[] = {2147483647.5,
                            2147483648.0,
                            -2147483648.5,
                            -2147483649.0,
                            1e300,
                            -1e300,
                            std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity(),
                            std::nan("")};
    // The test also pins the numeric value of the error code.
    EXPECT_EQ(static_cast<int>(eOutOfRange), 311);
    for (double value : cases)
    {
        SCOPED_TRACE(value);
        EXPECT_OD_ERROR(OdRoundToInt32(value), eOutOfRange);
    }
}
