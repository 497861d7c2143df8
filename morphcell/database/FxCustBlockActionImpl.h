// The data common to every action kind.
#pragma once

#include "database/FxCustBlockElementIdConnection.h"
#include "database/FxCustBlockElementImpl.h"

/// Element data plus the fields every action has.
class CFxCustBlockActionImpl : public CFxCustBlockElementImpl
{
public:
    CFxCustBlockActionImpl();
    ~CFxCustBlockActionImpl() override;

    /// Clears the parameter link when the parameter leaves the graph.
    void OnConnectionRemoved(int id) override;

    /// The parameter the action follows; the action takes input from it.
    CFxCustBlockElementIdInConnection m_parameter;
    /// Which point of the parameter drives the action.
    unsigned int m_parameterPointIndex = 0;
};
