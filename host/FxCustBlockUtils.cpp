// The block utilities service slot.
#include "FxCustBlockUtils.h"

namespace
{
CFxCustBlockUtils* g_pService = nullptr;
} // namespace

CFxCustBlockUtils::~CFxCustBlockUtils()
{
    // A service going away must not stay reachable.
    if (g_pService == this)
        g_pService = nullptr;
}

CFxCustBlockUtils* CFxCustBlockUtils::Get()
{
    return g_pService;
}

CFxCustBlockUtils* CFxCustBlockUtils::Set(CFxCustBlockUtils* service)
{
    CFxCustBlockUtils* previous = g_pService;
    g_pService = service;
    return previous;
}
