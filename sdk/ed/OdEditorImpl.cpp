// The editor: reactors in registration order and the modeless-operation events.
#include "ed/OdEditorImpl.h"

#include "rx/OdRxClass.h"

OD_RX_NO_CONS_DEFINE_MEMBERS(OdEditorImpl, OdRxObject)

void OdEditorImpl::addReactor(OdEditorReactor* reactor)
{
    m_reactors.add(reactor);
}

void OdEditorImpl::removeReactor(OdEditorReactor* reactor)
{
    m_reactors.remove(reactor);
}

std::vector<OdEditorReactorPtr> OdEditorImpl::reactors() const
{
    return m_reactors.reactors();
}

void OdEditorImpl::fireModelessOperationWillStart(const OdString& contextString)
{
    m_reactors.notify([&contextString](OdEditorReactor* reactor) { reactor->modelessOperationWillStart(contextString); });
}

void OdEditorImpl::fireModelessOperationEnded(const OdString& contextString)
{
    m_reactors.notify([&contextString](OdEditorReactor* reactor) { reactor->modelessOperationEnded(contextString); });
}

OdEditorImplPtr odedEditor()
{
    // Never destroyed: reactors of unloaded modules must not be released at exit.
    static OdEditorImpl* const editor = new OdRxObjectImpl<OdEditorImpl>();
    return OdEditorImplPtr(editor);
}
