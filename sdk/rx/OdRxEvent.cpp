// The global event object: reactors in registration order, safe against changes while telling.
#include "rx/OdRxEvent.h"

#include "rx/OdRxClass.h"

OD_RX_NO_CONS_DEFINE_MEMBERS(OdRxEvent, OdRxObject)

void OdRxEvent::addReactor(OdRxEventReactor* reactor)
{
    m_reactors.add(reactor);
}

void OdRxEvent::removeReactor(OdRxEventReactor* reactor)
{
    m_reactors.remove(reactor);
}

std::vector<OdRxEventReactorPtr> OdRxEvent::reactors() const
{
    return m_reactors.reactors();
}

void OdRxEvent::notify(const std::function<void(OdRxEventReactor*)>& notify) const
{
    m_reactors.notify(notify);
}

OdRxEventPtr odrxEvent()
{
    // Never destroyed: reactors that outlive static destruction must not be released by it.
    static OdRxEvent* const event = new OdRxObjectImpl<OdRxEvent>();
    return OdRxEventPtr(event);
}
