// Result buffers: kinds of value by type code, the reads and writes across kinds, chains, copying
// and comparison.
#include "db/OdResBuf.h"

#include "rx/OdRxClass.h"

#include <algorithm>
#include <cmath>

// Registers the class with the runtime type system, so that dynamic_cast and class lookups work on
// result buffers.
OD_RX_CONS_DEFINE_MEMBERS(OdResBuf, OdRxObject)

namespace
{
using Kind = OdResBuf::Kind;

// Both bounds are inclusive: {10, 19, kPoint3d} covers codes 10 and 19 as well as all codes
// between them.
struct CodeRange
{
    int first;
    int last;
    Kind kind;
};

// DXF group-code ranges (a point item holds the whole point under its X code) and the application
// value-type codes. Codes in no range hold no value.
constexpr CodeRange kRanges[] = {
    {-4, -4, Kind::kString},     {-2, -1, Kind::kObjectId},    {0, 4, Kind::kString},
    {5, 5, Kind::kHandle},       {6, 9, Kind::kString},        {10, 19, Kind::kPoint3d},
    {20, 59, Kind::kDouble},     {60, 79, Kind::kInt16},       {90, 99, Kind::kInt32},
    {100, 104, Kind::kString},   {105, 105, Kind::kHandle},    {110, 119, Kind::kPoint3d},
    {120, 149, Kind::kDouble},   {160, 169, Kind::kInt64},     {170, 179, Kind::kInt16},
    {210, 219, Kind::kPoint3d},  {220, 239, Kind::kDouble},    {270, 279, Kind::kInt16},
    {280, 289, Kind::kInt8},     {290, 299, Kind::kBool},      {300, 309, Kind::kString},
    {310, 319, Kind::kBinaryChunk}, {320, 329, Kind::kHandle}, {330, 369, Kind::kObjectId},
    {370, 389, Kind::kInt16},    {390, 399, Kind::kObjectId},  {400, 409, Kind::kInt16},
    {410, 419, Kind::kString},   {420, 429, Kind::kInt32},     {430, 439, Kind::kString},
    {440, 459, Kind::kInt32},    {460, 469, Kind::kDouble},    {470, 479, Kind::kString},
    {480, 481, Kind::kObjectId}, {999, 1003, Kind::kString},   {1004, 1004, Kind::kBinaryChunk},
    {1005, 1005, Kind::kHandle}, {1006, 1009, Kind::kString},  {1010, 1019, Kind::kPoint3d},
    {1020, 1059, Kind::kDouble}, {1060, 1070, Kind::kInt16},   {1071, 1071, Kind::kInt32},
    {5001, 5001, Kind::kDouble}, {5002, 5002, Kind::kPoint3d}, {5003, 5003, Kind::kInt16},
    {5004, 5004, Kind::kDouble}, {5005, 5005, Kind::kString},  {5006, 5006, Kind::kObjectId},
    {5008, 5008, Kind::kDouble}, {5009, 5009, Kind::kPoint3d}, {5010, 5010, Kind::kInt32},
};

// Bool and every integer kind share the OdInt64 alternative of Value, since defaultValue gives
// them OdInt64(0). So comparedTo can compare any two of them with a single std::get<OdInt64>.
bool isInteger(Kind kind)
{
    return kind == Kind::kBool || kind == Kind::kInt8 || kind == Kind::kInt16 || kind == Kind::kInt32 ||
           kind == Kind::kInt64;
}

// Uses only operator<, so T needs nothing else. Two values count as kEqual when neither is less
// than the other.
template <class T> OdRx::Ordering order(const T& a, const T& b)
{
    if (a < b)
        return OdRx::kLessThan;
    if (b < a)
        return OdRx::kGreaterThan;
    return OdRx::kEqual;
}

// NaN must be caught before order(): any comparison with NaN is false, so order() would answer
// kEqual and make NaN equal to every value.
OdRx::Ordering orderReals(double a, double b)
{
    if (std::isnan(a) || std::isnan(b))
        return OdRx::kNotOrderable;
    return order(a, b);
}

// The first coordinate that is not kEqual decides, and kNotOrderable from a NaN counts too.
// Example: (1, 5, 0) against (1, 2, 9): x ties, 5 > 2 gives kGreaterThan, and z is never looked
// at.
OdRx::Ordering orderPoints(const OdGePoint3d& a, const OdGePoint3d& b)
{
    for (unsigned int i = 0; i < 3; ++i)
        if (OdRx::Ordering o = orderReals(a[i], b[i]); o != OdRx::kEqual)
            return o;
    return OdRx::kEqual;
}

OdRx::Ordering orderBytes(const OdBinaryData& a, const OdBinaryData& b)
{
    return order(a.asVector(), b.asVector());
}
} // namespace

// A linear scan over kRanges; the first range holding restype wins. Codes in no range give kNone.
// For example, 5004 gives kDouble, 5002 gives kPoint3d, and -3, 5000 and 5007 give kNone.
OdResBuf::Kind OdResBuf::kindOf(int restype)
{
    for (const CodeRange& range : kRanges)
        if (restype >= range.first && restype <= range.last)
            return range.kind;
    return Kind::kNone;
}

// Bool false is therefore stored as OdInt64 0. The return after the switch is reached only for a
// Kind value outside the enumerators.
OdResBuf::Value OdResBuf::defaultValue(Kind kind)
{
    switch (kind)
    {
    case Kind::kNone: return std::monostate();
    case Kind::kBool:
    case Kind::kInt8:
    case Kind::kInt16:
    case Kind::kInt32:
    case Kind::kInt64: return OdInt64(0);
    case Kind::kDouble: return 0.0;
    case Kind::kString: return OdString();
    case Kind::kPoint3d: return OdGePoint3d();
    case Kind::kObjectId: return OdDbObjectId();
    case Kind::kHandle: return OdDbHandle();
    case Kind::kBinaryChunk: return OdBinaryData();
    }
    return std::monostate();
}

OdResBuf::~OdResBuf()
{
    // Releasing the rest of a long chain one item at a time keeps the stack flat.
    OdResBufPtr rest = std::move(m_next);
    // The loop only detaches items that this chain alone holds. At an item shared with another
    // owner it stops, and that item with its rest stays alive for the other holder.
    while (rest && rest->numRefs() == 1)
    {
        // The link is moved out first, so the item dropped by the next assignment has a null
        // m_next and its own destructor does not recurse down the chain.
        OdResBufPtr after = std::move(rest->m_next);
        rest = std::move(after);
    }
}

// A fresh item starts as kNone holding monostate; setRestype then gives it the kind of restype and
// that kind's default value.
OdResBufPtr OdResBuf::newRb(int restype)
{
    OdResBufPtr rb = OdRxObjectImpl<OdResBuf>::createObject();
    rb->setRestype(restype);
    return rb;
}

// Each overload first creates the item, then calls the setter. If the kind rejects the value, the
// throw releases the new item through its smart pointer.
#define OD_RESBUF_NEW_WITH(ValueParam, setter)                                                                         \
    OdResBufPtr OdResBuf::newRb(int restype, ValueParam value)                                                         \
    {                                                                                                                  \
        OdResBufPtr rb = newRb(restype);                                                                               \
        rb->setter(value);                                                                                             \
        return rb;                                                                                                     \
    }
OD_RESBUF_NEW_WITH(bool, setBool)
OD_RESBUF_NEW_WITH(OdInt8, setInt8)
OD_RESBUF_NEW_WITH(OdInt16, setInt16)
OD_RESBUF_NEW_WITH(OdInt32, setInt32)
OD_RESBUF_NEW_WITH(OdInt64, setInt64)
OD_RESBUF_NEW_WITH(double, setDouble)
OD_RESBUF_NEW_WITH(const OdString&, setString)
OD_RESBUF_NEW_WITH(const OdGePoint3d&, setPoint3d)
OD_RESBUF_NEW_WITH(const OdDbObjectId&, setObjectId)
OD_RESBUF_NEW_WITH(const OdDbHandle&, setHandle)
OD_RESBUF_NEW_WITH(const OdBinaryData&, setBinaryChunk)
#undef OD_RESBUF_NEW_WITH

OdResBufPtr OdResBuf::newRb(int restype, const wchar_t* value)
{
    // Without these two overloads a string literal would pick the bool overload, because pointer
    // to bool is a standard conversion and beats the user-defined conversion to OdString.
    return newRb(restype, OdString(value));
}

OdResBufPtr OdResBuf::newRb(int restype, const char* value)
{
    return newRb(restype, OdString(value));
}

// copyHead owns the first copy, and every later copy is owned by its predecessor's m_next. The raw
// copyTail makes each append O(1). A null head skips the loop and answers null.
OdResBufPtr OdResBuf::copyChain(const OdResBuf* head)
{
    OdResBufPtr copyHead;
    OdResBuf* copyTail = nullptr;
    for (const OdResBuf* item = head; item; item = item->m_next.get())
    {
        OdResBufPtr copy = newRb(item->m_restype);
        // copyFrom leaves m_next alone, so each copy stays unlinked until it is attached here.
        copy->copyFrom(item);
        if (copyTail)
            copyTail->m_next = copy;
        else
            copyHead = copy;
        copyTail = copy.get();
    }
    return copyHead;
}

void OdResBuf::setRestype(int restype)
{
    const Kind kind = kindOf(restype);
    // The kind decides, not the code. Going from 70 to 75 (both kInt16) keeps the value, but going
    // from 70 to 90 (kInt16 to kInt32) resets it to 0, even though both kinds hold an OdInt64.
    if (kind != m_kind)
        m_value = defaultValue(kind);
    m_restype = restype;
    m_kind = kind;
}

OdResBufPtr OdResBuf::setNext(OdResBuf* next)
{
    // Replacing m_next drops this item's reference to the old rest, which is destroyed if nothing
    // else holds it.
    m_next = next;
    return m_next;
}

OdResBufPtr OdResBuf::insert(OdResBuf* item)
{
    if (!item)
        return OdResBufPtr();
    // Example: with A→B, inserting X→Y into A gives A→X→Y→B. A null item leaves the chain as it is
    // and answers null.
    OdResBufPtr rest = std::move(m_next);
    m_next = item;
    item->last()->m_next = std::move(rest);
    return m_next;
}

// Walks every link, so the cost grows with the length of the chain.
OdResBufPtr OdResBuf::last() const
{
    const OdResBuf* item = this;
    while (item->m_next)
        item = item->m_next.get();
    return OdResBufPtr(item);
}

void OdResBuf::requireKind(std::initializer_list<Kind> accepted) const
{
    // The check comes before any change, so a rejected setter leaves the item's value as it was.
    if (std::find(accepted.begin(), accepted.end(), m_kind) == accepted.end())
        throw OdError(eInvalidInput);
}

bool OdResBuf::getBool() const
{
    requireKind({Kind::kBool, Kind::kInt8, Kind::kInt16, Kind::kInt32});
    return std::get<OdInt64>(m_value) != 0;
}

OdInt8 OdResBuf::getInt8() const
{
    requireKind({Kind::kInt8});
    return static_cast<OdInt8>(std::get<OdInt64>(m_value));
}

OdInt16 OdResBuf::getInt16() const
{
    requireKind({Kind::kInt16, Kind::kInt32});
    // An int32 item holding 70000 answers 70000 − 65536 = 4464 here.
    return static_cast<OdInt16>(std::get<OdInt64>(m_value));
}

OdInt32 OdResBuf::getInt32() const
{
    requireKind({Kind::kInt32, Kind::kInt16, Kind::kInt8});
    return static_cast<OdInt32>(std::get<OdInt64>(m_value));
}

OdInt64 OdResBuf::getInt64() const
{
    requireKind({Kind::kInt64});
    return std::get<OdInt64>(m_value);
}

double OdResBuf::getDouble() const
{
    requireKind({Kind::kDouble});
    return std::get<double>(m_value);
}

const OdString& OdResBuf::getString() const
{
    requireKind({Kind::kString});
    return std::get<OdString>(m_value);
}

const OdGePoint3d& OdResBuf::getPoint3d() const
{
    requireKind({Kind::kPoint3d});
    return std::get<OdGePoint3d>(m_value);
}

OdDbObjectId OdResBuf::getObjectId(OdDbDatabase*) const
{
    requireKind({Kind::kObjectId});
    return std::get<OdDbObjectId>(m_value);
}

OdDbHandle OdResBuf::getHandle() const
{
    requireKind({Kind::kHandle, Kind::kObjectId});
    // For an id item, the handle is taken from the stored OdDbObjectId.
    if (m_kind == Kind::kObjectId)
        return std::get<OdDbObjectId>(m_value).getHandle();
    return std::get<OdDbHandle>(m_value);
}

const OdBinaryData& OdResBuf::getBinaryChunk() const
{
    requireKind({Kind::kBinaryChunk});
    return std::get<OdBinaryData>(m_value);
}

// The value is narrowed to the item's width before it is stored, so the stored OdInt64 always fits
// the kind. For example, setInt32(300) on a kInt8 item stores 44, and 5 on a kBool item stores 1.
// kInt64 keeps the value as it is.
void OdResBuf::storeInteger(OdInt64 value)
{
    switch (m_kind)
    {
    case Kind::kBool: value = value != 0; break;
    case Kind::kInt8: value = static_cast<OdInt8>(value); break;
    case Kind::kInt16: value = static_cast<OdInt16>(value); break;
    case Kind::kInt32: value = static_cast<OdInt32>(value); break;
    default: break;
    }
    m_value = value;
}

void OdResBuf::setBool(bool value)
{
    requireKind({Kind::kBool, Kind::kInt8, Kind::kInt16, Kind::kInt32});
    storeInteger(value ? 1 : 0);
}

void OdResBuf::setInt8(OdInt8 value)
{
    requireKind({Kind::kInt8});
    storeInteger(value);
}

void OdResBuf::setInt16(OdInt16 value)
{
    requireKind({Kind::kInt16, Kind::kInt32});
    storeInteger(value);
}

void OdResBuf::setInt32(OdInt32 value)
{
    requireKind({Kind::kInt32, Kind::kInt16, Kind::kInt8});
    storeInteger(value);
}

void OdResBuf::setInt64(OdInt64 value)
{
    requireKind({Kind::kInt64});
    storeInteger(value);
}

void OdResBuf::setDouble(double value)
{
    requireKind({Kind::kDouble});
    m_value = value;
}

void OdResBuf::setString(const OdString& value)
{
    requireKind({Kind::kString});
    m_value = value;
}

void OdResBuf::setPoint3d(const OdGePoint3d& value)
{
    requireKind({Kind::kPoint3d});
    m_value = value;
}

void OdResBuf::setObjectId(const OdDbObjectId& value)
{
    requireKind({Kind::kObjectId});
    m_value = value;
}

void OdResBuf::setHandle(const OdDbHandle& value)
{
    requireKind({Kind::kHandle});
    m_value = value;
}

void OdResBuf::setBinaryChunk(const OdBinaryData& value)
{
    requireKind({Kind::kBinaryChunk});
    m_value = value;
}

// The copy's m_next stays null because copyFrom never touches the link.
OdRxObjectPtr OdResBuf::clone() const
{
    OdResBufPtr copy = newRb(m_restype);
    copy->copyFrom(this);
    return copy;
}

void OdResBuf::copyFrom(const OdRxObject* source)
{
    const auto* other = dynamic_cast<const OdResBuf*>(source);
    if (!other)
        throw OdError_NotThatKindOfClass();
    // Kind is copied directly rather than derived again through setRestype; it still matches
    // m_restype because the source's pair was consistent.
    m_restype = other->m_restype;
    m_kind = other->m_kind;
    m_value = other->m_value;
}

OdRx::Ordering OdResBuf::comparedTo(const OdRxObject* other) const
{
    const auto* rb = dynamic_cast<const OdResBuf*>(other);
    if (!rb)
        return OdRx::kNotOrderable;
    // Codes are compared first, so code 70 sorts before code 90 whatever the values. Equal codes
    // imply equal kinds, which makes the std::get calls below match.
    if (m_restype != rb->m_restype)
        return order(m_restype, rb->m_restype);
    const Value& a = m_value;
    const Value& b = rb->m_value;
    if (isInteger(m_kind))
        return order(std::get<OdInt64>(a), std::get<OdInt64>(b));
    switch (m_kind)
    {
    case Kind::kDouble: return orderReals(std::get<double>(a), std::get<double>(b));
    case Kind::kString: return order(std::get<OdString>(a).str(), std::get<OdString>(b).str());
    case Kind::kPoint3d: return orderPoints(std::get<OdGePoint3d>(a), std::get<OdGePoint3d>(b));
    case Kind::kObjectId: return order(std::get<OdDbObjectId>(a), std::get<OdDbObjectId>(b));
    case Kind::kHandle: return order(std::get<OdDbHandle>(a), std::get<OdDbHandle>(b));
    case Kind::kBinaryChunk: return orderBytes(std::get<OdBinaryData>(a), std::get<OdBinaryData>(b));
    // kNone items hold no value, so two of them with the same code compare kEqual.
    default: return OdRx::kEqual;
    }
}

bool OdResBuf::isEqualTo(const OdRxObject* other) const
{
    // kNotOrderable counts as unequal, so an item holding NaN is not equal even to itself.
    return comparedTo(other) == OdRx::kEqual;
}
