// Walking a list of owned entities in both directions, skipping erased ones when asked.
#include "db/OdDbObjectIterator.h"

#include "db/OdDbEntity.h"

OdDbObjectIterator::OdDbObjectIterator(std::vector<OdDbObjectId> ids, bool atBeginning, bool skipErased)
    : m_ids(std::move(ids))
{
    start(atBeginning, skipErased);
}

void OdDbObjectIterator::start(bool atBeginning, bool skipErased)
{
    if (m_ids.empty())
    {
        // Zero equals size() here, so an empty iterator starts done.
        m_position = 0;
        return;
    }
    // size() - 1 is safe only because the empty case returned above.
    m_position = atBeginning ? 0 : m_ids.size() - 1;
    if (skipErased)
        this->skipErased(atBeginning);
}

bool OdDbObjectIterator::done() const
{
    return m_position >= m_ids.size();
}

void OdDbObjectIterator::step(bool forward, bool skipErased)
{
    // A done iterator stays done: stepping never wraps back into the list from either end.
    if (done())
        return;
    // Stepping back from the first entry ends the walk like stepping past the last one.
    m_position = forward ? m_position + 1 : (m_position == 0 ? m_ids.size() : m_position - 1);
    if (skipErased)
        this->skipErased(forward);
}

bool OdDbObjectIterator::seek(const OdDbObjectId& id)
{
    // The scan ignores erasure and starts at the first entry; with no match the position ends at
    // size(), so done() holds.
    for (m_position = 0; m_position < m_ids.size(); ++m_position)
        if (m_ids[m_position] == id)
            return true;
    return false;
}

OdDbObjectId OdDbObjectIterator::objectId() const
{
    return done() ? OdDbObjectId() : m_ids[m_position];
}

OdDbEntityPtr OdDbObjectIterator::entity(OdDb::OpenMode mode, bool openErased) const
{
    // Null also when the object opens but is not an entity.
    return OdDbEntity::cast(objectId().openObject(mode, openErased));
}

void OdDbObjectIterator::skipErased(bool forward)
{
    // Moves in the walk's direction until a live id or an end; isErased also counts removed
    // objects. Example: ids {A erased, B}, forward from 0: A is skipped, position 1 lands on B.
    while (!done() && m_ids[m_position].isErased())
        m_position = forward ? m_position + 1 : (m_position == 0 ? m_ids.size() : m_position - 1);
}
