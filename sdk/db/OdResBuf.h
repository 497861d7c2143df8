// Result buffers: typed values identified by a DXF group code or an application value-type code,
// linked into flat chains (Xrecord data, extended data, per-insertion values).
#pragma once

#include "base/OdArray.h"
#include "db/OdDbObjectId.h"
#include "ge/OdGePoint3d.h"
#include "rx/OdRxObject.h"

#include <variant>

class OdResBuf;
using OdResBufPtr = OdSmartPtr<OdResBuf>;

/// One typed value and the link to the next value of its chain.
///
/// The type code (restype) decides the kind of value held, by the DXF group-code ranges and by the
/// application value-type codes (see kindOf). Each getter reads its own kind; the only reads across
/// kinds are:
///   - getBool from bool, int8, int16 and int32 items (non-zero is true);
///   - getInt32 from int32, int16 and int8 items;
///   - getInt16 from int16 and int32 items (an int32 keeps its low 16 bits, like a C cast);
///   - getHandle from handle items and from object-id items (the id's handle).
/// A setter is accepted where its getter is (except setHandle on an id item: a handle alone names
/// no object) and converts the value to the item's kind.
/// Any other read or write throws OdError(eInvalidInput) and changes nothing: callers check
/// restype() first.
///
/// A chain is a singly linked list: every item holds a reference to its next item, so the head
/// keeps the whole chain alive. Chains must not form cycles.
///
/// The class is registered when the SDK library is loaded.
class OdResBuf : public OdRxObject
{
    OD_RX_DECLARE_MEMBERS(OdResBuf);

public:
    /// Application value-type codes (outside the DXF group-code range).
    enum ValueType
    {
        kRtNone = 5000,     ///< no value
        kRtDouble = 5001,   ///< real
        kRtPoint = 5002,    ///< 2D point, held as a 3D point with z = 0
        kRtInt16 = 5003,    ///< 16-bit integer
        kRtAngle = 5004,    ///< real (an angle)
        kRtString = 5005,   ///< text
        kRtEntName = 5006,  ///< object id
        kRtPickSet = 5007,  ///< selection set (no value kept)
        kRtOrient = 5008,   ///< real (an orientation)
        kRt3dPoint = 5009,  ///< 3D point
        kRtInt32 = 5010,    ///< 32-bit integer
        kRtVoid = 5014,     ///< no value
        kRtListBeg = 5016,  ///< list begin marker
        kRtListEnd = 5017,  ///< list end marker
        kRtDote = 5018,     ///< dotted pair marker
        kRtNil = 5019,      ///< nil
        kRtDxf0 = 5020,     ///< group code 0 in a filter
        kRtT = 5021,        ///< true
        kRtResBuf = 5023,   ///< nested result buffer marker
    };

    /// DXF group codes with a name of their own; every other code of the DXF ranges is usable too.
    enum DxfCode
    {
        kDxfXDataStart = -3,       ///< extended-data sentinel (no value)
        kDxfEntityName = -1,       ///< object id
        kDxfStart = 0,             ///< text
        kDxfText = 1,              ///< text
        kDxfXCoord = 10,           ///< 3D point
        kDxfReal = 40,             ///< real
        kDxfAngle = 50,            ///< real
        kDxfInt16 = 70,            ///< 16-bit integer
        kDxfInt32 = 90,            ///< 32-bit integer
        kDxfSubclass = 100,        ///< text
        kDxfInt64 = 160,           ///< 64-bit integer
        kDxfInt8 = 280,            ///< 8-bit integer
        kDxfBool = 290,            ///< bool
        kDxfBinaryChunk = 310,     ///< binary data
        kDxfHandle = 320,          ///< handle
        kDxfSoftPointerId = 330,   ///< object id
        kDxfHardPointerId = 340,   ///< object id
        kDxfSoftOwnershipId = 350, ///< object id
        kDxfHardOwnershipId = 360, ///< object id
        kDxfXdAsciiString = 1000,  ///< text
        kDxfRegAppName = 1001,     ///< text: the application name of extended data
        kDxfXdBinaryChunk = 1004,  ///< binary data
        kDxfXdHandle = 1005,       ///< handle
        kDxfXdXCoord = 1010,       ///< 3D point
        kDxfXdReal = 1040,         ///< real
        kDxfXdInteger16 = 1070,    ///< 16-bit integer
        kDxfXdInteger32 = 1071,    ///< 32-bit integer
    };

    /// The kinds of value an item can hold.
    enum class Kind
    {
        kNone,
        kBool,
        kInt8,
        kInt16,
        kInt32,
        kInt64,
        kDouble,
        kString,
        kPoint3d,
        kObjectId,
        kHandle,
        kBinaryChunk
    };

    /// The kind of value held under a type code; codes without a value (and unknown codes) answer kNone.
    static Kind kindOf(int restype);

    /// A new item of the given type holding the kind's default value (0, false, empty, null).
    static OdResBufPtr newRb(int restype = kRtNone);
    /// New items holding a value; the value goes through the matching setter, so a value the item's
    /// kind does not accept throws OdError(eInvalidInput).
    static OdResBufPtr newRb(int restype, bool value);
    static OdResBufPtr newRb(int restype, OdInt8 value);
    static OdResBufPtr newRb(int restype, OdInt16 value);
    static OdResBufPtr newRb(int restype, OdInt32 value);
    static OdResBufPtr newRb(int restype, OdInt64 value);
    static OdResBufPtr newRb(int restype, double value);
    static OdResBufPtr newRb(int restype, const OdString& value);
    static OdResBufPtr newRb(int restype, const wchar_t* value);
    /// value is UTF-8 text.
    static OdResBufPtr newRb(int restype, const char* value);
    static OdResBufPtr newRb(int restype, const OdGePoint3d& value);
    static OdResBufPtr newRb(int restype, const OdDbObjectId& value);
    static OdResBufPtr newRb(int restype, const OdDbHandle& value);
    static OdResBufPtr newRb(int restype, const OdBinaryData& value);

    /// A copy of every item from head to the end of its chain (null for a null head).
    static OdResBufPtr copyChain(const OdResBuf* head);

    int restype() const { return m_restype; }
    /// Changes the type code. The value is kept when the kind stays the same, else it becomes the
    /// new kind's default.
    void setRestype(int restype);
    /// The kind of value this item holds (kindOf(restype())).
    Kind kind() const { return m_kind; }

    /// The next item of the chain, or null.
    OdResBufPtr next() const { return m_next; }
    /// Makes next (possibly null) the item after this one, dropping the previous rest of the chain
    /// from this item; answers next so that chains can be built step by step.
    OdResBufPtr setNext(OdResBuf* next);
    /// Puts item (and its own chain) between this item and the previous rest of the chain, which
    /// follows the last item of item's chain; answers item.
    OdResBufPtr insert(OdResBuf* item);
    /// The last item of the chain that starts here (this item when it has no next).
    OdResBufPtr last() const;

    bool getBool() const;
    OdInt8 getInt8() const;
    OdInt16 getInt16() const;
    OdInt32 getInt32() const;
    OdInt64 getInt64() const;
    double getDouble() const;
    const OdString& getString() const;
    const OdGePoint3d& getPoint3d() const;
    /// The id held. The database argument is where the caller resolves ids; an id item already
    /// holds its object, so it is answered as it is.
    OdDbObjectId getObjectId(OdDbDatabase* db = nullptr) const;
    OdDbHandle getHandle() const;
    const OdBinaryData& getBinaryChunk() const;

    void setBool(bool value);
    void setInt8(OdInt8 value);
    void setInt16(OdInt16 value);
    void setInt32(OdInt32 value);
    void setInt64(OdInt64 value);
    void setDouble(double value);
    void setString(const OdString& value);
    void setPoint3d(const OdGePoint3d& value);
    void setObjectId(const OdDbObjectId& value);
    void setHandle(const OdDbHandle& value);
    void setBinaryChunk(const OdBinaryData& value);

    /// A copy of this one item: the copy has no next item (see copyChain for whole chains).
    OdRxObjectPtr clone() const override;
    /// Takes type and value of source (an OdResBuf, else OdError_NotThatKindOfClass); the chain
    /// link of this item is kept.
    void copyFrom(const OdRxObject* source) override;
    /// Orders items by type code, then by value: numbers numerically, texts exactly (code point
    /// order), points, binary data and handles lexicographically, ids by OdDbObjectId order.
    /// Answers kNotOrderable when other is no OdResBuf or a real is NaN. The chain is not compared.
    OdRx::Ordering comparedTo(const OdRxObject* other) const override;
    /// Same type code and equal value (comparedTo answers kEqual).
    bool isEqualTo(const OdRxObject* other) const override;

protected:
    OdResBuf() = default;
    ~OdResBuf() override;

private:
    using Value = std::variant<std::monostate, OdInt64, double, OdString, OdGePoint3d, OdDbObjectId, OdDbHandle,
                               OdBinaryData>;

    static Value defaultValue(Kind kind);
    /// Throws OdError(eInvalidInput) unless this item's kind is one of accepted.
    void requireKind(std::initializer_list<Kind> accepted) const;
    void storeInteger(OdInt64 value);

    int m_restype = kRtNone;
    Kind m_kind = Kind::kNone;
    Value m_value;
    OdResBufPtr m_next;
};
