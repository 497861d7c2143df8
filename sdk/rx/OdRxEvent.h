// The global event object: the reactors that hear about clone, insert and write-block operations.
#pragma once

#include "rx/OdRxEventReactor.h"
#include "rx/OdRxReactorList.h"

#include <functional>
#include <vector>

/// Holds the event reactors of the process (see OdRxEventReactor for the notifications). Reactors
/// are told in the order they were added. A reactor may add or remove reactors while it is told:
/// one added then hears only later notifications, one removed hears nothing more, also not the
/// rest of the notification under way. Used on the application thread only.
class OdRxEvent : public OdRxObject
{
    OD_RX_DECLARE_MEMBERS(OdRxEvent);

public:
    /// Adds a reactor (held by reference; a second add of the same reactor is ignored).
    virtual void addReactor(OdRxEventReactor* reactor);
    /// Removes a reactor; removing one that is not there does nothing.
    virtual void removeReactor(OdRxEventReactor* reactor);
    /// The reactors in the order they were added.
    std::vector<OdRxEventReactorPtr> reactors() const;

    /// Tells every reactor, in order, through notify (for the SDK's operations). Exceptions from a
    /// reactor propagate to the caller; later reactors are not told then.
    void notify(const std::function<void(OdRxEventReactor*)>& notify) const;

private:
    OdRxReactorList<OdRxEventReactor> m_reactors;
};

using OdRxEventPtr = OdSmartPtr<OdRxEvent>;

/// The process's event object; it lives as long as the SDK library.
OdRxEventPtr odrxEvent();
