// The optional block-editor service: its slot and the answers of a host without the facilities.
#include "FxCustBlockUtilsFull.h"

namespace
{
// A slot apart from CFxCustBlockUtils's, so a host may install either service without the other.
CFxCustBlockUtilsFull* g_pFull = nullptr;
} // namespace

CFxCustBlockUtilsFull::~CFxCustBlockUtilsFull()
{
    // Clears the slot only when this object is the one installed, leaving any other installed
    // service in place.
    if (g_pFull == this)
        g_pFull = nullptr;
}

// Null tells the module to make its plain context; nothing is allocated, so the caller has nothing
// to free.
CFxCustBlockContextBase* CFxCustBlockUtilsFull::CreateContext(CFxDocument*, const OdDbObjectId&, const OdDbObjectId&)
{
    return nullptr;
}

// The filters, temporary-entity queries and state setter answer false and leave their output
// arguments untouched.
bool CFxCustBlockUtilsFull::FilterOutCustomBlocks(OdArray<const OdRxClass*>&) const
{
    return false;
}

bool CFxCustBlockUtilsFull::FilterOutCustomBlockEntities(OdArray<OdDbObjectId>&) const
{
    return false;
}

bool CFxCustBlockUtilsFull::IsTemporaryCustomEntity(OdSmartPtr<OdDbObject>) const
{
    return false;
}

bool CFxCustBlockUtilsFull::GetTemporaryCustomEntityPoint(OdSmartPtr<OdDbObject>, unsigned int, OdGePoint3d&) const
{
    return false;
}

bool CFxCustBlockUtilsFull::SetActiveVisibilityStateIndex(const OdDbObjectId&, int) const
{
    return false;
}

CFxCustBlockUtilsFull* CFxCustBlockUtilsFull::Get()
{
    return g_pFull;
}

CFxCustBlockUtilsFull* CFxCustBlockUtilsFull::Set(CFxCustBlockUtilsFull* service)
{
    // A plain pointer swap: the caller keeps ownership of both services.
    CFxCustBlockUtilsFull* previous = g_pFull;
    g_pFull = service;
    return previous;
}
