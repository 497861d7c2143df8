// Extended data of one object: items of registered applications, kept in the order the
// applications were first given data.
#pragma once

#include "base/OdArray.h"
#include "base/OdResult.h"
#include "base/OdString.h"
#include "db/OdDbObjectId.h"
#include "ge/OdGePoint3d.h"

#include <variant>
#include <vector>

class OdDbDwgFiler;

/// One extended-data item: a group code of the 1000 range and its value.
struct OdDbXDataItem
{
    using Value = std::variant<OdString, double, OdInt16, OdInt32, OdGePoint3d, OdArray<OdUInt8>, OdDbHandle>;

    OdInt16 code = 0;
    Value value;
};

/// The extended data of one object by application. An application's items never include its
/// 1001 name item: the application is named by the id of its registered-application record.
class OdDbXDataStore
{
public:
    /// What an extended-data group code holds.
    enum class Kind
    {
        kInvalid,
        kText,   ///< 1000 text, 1002 control text ("{" or "}"), 1003 layer name
        kBinary, ///< 1004 binary chunk
        kHandle, ///< 1005 database handle
        kPoint,  ///< 1010 to 1013 points and directions
        kReal,   ///< 1040 to 1042 reals, distances, scale factors
        kInt16,  ///< 1070
        kInt32,  ///< 1071
    };
    /// The kind of value a code holds; 1001 (the application name) and codes outside the
    /// extended-data range are kInvalid.
    static Kind kindOf(int code);
    /// Whether the value fits the code's kind.
    static bool fits(const OdDbXDataItem& item);

    struct App
    {
        OdDbObjectId appId;
        std::vector<OdDbXDataItem> items;
    };

    const std::vector<App>& apps() const { return m_apps; }
    bool isEmpty() const { return m_apps.empty(); }
    /// The application's entry, or null when it has no data.
    const App* find(const OdDbObjectId& appId) const;
    /// Replaces the application's items; an empty list removes the application's data.
    void set(const OdDbObjectId& appId, std::vector<OdDbXDataItem> items);
    void clear() { m_apps.clear(); }

    /// Writes the count of applications, then per application its record id (hard pointer), the
    /// item count and each item as an Int16 code and its value.
    void dwgOut(OdDbDwgFiler* filer) const;
    /// Reads what dwgOut wrote. Unknown codes and negative counts answer eInvalidData; the store is
    /// left empty then.
    OdResult dwgIn(OdDbDwgFiler* filer);

private:
    std::vector<App> m_apps;
};
