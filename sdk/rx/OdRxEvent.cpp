// The global event object: reactors in registration order, safe against changes while telling.
#include "rx/OdRxEvent.h"

#include "rx/OdRxClass.h"

#include <algorithm>

OD_RX_NO_CONS_DEFINE_MEMBERS(OdRxEvent, OdRxObject)

void OdRxEvent::addReactor(OdRxEventReactor* reactor)
{
    if (reactor && !isAdded(reactor))
        m_reactors.emplace_back(reactor);
}

void OdRxEvent::removeReactor(OdRxEventReactor* reactor)
{
    auto it = std::find_if(m_reactors.begin(), m_reactors.end(),
                           [reactor](const OdRxEventReactorPtr& present) { return present.get() == reactor; });
    if (it != m_reactors.end())
        m_reactors.erase(it);
}

std::vector<OdRxEventReactorPtr> OdRxEvent::reactors() const
{
    return m_reactors;
}

bool OdRxEvent::isAdded(const OdRxEventReactor* reactor) const
{
    return std::any_of(m_reactors.begin(), m_reactors.end(),
                       [reactor](const OdRxEventReactorPtr& present) { return present.get() == reactor; });
}

void OdRxEvent::notify(const std::function<void(OdRxEventReactor*)>& notify) const
{
    // A copy holds the reactors while they are told; each is asked again whether it is still added,
    // because an earlier one may have removed it.
    const std::vector<OdRxEventReactorPtr> snapshot = m_reactors;
    for (const OdRxEventReactorPtr& reactor : snapshot)
        if (isAdded(reactor.get()))
            notify(reactor.get());
}

OdRxEventPtr odrxEvent()
{
    // Never destroyed: reactors that outlive static destruction must not be released by it.
    static OdRxEvent* const event = new OdRxObjectImpl<OdRxEvent>();
    return OdRxEventPtr(event);
}
