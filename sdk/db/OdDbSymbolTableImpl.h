// The data of a symbol table: its records by name, in the order they were added, with an index by
// name and by id so that looking a record up does not pass over the others.
#pragma once

#include "db/OdDbObjectImpl.h"

#include <string>
#include <unordered_map>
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
    /// Every entry named name (case ignored), in order, erased ones included.
    std::vector<const Entry*> named(const OdString& name) const;

    const std::vector<Entry>& entries() const { return m_entries; }
    /// Adds an entry at the end.
    void append(Entry entry);
    /// Renames the entry of id (which must be one of the table's).
    void rename(const OdDbObjectId& id, const OdString& name);
    /// Replaces every entry.
    void assign(std::vector<Entry> entries);

private:
    std::vector<Entry> m_entries;
    /// Positions in m_entries by the names' comparison keys, in order; and by id.
    std::unordered_map<std::wstring, std::vector<std::size_t>> m_byName;
    std::unordered_map<OdDbObjectId, std::size_t> m_byId;
};
