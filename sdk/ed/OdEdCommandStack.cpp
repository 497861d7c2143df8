// The command stack: commands by name, running them, and reactors in registration order.
#include "ed/OdEdCommandStack.h"

#include "rx/OdRxClass.h"

#include <algorithm>

OD_RX_NO_CONS_DEFINE_MEMBERS(OdEdCommandStack, OdRxObject)

void OdEdCommandStack::addReactor(OdEdCommandStackReactor* reactor)
{
    m_reactors.add(reactor);
}

void OdEdCommandStack::removeReactor(OdEdCommandStackReactor* reactor)
{
    m_reactors.remove(reactor);
}

std::vector<OdEdCommandStackReactorPtr> OdEdCommandStack::reactors() const
{
    return m_reactors.reactors();
}

void OdEdCommandStack::addCommand(OdEdCommand* command)
{
    // A null command is rejected before globalName is called on it.
    if (!command)
        throw OdError(eNullObjectPointer);
    // Names are compared without case through lookupCmd, so "Line" and "LINE" collide. From here
    // the stack holds the command through a smart pointer.
    if (!lookupCmd(command->globalName()).isNull())
        throw OdError(eDuplicateKey);
    m_commands.emplace_back(command);
}

bool OdEdCommandStack::removeCmd(const OdString& globalName)
{
    // Matching ignores case and removes the first match only; addCommand keeps names unique.
    auto it = std::find_if(m_commands.begin(), m_commands.end(), [&globalName](const OdEdCommandPtr& command) {
        return command->globalName().iCompare(globalName) == 0;
    });
    if (it == m_commands.end())
        return false;
    m_commands.erase(it);
    return true;
}

OdEdCommandPtr OdEdCommandStack::lookupCmd(const OdString& globalName) const
{
    // The scan runs in registration order, and a null pointer means no match.
    for (const OdEdCommandPtr& command : m_commands)
        if (command->globalName().iCompare(globalName) == 0)
            return command;
    return OdEdCommandPtr();
}

bool OdEdCommandStack::executeCommand(OdEdCommand* command, OdEdCommandContext* context)
{
    if (!command)
        throw OdError(eNullObjectPointer);
    // This holds a reference while the command runs, so a removeCmd from inside execute or from a
    // reactor cannot release it before the notifications finish.
    OdEdCommandPtr held(command);
    // This is fired outside the try. A reactor that throws here stops the command from running,
    // and no failure is reported.
    fireCommandWillStart(command, context);
    try
    {
        command->execute(context);
    }
    catch (const OdEdCancel&)
    {
        // Cancelling is not an error: reactors hear commandCancelled and the caller gets false
        // without an exception.
        fireCommandCancelled(command, context);
        return false;
    }
    catch (...)
    {
        // Any other exception, OdError or not, is reported to reactors as commandFailed and then
        // rethrown unchanged.
        fireCommandFailed(command, context);
        throw;
    }
    // This is reached only when execute returned normally.
    fireCommandEnded(command, context);
    return true;
}

bool OdEdCommandStack::executeCommand(const OdString& globalName, OdEdCommandContext* context)
{
    OdEdCommandPtr command = lookupCmd(globalName);
    if (command.isNull())
        throw OdError(eKeyNotFound);
    // Running through the pointer overload gives a named command the same notifications and
    // answers.
    return executeCommand(command.get(), context);
}

void OdEdCommandStack::fireCommandWillStart(OdEdCommand* command, OdEdCommandContext* context) const
{
    // Each fire method passes the command and context unchanged to every reactor.
    m_reactors.notify([=](OdEdCommandStackReactor* reactor) { reactor->commandWillStart(command, context); });
}

void OdEdCommandStack::fireCommandEnded(OdEdCommand* command, OdEdCommandContext* context) const
{
    m_reactors.notify([=](OdEdCommandStackReactor* reactor) { reactor->commandEnded(command, context); });
}

void OdEdCommandStack::fireCommandCancelled(OdEdCommand* command, OdEdCommandContext* context) const
{
    m_reactors.notify([=](OdEdCommandStackReactor* reactor) { reactor->commandCancelled(command, context); });
}

void OdEdCommandStack::fireCommandFailed(OdEdCommand* command, OdEdCommandContext* context) const
{
    m_reactors.notify([=](OdEdCommandStackReactor* reactor) { reactor->commandFailed(command, context); });
}

// Every call returns a new smart pointer to the same stack, which is created on the first call.
OdEdCommandStackPtr odedRegCmds()
{
    // Never destroyed: reactors and commands of unloaded modules must not be released at exit.
    static OdEdCommandStack* const stack = new OdRxObjectImpl<OdEdCommandStack>();
    return OdEdCommandStackPtr(stack);
}
