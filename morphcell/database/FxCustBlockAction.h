// The base of every action, the element that turns a parameter change into a change of geometry.
// Holds what parameters rely on of all actions: the parameter an action follows and which of its
// points drives it.
#pragma once

#include "database/FxCustBlockElement.h"

class CFxCustBlockActionImpl;

/// Base class of the action kinds. Registered as "CFxCustBlockAction" (not creatable).
class CFxCustBlockAction : public CFxCustBlockElement
{
    OD_RX_DECLARE_MEMBERS(CFxCustBlockAction);

public:
    /// Whether the kind fixes the driving point itself (SetParameterPointIndex then does nothing).
    virtual bool IsParameterPointIndexReadOnly() const;
    /// Whether the action is driven by one particular point of its parameter (true in the base).
    virtual bool HasParameterPointIndex() const;

    /// The element id of the parameter the action follows (0 = none).
    int GetParameter() const;
    /// Follows the parameter parameterId (the old one is disconnected); true.
    bool SetParameter(int parameterId);
    /// Which point of the parameter drives the action (0 by default).
    unsigned int GetParameterPointIndex() const;
    /// Stores index unless the kind fixes it; opens for write only when it changes.
    void SetParameterPointIndex(unsigned int index);

protected:
    /// An action owning impl (a data object of the action's kind).
    explicit CFxCustBlockAction(CFxCustBlockActionImpl* impl);

private:
    CFxCustBlockActionImpl* actionImpl() const;
};

using CFxCustBlockActionPtr = OdSmartPtr<CFxCustBlockAction>;
