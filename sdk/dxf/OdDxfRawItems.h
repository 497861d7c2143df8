// DXF items kept as they were read, for what this library does not model: unknown objects,
// entities, table records, header variables, classes and sections.
#pragma once

#include "base/OdString.h"
#include "db/OdDbObjectId.h"

#include <vector>

class OdDbDwgFiler;
class OdDbDxfFiler;

/// One kept item: its group code and its value text; items under id codes keep the id instead, so
/// that they follow the object through saving, copying and cloning.
struct OdDxfRawItem
{
    int code = 0;
    OdString text;
    OdDbObjectId id;

    friend bool operator==(const OdDxfRawItem& a, const OdDxfRawItem& b)
    {
        return a.code == b.code && a.text == b.text && a.id == b.id;
    }
};

/// A sequence of kept items with their DXF and binary filing.
class OdDxfRawItems
{
public:
    /// Whether items of code refer to objects (330-369 ids, 390-399 soft pointers, 480-481 hard
    /// pointers). Handles under 320-329 and 5/105 are not ids.
    static bool isIdCode(int code);

    /// Reads every item left in filer (until it answers -1). With ids, id codes whose value is a
    /// handle are kept as ids; otherwise, and for values that are not handles, as text.
    void dxfIn(OdDbDxfFiler* filer, bool ids = true);
    /// Reads items while their code is below 1000 (what precedes extended data).
    void dxfInUpToXData(OdDbDxfFiler* filer);
    /// Keeps the filer's current item, of code (read as an id when it is one).
    void dxfInItem(OdDbDxfFiler* filer, int code) { readItem(filer, code, true); }
    void dxfOut(OdDbDxfFiler* filer) const;
    /// Codes and texts, ids through the id calls of their reference kind.
    void dwgIn(OdDbDwgFiler* filer);
    void dwgOut(OdDbDwgFiler* filer) const;

    /// The first item of code, or null.
    const OdDxfRawItem* find(int code) const;
    void append(int code, const OdString& text) { m_items.push_back({code, text, OdDbObjectId()}); }
    void appendId(int code, const OdDbObjectId& id) { m_items.push_back({code, OdString(), id}); }

    std::vector<OdDxfRawItem>& items() { return m_items; }
    const std::vector<OdDxfRawItem>& items() const { return m_items; }
    bool empty() const { return m_items.empty(); }
    void clear() { m_items.clear(); }

    friend bool operator==(const OdDxfRawItems& a, const OdDxfRawItems& b) { return a.m_items == b.m_items; }

private:
    void readItem(OdDbDxfFiler* filer, int code, bool ids);

    std::vector<OdDxfRawItem> m_items;
};
