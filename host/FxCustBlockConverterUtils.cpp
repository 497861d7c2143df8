// The block converter slot.
#include "FxCustBlockConverterUtils.h"

namespace
{
CFxCustBlockConverterUtils* g_pConverter = nullptr;
} // namespace

CFxCustBlockConverterUtils::~CFxCustBlockConverterUtils()
{
    // Clears the slot only when this object is the one installed, so destroying another converter
    // leaves the installed one reachable.
    if (g_pConverter == this)
        g_pConverter = nullptr;
}

OdDbObjectId CFxCustBlockConverterUtils::GetDynBlockId(const OdDbObjectId&) const
{
    // This base maps every reference to the null id unless a derived converter overrides it.
    return OdDbObjectId();
}

CFxCustBlockConverterUtils* CFxCustBlockConverterUtils::Get()
{
    return g_pConverter;
}

CFxCustBlockConverterUtils* CFxCustBlockConverterUtils::Set(CFxCustBlockConverterUtils* converter)
{
    // A plain pointer swap: the caller keeps ownership of both converters.
    CFxCustBlockConverterUtils* previous = g_pConverter;
    g_pConverter = converter;
    return previous;
}
