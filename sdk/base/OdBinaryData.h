// The byte array type used for binary values (filer byte blocks, DXF binary chunks, stream contents).
#pragma once

#include "base/OdArray.h"
#include "base/OdTypes.h"

/// A copy-on-write array of bytes.
using OdBinaryData = OdArray<OdUInt8>;
