// Walking the records of a symbol table.
#include "db/OdDbSymbolTableIterator.h"

OdDbSymbolTableIterator::OdDbSymbolTableIterator(std::vector<OdDbObjectId> ids, bool skipErased)
    : m_ids(std::move(ids)), m_skipErased(skipErased)
{
    // Moves to the first record to show, so done and getRecordId are right without a start call.
    skipHidden();
}

void OdDbSymbolTableIterator::skipHidden()
{
    // Erased state is checked when a position is reached, not when the iterator was made.
    while (m_skipErased && m_position < m_ids.size() && m_ids[m_position].isErased())
        ++m_position;
}

void OdDbSymbolTableIterator::start()
{
    m_position = 0;
    skipHidden();
}

bool OdDbSymbolTableIterator::done() const
{
    return m_position >= m_ids.size();
}

void OdDbSymbolTableIterator::step()
{
    // At the end the position stays put, so done stays true.
    if (done())
        return;
    ++m_position;
    skipHidden();
}

OdDbObjectId OdDbSymbolTableIterator::getRecordId() const
{
    // Past the end it answers the null id, which getRecord then tries to open.
    return done() ? OdDbObjectId() : m_ids[m_position];
}

OdDbSymbolTableRecordPtr OdDbSymbolTableIterator::getRecord(OdDb::OpenMode mode, bool openErased) const
{
    return OdDbSymbolTableRecord::cast(getRecordId().openObject(mode, openErased));
}
