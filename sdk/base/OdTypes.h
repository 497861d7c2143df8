// Fixed-size integer names used across the SDK.
#pragma once

#include <cstddef>
#include <cstdint>

using OdInt8 = std::int8_t;
using OdUInt8 = std::uint8_t;
using OdInt16 = std::int16_t;
using OdUInt16 = std::uint16_t;
using OdInt32 = std::int32_t;
using OdUInt32 = std::uint32_t;
using OdInt64 = std::int64_t;
using OdUInt64 = std::uint64_t;

/// Plain allocation, kept as named entry points so that callers can be redirected in one place.
void* odrxAlloc(std::size_t size);
void* odrxRealloc(void* memory, std::size_t newSize, std::size_t oldSize);
void odrxFree(void* memory);
