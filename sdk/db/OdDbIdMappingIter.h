// Walking the pairs of an id mapping.
#pragma once

#include "db/OdDbIdPair.h"
#include "rx/OdRxObject.h"

#include <vector>

/// An iterator over the pairs an id mapping held when the iterator was made, in the order their
/// keys were first assigned. Pairs assigned or deleted later do not change what it walks.
class OdDbIdMappingIter : public OdRxObject
{
    OD_RX_DECLARE_MEMBERS(OdDbIdMappingIter);

public:
    OdDbIdMappingIter() = default;
    explicit OdDbIdMappingIter(std::vector<OdDbIdPair> pairs) : m_pairs(std::move(pairs)) {}

    /// Back to the first pair.
    virtual void start() { m_position = 0; }
    /// Whether every pair has been passed.
    virtual bool done() const { return m_position >= m_pairs.size(); }
    virtual void next()
    {
        if (!done())
            ++m_position;
    }
    /// The current pair; false when the iterator is done.
    virtual bool getMap(OdDbIdPair& pair) const
    {
        if (done())
            return false;
        pair = m_pairs[m_position];
        return true;
    }

private:
    std::vector<OdDbIdPair> m_pairs;
    std::size_t m_position = 0;
};

using OdDbIdMappingIterPtr = OdSmartPtr<OdDbIdMappingIter>;
