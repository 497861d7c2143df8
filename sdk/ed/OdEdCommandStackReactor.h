// Reactors of the command stack: commands starting, ending, cancelled and failing.
#pragma once

#include "rx/OdRxObject.h"

class OdEdCommand;
class OdEdCommandContext;

/// Hears what happens to commands run through the command stack (odedRegCmds()). Every
/// notification does nothing here. Notifications arrive on the application thread; the context is
/// the one the command runs with (possibly null).
class OdEdCommandStackReactor : public OdRxObject
{
    OD_RX_DECLARE_MEMBERS(OdEdCommandStackReactor);

public:
    virtual void commandWillStart(OdEdCommand* command, OdEdCommandContext* context);
    virtual void commandEnded(OdEdCommand* command, OdEdCommandContext* context);
    virtual void commandCancelled(OdEdCommand* command, OdEdCommandContext* context);
    virtual void commandFailed(OdEdCommand* command, OdEdCommandContext* context);
};

using OdEdCommandStackReactorPtr = OdSmartPtr<OdEdCommandStackReactor>;
