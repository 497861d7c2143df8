// The read-only stream over external bytes.
#include "io/OdFlatMemStream.h"

#include "base/OdError.h"

#include <cstring>

OdSmartPtr<OdFlatMemStream> OdFlatMemStream::createNew(const void* data, OdUInt64 size)
{
    return OdSmartPtr<OdFlatMemStream>(new OdRxObjectImpl<OdFlatMemStream>(data, size), kOdRxObjAttach);
}

OdSmartPtr<OdFlatMemStream> OdFlatMemStream::createNew(const OdBinaryData& data)
{
    return OdSmartPtr<OdFlatMemStream>(new OdRxObjectImpl<OdFlatMemStream>(data), kOdRxObjAttach);
}

// A null data pointer gives an empty stream whatever size says, so every read then throws
// eEndOfFile.
OdFlatMemStream::OdFlatMemStream(const void* data, OdUInt64 size)
    : m_data(static_cast<const OdUInt8*>(data)), m_size(data ? size : 0)
{
}

// m_shared must stay declared before m_data and m_size: they are initialised from it, and members
// are initialised in declaration order.
OdFlatMemStream::OdFlatMemStream(const OdBinaryData& data)
    : m_shared(data), m_data(m_shared.getPtr()), m_size(m_shared.size())
{
}

OdUInt64 OdFlatMemStream::seek(OdInt64 offset, OdDb::FilerSeekType from)
{
    m_position = seekTarget(m_position, m_size, offset, from);
    return m_position;
}

OdUInt8 OdFlatMemStream::getByte()
{
    if (m_position >= m_size)
        throw OdError(eEndOfFile);
    return m_data[m_position++];
}

void OdFlatMemStream::getBytes(void* buffer, OdUInt32 count)
{
    // seek keeps m_position within [0, m_size], so this subtraction cannot wrap; a failing read
    // leaves the position unchanged.
    if (count > m_size - m_position)
        throw OdError(eEndOfFile);
    if (count > 0)
        copyBytes(buffer, m_data + m_position, count);
    m_position += count;
}

// Each of the three writing members throws, since the stream only views bytes it does not own.
void OdFlatMemStream::putByte(OdUInt8)
{
    throw OdError(eInvalidContext);
}

void OdFlatMemStream::putBytes(const void*, OdUInt32)
{
    throw OdError(eInvalidContext);
}

void OdFlatMemStream::truncate()
{
    throw OdError(eInvalidContext);
}
