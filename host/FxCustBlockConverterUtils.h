// The host's block converter: it knows the compatibility data that another CAD application's
// dynamic blocks carry in a drawing. The host may have none.
#pragma once

#include "db/OdDbObjectId.h"

/// The block converter service. At most one is installed; Get() answers null when none is, and
/// callers then do without it (the module removes the compatibility keys it knows itself).
class CFxCustBlockConverterUtils
{
public:
    CFxCustBlockConverterUtils() = default;
    CFxCustBlockConverterUtils(const CFxCustBlockConverterUtils&) = delete;
    CFxCustBlockConverterUtils& operator=(const CFxCustBlockConverterUtils&) = delete;
    /// A converter destroyed while installed removes itself.
    virtual ~CFxCustBlockConverterUtils();

    /// Removes the other application's compatibility data from the block table record blockId.
    virtual void RemoveCompatibilityData(const OdDbObjectId& blockId) = 0;
    /// The block definition that the other application's dynamic block reference referenceId stands
    /// for, or the null id (the default) when it knows none.
    virtual OdDbObjectId GetDynBlockId(const OdDbObjectId& referenceId) const;

    /// The installed converter, or null.
    static CFxCustBlockConverterUtils* Get();
    /// Installs converter (null removes the installed one) and answers the one installed before.
    static CFxCustBlockConverterUtils* Set(CFxCustBlockConverterUtils* converter);
};
