// The data of a dictionary: its entries in key order and its merge style.
#pragma once

#include "db/OdDbObjectImpl.h"

#include <vector>

class OdDbDictionaryImpl : public OdDbObjectImpl
{
public:
    struct Entry
    {
        OdString key;
        OdDbObjectId id;
    };

    /// The position of key, or of the first entry after it; key order ignores case.
    std::vector<Entry>::iterator lowerBound(const OdString& key);
    /// The entry under key, or null.
    Entry* find(const OdString& key);
    const Entry* find(const OdString& key) const;
    /// Whether the entry's object is there to be seen (not erased, not removed).
    static bool isVisible(const Entry& entry) { return !entry.id.isErased(); }

    /// Entries sorted by key, case ignored; no two keys equal with case ignored.
    std::vector<Entry> m_entries;
    OdDb::DuplicateRecordCloning m_mergeStyle = OdDb::kDrcIgnore;
};
