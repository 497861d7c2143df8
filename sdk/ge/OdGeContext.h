// The geometry library's global settings.
#pragma once

#include "ge/OdGeTol.h"

/// Process-wide geometry settings.
struct OdGeContext
{
    /// The global tolerance: 1e-10 for points and vectors unless set otherwise. Every tolerance
    /// argument of the geometry classes defaults to it.
    static OdGeTol gTol;
};
