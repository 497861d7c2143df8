// Commands of the editor: the command object, the context a command runs in, and the cancellation
// a command signals by throwing.
#pragma once

#include "base/OdString.h"
#include "rx/OdRxObject.h"

class OdDbDatabase;

/// What a command runs with. Hosts derive their own contexts (their user interface, command
/// nesting); the base knows the database the command works on, or none.
class OdEdCommandContext : public OdRxObject
{
    OD_RX_DECLARE_MEMBERS(OdEdCommandContext);

public:
    virtual OdDbDatabase* database() const { return nullptr; }
};

using OdEdCommandContextPtr = OdSmartPtr<OdEdCommandContext>;

/// A command registered with the command stack (odedRegCmds()).
class OdEdCommand : public OdRxObject
{
    OD_RX_DECLARE_MEMBERS(OdEdCommand);

public:
    /// The name the command is run by (case ignored).
    virtual const OdString globalName() const = 0;
    /// The group the command belongs to.
    virtual const OdString groupName() const { return OdString(L"ACAD"); }
    /// Runs the command. Throwing OdEdCancel cancels it; an OdError makes it fail.
    virtual void execute(OdEdCommandContext* context) = 0;
};

using OdEdCommandPtr = OdSmartPtr<OdEdCommand>;

/// Thrown by a command (or anything it calls) that the user cancelled.
class OdEdCancel
{
};
