// Walking the entries of a dictionary.
#include "db/OdDbDictionaryIterator.h"

OdDbDictionaryIterator::OdDbDictionaryIterator(std::vector<Entry> entries) : m_entries(std::move(entries))
{
    // Skips leading erased entries, so a new iterator already stands on a visible entry or is
    // done.
    skipHidden();
}

void OdDbDictionaryIterator::skipHidden()
{
    while (m_position < m_entries.size() && m_entries[m_position].id.isErased())
        ++m_position;
}

bool OdDbDictionaryIterator::done() const
{
    return m_position >= m_entries.size();
}

bool OdDbDictionaryIterator::next()
{
    // At the end, next neither moves nor fails; it just answers false again.
    if (done())
        return false;
    ++m_position;
    skipHidden();
    return !done();
}

OdString OdDbDictionaryIterator::name() const
{
    // Past the end these answer an empty key and the null id instead of reading out of range.
    return done() ? OdString() : m_entries[m_position].key;
}

OdDbObjectId OdDbDictionaryIterator::objectId() const
{
    return done() ? OdDbObjectId() : m_entries[m_position].id;
}

OdDbObjectPtr OdDbDictionaryIterator::getObject(OdDb::OpenMode mode) const
{
    return objectId().openObject(mode);
}
