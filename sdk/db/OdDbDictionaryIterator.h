// Walking the entries of a dictionary.
#pragma once

#include "db/OdDbObject.h"

#include <vector>

/// Iterates over the entries a dictionary had when the iterator was made, in the dictionary's
/// order, skipping entries whose object is erased by the time they are reached.
class OdDbDictionaryIterator : public OdRxObject
{
public:
    struct Entry
    {
        OdString key;
        OdDbObjectId id;
    };

    explicit OdDbDictionaryIterator(std::vector<Entry> entries);

    bool done() const;
    /// Moves to the next visible entry; answers false at the end.
    bool next();
    OdString name() const;
    OdDbObjectId objectId() const;
    /// Opens the current entry's object; null at the end or when it cannot be opened.
    OdDbObjectPtr getObject(OdDb::OpenMode mode = OdDb::kForRead) const;

private:
    void skipHidden();

    std::vector<Entry> m_entries;
    std::size_t m_position = 0;
};
