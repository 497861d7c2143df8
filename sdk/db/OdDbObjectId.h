// Object ids: stable references to database objects that outlive erasure.
#pragma once

#include "base/OdArray.h"
#include "db/OdDb.h"
#include "db/OdDbHandle.h"
#include "rx/OdSmartPtr.h"

class OdDbDatabase;
class OdDbObject;

/// The database's record of one object: its handle, its database and, while the object exists,
/// the object itself. Owned by the database; ids point at it and stay valid while the database lives.
struct OdDbStub
{
    enum Flags : OdUInt32
    {
        kErased = 0x1,  ///< the object is erased (it may be unerased)
        kRemoved = 0x2, ///< the object no longer exists (created inside an aborted transaction)
    };

    OdDbHandle handle;
    OdDbDatabase* database = nullptr;
    OdDbObject* object = nullptr;
    OdUInt32 flags = 0;
};

/// Reference to a database object. The null id refers to nothing. Ids compare by database and
/// then by handle as an unsigned number.
class OdDbObjectId
{
public:
    static const OdDbObjectId kNull;

    OdDbObjectId() = default;
    OdDbObjectId(OdDbStub* stub) : m_stub(stub) {}

    bool isNull() const { return m_stub == nullptr; }
    /// Non-null and the object exists (possibly erased).
    bool isValid() const { return m_stub && m_stub->object && !(m_stub->flags & OdDbStub::kRemoved); }
    /// The object is erased or no longer exists.
    bool isErased() const { return m_stub && (m_stub->flags & (OdDbStub::kErased | OdDbStub::kRemoved)); }
    OdDbDatabase* database() const { return m_stub ? m_stub->database : nullptr; }
    OdDbHandle getHandle() const { return m_stub ? m_stub->handle : OdDbHandle(); }
    OdDbStub* stub() const { return m_stub; }
    operator OdDbStub*() const { return m_stub; }
    void setNull() { m_stub = nullptr; }

    /// Opens the object. A null, erased (unless openErased) or no longer existing object answers null.
    OdSmartPtr<OdDbObject> openObject(OdDb::OpenMode mode = OdDb::kForRead, bool openErased = false) const;
    /// As openObject, but throws OdError(eNullObjectId) for the null id and OdError(eWasErased) when
    /// the object cannot be opened.
    OdSmartPtr<OdDbObject> safeOpenObject(OdDb::OpenMode mode = OdDb::kForRead, bool openErased = false) const;

    friend bool operator==(const OdDbObjectId& a, const OdDbObjectId& b) { return a.m_stub == b.m_stub; }
    friend bool operator!=(const OdDbObjectId& a, const OdDbObjectId& b) { return a.m_stub != b.m_stub; }
    friend bool operator<(const OdDbObjectId& a, const OdDbObjectId& b)
    {
        if (a.database() != b.database())
            return std::less<const OdDbDatabase*>()(a.database(), b.database());
        if (a.getHandle() != b.getHandle())
            return a.getHandle() < b.getHandle();
        return std::less<const OdDbStub*>()(a.m_stub, b.m_stub);
    }

private:
    OdDbStub* m_stub = nullptr;
};

namespace std
{
template <> struct hash<OdDbObjectId>
{
    std::size_t operator()(const OdDbObjectId& id) const noexcept { return std::hash<const void*>()(id.stub()); }
};
} // namespace std

using OdDbObjectIdArray = OdArray<OdDbObjectId>;
