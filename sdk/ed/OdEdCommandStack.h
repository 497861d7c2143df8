// The command stack: registered commands, running them, and the reactors that hear about it.
#pragma once

#include "ed/OdEdCommand.h"
#include "ed/OdEdCommandStackReactor.h"
#include "rx/OdRxReactorList.h"

#include <vector>

/// Registered commands by global name (case ignored) and the command-stack reactors. Reactors are
/// told in the order they were added; adding or removing reactors while they are told is safe (one
/// removed hears nothing more, one added hears the next notification). Used on the application
/// thread only.
class OdEdCommandStack : public OdRxObject
{
    OD_RX_DECLARE_MEMBERS(OdEdCommandStack);

public:
    virtual void addReactor(OdEdCommandStackReactor* reactor);
    virtual void removeReactor(OdEdCommandStackReactor* reactor);
    std::vector<OdEdCommandStackReactorPtr> reactors() const;

    /// Registers a command; throws OdError(eDuplicateKey) when its global name is taken.
    virtual void addCommand(OdEdCommand* command);
    /// Removes the command with that global name; false when there is none.
    virtual bool removeCmd(const OdString& globalName);
    /// The command with that global name, or null.
    virtual OdEdCommandPtr lookupCmd(const OdString& globalName) const;

    /// Runs command: commandWillStart, execute, then commandEnded; commandCancelled when it throws
    /// OdEdCancel (the answer is then false); commandFailed when it throws anything else, which is
    /// thrown on. Answers true when the command ended.
    virtual bool executeCommand(OdEdCommand* command, OdEdCommandContext* context);
    /// Runs the registered command globalName; throws OdError(eKeyNotFound) when there is none.
    bool executeCommand(const OdString& globalName, OdEdCommandContext* context);

    /// Tells the reactors, for hosts and editors that run commands themselves.
    void fireCommandWillStart(OdEdCommand* command, OdEdCommandContext* context) const;
    void fireCommandEnded(OdEdCommand* command, OdEdCommandContext* context) const;
    void fireCommandCancelled(OdEdCommand* command, OdEdCommandContext* context) const;
    void fireCommandFailed(OdEdCommand* command, OdEdCommandContext* context) const;

private:
    OdRxReactorList<OdEdCommandStackReactor> m_reactors;
    std::vector<OdEdCommandPtr> m_commands;
};

using OdEdCommandStackPtr = OdSmartPtr<OdEdCommandStack>;

/// The process's command stack.
OdEdCommandStackPtr odedRegCmds();
