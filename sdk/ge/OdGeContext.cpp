// The geometry library's global settings.
#include "ge/OdGeContext.h"

// Constant-initialised (constexpr constructor), so it is valid before any dynamic initialisation.
OdGeTol OdGeContext::gTol(1e-10, 1e-10);
