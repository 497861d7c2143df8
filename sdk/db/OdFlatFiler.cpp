// The flat binary filer: fixed little-endian values over a byte stream.
#include "db/OdFlatFiler.h"

#include "base/OdError.h"
#include "db/OdDbFilerIds.h"

#include <cstring>
#include <string>
#include <type_traits>

namespace
{
// Text is stored as UTF-8, extended so that every 32-bit wchar_t value round-trips: surrogates
// use the ordinary 3-byte form, values above U+10FFFF the historic 4- to 6-byte forms, and values
// from 0x80000000 a 7-byte form (lead byte 0xFE, six continuation bytes carrying 36 bits). Only the
// shortest form of each value is accepted when reading, so bytes and text map one to one.
constexpr int kMaxSequence = 7;

// Examples: 0x20AC takes 3 bytes, 0x110000 takes 4, and 0x80000000 and above take 7.
int sequenceLength(OdUInt32 cp)
{
    if (cp < 0x80)
        return 1;
    if (cp < 0x800)
        return 2;
    if (cp < 0x10000)
        return 3;
    if (cp < 0x200000)
        return 4;
    if (cp < 0x4000000)
        return 5;
    if (cp < 0x80000000u)
        return 6;
    return 7;
}

// Continuation bytes are filled from the last byte back, six bits each, and the bits left over go
// into the lead mark. For 0xE9: length 2, bytes[1] = 0x80|0x29 = 0xA9, cp becomes 3, and bytes[0]
// = 0xC0|3 = 0xC3.
void appendExtendedUtf8(std::string& out, OdUInt32 cp)
{
    static const unsigned char kLeadMarks[kMaxSequence + 1] = {0, 0x00, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC, 0xFE};
    const int length = sequenceLength(cp);
    char bytes[kMaxSequence];
    for (int i = length - 1; i > 0; --i)
    {
        bytes[i] = static_cast<char>(0x80 | (cp & 0x3F));
        cp >>= 6;
    }
    bytes[0] = static_cast<char>(kLeadMarks[length] | cp);
    out.append(bytes, static_cast<std::size_t>(length));
}

void encodeText(const std::wstring& text, std::string& out)
{
    // out is cleared first because wrString passes in the reused scratch buffer.
    out.clear();
    for (wchar_t ch : text)
    {
        const OdUInt32 cp = static_cast<OdUInt32>(ch);
        if (cp < 0x80)
            out.push_back(static_cast<char>(cp));
        else
            appendExtendedUtf8(out, cp);
    }
}

int lengthFromLead(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if (lead < 0xC0)
        return 0; // a continuation byte cannot start a character
    if (lead < 0xE0)
        return 2;
    if (lead < 0xF0)
        return 3;
    if (lead < 0xF8)
        return 4;
    if (lead < 0xFC)
        return 5;
    if (lead < 0xFE)
        return 6;
    // 0xFF starts no sequence and answers 0, like a continuation byte.
    return lead == 0xFE ? 7 : 0;
}

std::wstring decodeText(const unsigned char* bytes, std::size_t size)
{
    static const unsigned char kLeadBits[kMaxSequence + 1] = {0, 0x7F, 0x1F, 0x0F, 0x07, 0x03, 0x01, 0x00};
    std::wstring text;
    // Each character takes at least one byte, so size characters is an upper bound.
    text.reserve(size);
    for (std::size_t i = 0; i < size;)
    {
        const int length = lengthFromLead(bytes[i]);
        // A sequence cut off by the end of the buffer is refused before any byte past size is
        // read.
        if (length == 0 || static_cast<std::size_t>(length) > size - i)
            throw OdError(eInvalidData);
        // cp is 64-bit because a 7-byte sequence carries 36 bits. For length 7 the lead byte
        // contributes no bits.
        OdUInt64 cp = bytes[i] & kLeadBits[length];
        for (int k = 1; k < length; ++k)
        {
            const unsigned char next = bytes[i + static_cast<std::size_t>(k)];
            if ((next & 0xC0) != 0x80)
                throw OdError(eInvalidData);
            cp = (cp << 6) | (next & 0x3F);
        }
        // Only the shortest form is accepted. C0 80 decodes to 0, but sequenceLength(0) is 1, not
        // 2, so it throws. Values wider than 32 bits also throw.
        if (cp > 0xFFFFFFFFu || sequenceLength(static_cast<OdUInt32>(cp)) != length)
            throw OdError(eInvalidData);
        text.push_back(static_cast<wchar_t>(static_cast<OdUInt32>(cp)));
        i += static_cast<std::size_t>(length);
    }
    return text;
}
} // namespace

OdFlatFiler::OdFlatFiler(OdStreamBuf* stream, OdDb::FilerType type, OdDbDatabase* database)
    : m_stream(stream), m_filerType(type), m_database(database)
{
}

OdStreamBuf& OdFlatFiler::stream() const
{
    // The stream is checked on every access, so a filer built with a null stream throws
    // eNullObjectPointer at its first read or write.
    if (!m_stream)
        throw OdError(eNullObjectPointer);
    return *m_stream;
}

// Bytes are combined from the last to the first in the unsigned type, so shifting never touches a
// sign bit. For example, bytes 34 12 give 0x1234.
template <class T> T OdFlatFiler::readLittleEndian()
{
    static_assert(std::is_integral_v<T>);
    unsigned char bytes[sizeof(T)];
    stream().getBytes(bytes, sizeof(T));
    std::make_unsigned_t<T> value = 0;
    for (std::size_t i = sizeof(T); i-- > 0;)
        value = static_cast<std::make_unsigned_t<T>>((value << 8) | bytes[i]);
    return static_cast<T>(value);
}

template <class T> void OdFlatFiler::writeLittleEndian(T value)
{
    static_assert(std::is_integral_v<T>);
    auto bits = static_cast<std::make_unsigned_t<T>>(value);
    unsigned char bytes[sizeof(T)];
    for (std::size_t i = 0; i < sizeof(T); ++i)
    {
        bytes[i] = static_cast<unsigned char>(bits & 0xFF);
        bits = static_cast<std::make_unsigned_t<T>>(bits >> 8);
    }
    stream().putBytes(bytes, sizeof(T));
}

OdUInt32 OdFlatFiler::rdCount()
{
    const OdUInt32 count = rdUInt32();
    // A count larger than stream().bytesLeft() throws eInvalidData before any buffer is sized from
    // it.
    if (count > stream().bytesLeft())
        throw OdError(eInvalidData);
    return count;
}

bool OdFlatFiler::rdBool()
{
    const OdUInt8 value = rdUInt8();
    // Only 0 and 1 are accepted, matching what wrBool writes.
    if (value > 1)
        throw OdError(eInvalidData);
    return value == 1;
}

OdInt8 OdFlatFiler::rdInt8()
{
    return static_cast<OdInt8>(rdUInt8());
}
OdUInt8 OdFlatFiler::rdUInt8()
{
    return stream().getByte();
}
OdInt16 OdFlatFiler::rdInt16()
{
    return readLittleEndian<OdInt16>();
}
OdInt32 OdFlatFiler::rdInt32()
{
    return readLittleEndian<OdInt32>();
}
OdUInt32 OdFlatFiler::rdUInt32()
{
    return readLittleEndian<OdUInt32>();
}
OdInt64 OdFlatFiler::rdInt64()
{
    return readLittleEndian<OdInt64>();
}

double OdFlatFiler::rdDouble()
{
    // The double's IEEE bits travel as a little-endian 64-bit integer and are moved back with
    // memcpy.
    const OdUInt64 bits = readLittleEndian<OdUInt64>();
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

OdString OdFlatFiler::rdString()
{
    const OdUInt32 size = rdCount();
    // m_textBytes is scratch space reused across calls. Its size comes from rdCount, so it never
    // exceeds what the stream holds.
    m_textBytes.resize(size);
    stream().getBytes(m_textBytes.data(), size);
    return OdString(decodeText(reinterpret_cast<const unsigned char*>(m_textBytes.data()), size));
}

void OdFlatFiler::rdBytes(void* buffer, OdUInt32 count)
{
    stream().getBytes(buffer, count);
}

OdBinaryData OdFlatFiler::rdBinaryData()
{
    const OdUInt32 size = rdCount();
    OdBinaryData data;
    data.resize(size);
    // The guard skips getBytes for an empty array.
    if (size > 0)
        stream().getBytes(data.asArrayPtr(), size);
    return data;
}

OdDbHandle OdFlatFiler::rdDbHandle()
{
    return OdDbHandle(readLittleEndian<OdUInt64>());
}

OdDbObjectId OdFlatFiler::rdSoftOwnershipId()
{
    return rdId(OdDb::kSoftOwnershipRef);
}
OdDbObjectId OdFlatFiler::rdHardOwnershipId()
{
    return rdId(OdDb::kHardOwnershipRef);
}
OdDbObjectId OdFlatFiler::rdSoftPointerId()
{
    return rdId(OdDb::kSoftPointerRef);
}
OdDbObjectId OdFlatFiler::rdHardPointerId()
{
    return rdId(OdDb::kHardPointerRef);
}

// The reference kind is not filed: every id is the same 8-byte handle, resolved against
// m_database. Reader and writer therefore have to agree on the order of ids.
OdDbObjectId OdFlatFiler::rdId(OdDb::ReferenceType)
{
    return resolveId(rdDbHandle());
}

OdDbObjectId OdFlatFiler::resolveId(const OdDbHandle& handle)
{
    return OdDbFilerIds::resolve(m_database, handle);
}

void OdFlatFiler::wrBool(bool value)
{
    wrUInt8(value ? 1 : 0);
}
void OdFlatFiler::wrInt8(OdInt8 value)
{
    wrUInt8(static_cast<OdUInt8>(value));
}
void OdFlatFiler::wrUInt8(OdUInt8 value)
{
    stream().putByte(value);
}
void OdFlatFiler::wrInt16(OdInt16 value)
{
    writeLittleEndian(value);
}
void OdFlatFiler::wrInt32(OdInt32 value)
{
    writeLittleEndian(value);
}
void OdFlatFiler::wrUInt32(OdUInt32 value)
{
    writeLittleEndian(value);
}
void OdFlatFiler::wrInt64(OdInt64 value)
{
    writeLittleEndian(value);
}

void OdFlatFiler::wrDouble(double value)
{
    OdUInt64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    writeLittleEndian(bits);
}

void OdFlatFiler::wrString(const OdString& value)
{
    encodeText(value.str(), m_textBytes);
    // The byte count has to fit the UInt32 prefix that rdString reads back through rdCount.
    if (m_textBytes.size() > 0xFFFFFFFFu)
        throw OdError(eInvalidInput);
    wrUInt32(static_cast<OdUInt32>(m_textBytes.size()));
    stream().putBytes(m_textBytes.data(), static_cast<OdUInt32>(m_textBytes.size()));
}

void OdFlatFiler::wrBytes(const void* buffer, OdUInt32 count)
{
    stream().putBytes(buffer, count);
}
void OdFlatFiler::wrDbHandle(const OdDbHandle& value)
{
    writeLittleEndian(value.value());
}

void OdFlatFiler::wrSoftOwnershipId(const OdDbObjectId& id)
{
    wrId(id, OdDb::kSoftOwnershipRef);
}
void OdFlatFiler::wrHardOwnershipId(const OdDbObjectId& id)
{
    wrId(id, OdDb::kHardOwnershipRef);
}
void OdFlatFiler::wrSoftPointerId(const OdDbObjectId& id)
{
    wrId(id, OdDb::kSoftPointerRef);
}
void OdFlatFiler::wrHardPointerId(const OdDbObjectId& id)
{
    wrId(id, OdDb::kHardPointerRef);
}

void OdFlatFiler::wrId(const OdDbObjectId& id, OdDb::ReferenceType)
{
    wrDbHandle(id.getHandle());
}
