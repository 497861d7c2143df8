// Walking a list of owned entities: the entities of a block, the attributes of a block reference.
#pragma once

#include "db/OdDbObjectId.h"
#include "rx/OdRxObject.h"

#include <vector>

class OdDbEntity;

/// Iterates over the ids an owner had when the iterator was made, in order. Erased objects are
/// skipped when the iterator was made, started or stepped with skipErased.
class OdDbObjectIterator : public OdRxObject
{
public:
    OdDbObjectIterator(std::vector<OdDbObjectId> ids, bool atBeginning, bool skipErased);

    /// Goes to the first (atBeginning) or last entry.
    void start(bool atBeginning = true, bool skipErased = true);
    /// Whether the iterator is past either end.
    bool done() const;
    /// Goes to the next (forward) or previous entry.
    void step(bool forward = true, bool skipErased = true);
    /// Goes to the entry holding id; answers false (and is done) when there is none.
    bool seek(const OdDbObjectId& id);
    /// The current id; null when done.
    OdDbObjectId objectId() const;
    /// Opens the current entry as an entity; null when done or when it cannot be opened.
    OdSmartPtr<OdDbEntity> entity(OdDb::OpenMode mode = OdDb::kForRead, bool openErased = false) const;

private:
    void skipErased(bool forward);

    std::vector<OdDbObjectId> m_ids;
    /// Index of the current entry; m_ids.size() when done.
    std::size_t m_position = 0;
};

using OdDbObjectIteratorPtr = OdSmartPtr<OdDbObjectIterator>;
