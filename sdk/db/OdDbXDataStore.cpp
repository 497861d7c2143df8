// Extended data of one object: code kinds, replacement by application and binary filing.
#include "db/OdDbXDataStore.h"

#include "db/OdDbDwgFiler.h"

#include <algorithm>

// Each listed code maps to one kind, and every other code falls to kInvalid, including 1001 and
// unlisted codes inside the 1000 range such as 1006. For example, kindOf(1011) gives kPoint and
// kindOf(1071) gives kInt32.
OdDbXDataStore::Kind OdDbXDataStore::kindOf(int code)
{
    switch (code)
    {
    case 1000:
    case 1002:
    case 1003: return Kind::kText;
    case 1004: return Kind::kBinary;
    case 1005: return Kind::kHandle;
    case 1010:
    case 1011:
    case 1012:
    case 1013: return Kind::kPoint;
    case 1040:
    case 1041:
    case 1042: return Kind::kReal;
    case 1070: return Kind::kInt16;
    case 1071: return Kind::kInt32;
    default: return Kind::kInvalid;
    }
}

// The variant must hold exactly the alternative of the code's kind, with no conversion. Code 1070
// holding an OdInt32 answers false, and a kInvalid code answers false whatever it holds.
bool OdDbXDataStore::fits(const OdDbXDataItem& item)
{
    switch (kindOf(item.code))
    {
    case Kind::kText: return std::holds_alternative<OdString>(item.value);
    case Kind::kBinary: return std::holds_alternative<OdArray<OdUInt8>>(item.value);
    case Kind::kHandle: return std::holds_alternative<OdDbHandle>(item.value);
    case Kind::kPoint: return std::holds_alternative<OdGePoint3d>(item.value);
    case Kind::kReal: return std::holds_alternative<double>(item.value);
    case Kind::kInt16: return std::holds_alternative<OdInt16>(item.value);
    case Kind::kInt32: return std::holds_alternative<OdInt32>(item.value);
    case Kind::kInvalid: break;
    }
    return false;
}

// This is a linear search in first-given order. The pointer it returns points into m_apps, so a
// later set, clear or dwgIn can invalidate it.
const OdDbXDataStore::App* OdDbXDataStore::find(const OdDbObjectId& appId) const
{
    auto it = std::find_if(m_apps.begin(), m_apps.end(), [&](const App& app) { return app.appId == appId; });
    return it == m_apps.end() ? nullptr : &*it;
}

// An application that already has data keeps its place in the order, and a new one goes to the
// end. An empty list erases the entry, and later applications shift up in the same order. An empty
// list for an application that has no data changes nothing.
void OdDbXDataStore::set(const OdDbObjectId& appId, std::vector<OdDbXDataItem> items)
{
    auto it = std::find_if(m_apps.begin(), m_apps.end(), [&](const App& app) { return app.appId == appId; });
    if (items.empty())
    {
        if (it != m_apps.end())
            m_apps.erase(it);
        return;
    }
    if (it != m_apps.end())
        it->items = std::move(items);
    else
        m_apps.push_back(App{appId, std::move(items)});
}

namespace
{
// The code is written first as an Int16, then the value by the code's kind. std::get throws
// std::bad_variant_access when the value is of another alternative, so items should satisfy fits.
// For a kInvalid code only the code goes out.
void writeItem(OdDbDwgFiler* filer, const OdDbXDataItem& item)
{
    filer->wrInt16(item.code);
    switch (OdDbXDataStore::kindOf(item.code))
    {
    case OdDbXDataStore::Kind::kText: filer->wrString(std::get<OdString>(item.value)); break;
    case OdDbXDataStore::Kind::kBinary: filer->wrBinaryData(std::get<OdArray<OdUInt8>>(item.value)); break;
    case OdDbXDataStore::Kind::kHandle: filer->wrDbHandle(std::get<OdDbHandle>(item.value)); break;
    case OdDbXDataStore::Kind::kPoint: filer->wrPoint3d(std::get<OdGePoint3d>(item.value)); break;
    case OdDbXDataStore::Kind::kReal: filer->wrDouble(std::get<double>(item.value)); break;
    case OdDbXDataStore::Kind::kInt16: filer->wrInt16(std::get<OdInt16>(item.value)); break;
    case OdDbXDataStore::Kind::kInt32: filer->wrInt32(std::get<OdInt32>(item.value)); break;
    case OdDbXDataStore::Kind::kInvalid: break;
    }
}

// This mirrors writeItem: it reads the code, then a value of the code's kind. It answers false for
// a kInvalid code, and the stream is then positioned just after that code.
bool readItem(OdDbDwgFiler* filer, OdDbXDataItem& item)
{
    item.code = filer->rdInt16();
    switch (OdDbXDataStore::kindOf(item.code))
    {
    case OdDbXDataStore::Kind::kText: item.value = filer->rdString(); return true;
    case OdDbXDataStore::Kind::kBinary: item.value = filer->rdBinaryData(); return true;
    case OdDbXDataStore::Kind::kHandle: item.value = filer->rdDbHandle(); return true;
    case OdDbXDataStore::Kind::kPoint: item.value = filer->rdPoint3d(); return true;
    case OdDbXDataStore::Kind::kReal: item.value = filer->rdDouble(); return true;
    case OdDbXDataStore::Kind::kInt16: item.value = filer->rdInt16(); return true;
    case OdDbXDataStore::Kind::kInt32: item.value = filer->rdInt32(); return true;
    case OdDbXDataStore::Kind::kInvalid: break;
    }
    return false;
}
} // namespace

void OdDbXDataStore::dwgOut(OdDbDwgFiler* filer) const
{
    // Layout for one application with two items: Int32 1, the application's handle, Int32 2, then
    // for each item an Int16 code and its value.
    filer->wrInt32(static_cast<OdInt32>(m_apps.size()));
    for (const App& app : m_apps)
    {
        filer->wrHardPointerId(app.appId);
        filer->wrInt32(static_cast<OdInt32>(app.items.size()));
        for (const OdDbXDataItem& item : app.items)
            writeItem(filer, item);
    }
}

OdResult OdDbXDataStore::dwgIn(OdDbDwgFiler* filer)
{
    // The store is cleared before anything is read, so a failed read cannot leave earlier data
    // mixed with new data.
    m_apps.clear();
    const OdInt32 numApps = filer->rdInt32();
    if (numApps < 0)
        return eInvalidData;
    // Counts come from outside: the vectors grow only with what was actually read.
    for (OdInt32 i = 0; i < numApps; ++i)
    {
        // Each application is built locally and joins m_apps only after all of its items have been
        // read.
        App app;
        app.appId = filer->rdHardPointerId();
        const OdInt32 numItems = filer->rdInt32();
        if (numItems < 0)
        {
            // This drops the applications already read, so the store is empty on failure.
            m_apps.clear();
            return eInvalidData;
        }
        for (OdInt32 k = 0; k < numItems; ++k)
        {
            OdDbXDataItem item;
            if (!readItem(filer, item))
            {
                m_apps.clear();
                return eInvalidData;
            }
            app.items.push_back(std::move(item));
        }
        m_apps.push_back(std::move(app));
    }
    return eOk;
}
