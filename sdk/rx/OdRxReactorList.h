// A list of reactors told in registration order, safe against changes while they are told.
#pragma once

#include "rx/OdSmartPtr.h"

#include <algorithm>
#include <vector>

/// Reactors of class R, held by reference, each once, in the order they were added. notify tells
/// them over a copy of the list and asks before each one whether it is still added: a reactor
/// removed while others are told hears nothing more, one added hears the next notification.
template <class R> class OdRxReactorList
{
public:
    void add(R* reactor)
    {
        if (reactor && !contains(reactor))
            m_reactors.emplace_back(reactor);
    }
    void remove(R* reactor)
    {
        auto it = std::find_if(m_reactors.begin(), m_reactors.end(),
                               [reactor](const OdSmartPtr<R>& present) { return present.get() == reactor; });
        if (it != m_reactors.end())
            m_reactors.erase(it);
    }
    bool contains(const R* reactor) const
    {
        return std::any_of(m_reactors.begin(), m_reactors.end(),
                           [reactor](const OdSmartPtr<R>& present) { return present.get() == reactor; });
    }
    const std::vector<OdSmartPtr<R>>& reactors() const { return m_reactors; }

    /// Calls tell(reactor) for each reactor; an exception stops the round and propagates.
    template <class Tell> void notify(Tell tell) const
    {
        const std::vector<OdSmartPtr<R>> snapshot = m_reactors;
        for (const OdSmartPtr<R>& reactor : snapshot)
            if (contains(reactor.get()))
                tell(reactor.get());
    }

private:
    std::vector<OdSmartPtr<R>> m_reactors;
};
