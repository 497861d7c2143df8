// The host's block utilities service: the abstract interface through which the host reaches the
// customizable-block module, installed by the module while it is loaded.
#pragma once

class OdDbDatabase;

/// The block service the module implements. At most one is installed; Get() answers null when none
/// is, and callers then skip the service.
class CFxCustBlockUtils
{
public:
    CFxCustBlockUtils() = default;
    CFxCustBlockUtils(const CFxCustBlockUtils&) = delete;
    CFxCustBlockUtils& operator=(const CFxCustBlockUtils&) = delete;
    virtual ~CFxCustBlockUtils();

    /// Ors bits into the warnings collected for database (nothing for a null database). Bit 1: the
    /// drawing holds customizable blocks of a more recent format version.
    virtual void SetWarning(OdDbDatabase* database, unsigned int bits) = 0;

    /// The installed service, or null.
    static CFxCustBlockUtils* Get();
    /// Installs service (null removes the installed one) and answers the one installed before.
    static CFxCustBlockUtils* Set(CFxCustBlockUtils* service);
};
