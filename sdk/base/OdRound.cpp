// Rounding of reals to 32-bit integers.
#include "base/OdRound.h"

#include "base/OdError.h"

#include <cmath>
#include <limits>

std::int32_t OdRoundToInt32(double value)
{
    // std::round rounds halves away from zero and is exact (no "+ 0.5" double rounding).
    const double rounded = std::round(value);
    constexpr double lowest = static_cast<double>(std::numeric_limits<std::int32_t>::min());
    constexpr double highest = static_cast<double>(std::numeric_limits<std::int32_t>::max());
    // Written so that NaN fails the test as well.
    if (!(rounded >= lowest && rounded <= highest))
        throw OdError(eOutOfRange);
    return static_cast<std::int32_t>(rounded);
}
