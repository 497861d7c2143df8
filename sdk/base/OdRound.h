// Rounding of reals to 32-bit integers, shared by every caller that turns a computed real into a count
// or an index.
#pragma once

#include <cstdint>

/// Rounds to the closest integer, halves away from zero (2.5 -> 3, -2.5 -> -3).
/// Throws OdError(eOutOfRange) when the rounded value does not fit into a signed 32-bit integer, and for
/// NaN and infinities.
std::int32_t OdRoundToInt32(double value);
