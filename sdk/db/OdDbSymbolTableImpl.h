// The data of a symbol table: its records by name, in the order they were added.
#pragma once

#include "db/OdDbObjectImpl.h"

#include <vector>

class OdDbSymbolTableImpl : public OdDbObjectImpl
{
public:
    struct Entry
    {
        OdString name;
        OdDbObjectId id;
    };

    /// The first entry named name (case ignored): a visible one, or, with erased, an erased one
    /// when there is no visible one. Null when there is none.
    const Entry* find(const OdString& name, bool erased) const;
    Entry* findId(const OdDbObjectId& id);

    std::vector<Entry> m_entries;
};
