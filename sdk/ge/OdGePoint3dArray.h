// Arrays of points and vectors, the form entities answer their stretch and grip points in.
#pragma once

#include "base/OdArray.h"
#include "ge/OdGePoint3d.h"
#include "ge/OdGeVector3d.h"

using OdGePoint3dArray = OdArray<OdGePoint3d>;
using OdGeVector3dArray = OdArray<OdGeVector3d>;
