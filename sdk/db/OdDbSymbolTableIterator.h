// Walking the records of a symbol table.
#pragma once

#include "db/OdDbSymbolTableRecord.h"

#include <vector>

/// Iterates over the record ids a table had when the iterator was made, in the order they were
/// added; with skipErased, records erased by the time they are reached are skipped.
class OdDbSymbolTableIterator : public OdRxObject
{
public:
    OdDbSymbolTableIterator(std::vector<OdDbObjectId> ids, bool skipErased);

    void start();
    bool done() const;
    void step();
    OdDbObjectId getRecordId() const;
    /// Opens the current record; null at the end or when it cannot be opened.
    OdDbSymbolTableRecordPtr getRecord(OdDb::OpenMode mode = OdDb::kForRead, bool openErased = false) const;

private:
    void skipHidden();

    std::vector<OdDbObjectId> m_ids;
    bool m_skipErased;
    std::size_t m_position = 0;
};
