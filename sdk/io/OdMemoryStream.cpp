// The growable in-memory stream.
#include "io/OdMemoryStream.h"

#include "base/OdError.h"

#include <algorithm>
#include <cstring>

OdSmartPtr<OdMemoryStream> OdMemoryStream::createNew(OdUInt32 initialSize)
{
    return OdSmartPtr<OdMemoryStream>(new OdRxObjectImpl<OdMemoryStream>(initialSize), kOdRxObjAttach);
}

OdMemoryStream::OdMemoryStream(OdUInt32 initialSize)
{
    reserve(initialSize);
}

// Only ever grows. Just the first m_size bytes are copied, because nothing readable lies past
// them, and the new buffer is otherwise left uninitialised.
void OdMemoryStream::reserve(std::size_t capacity)
{
    if (capacity <= m_capacity)
        return;
    std::unique_ptr<OdUInt8[]> buffer(new OdUInt8[capacity]);
    if (m_size > 0)
        std::memcpy(buffer.get(), m_buffer.get(), m_size);
    m_buffer = std::move(buffer);
    m_capacity = capacity;
}

OdUInt64 OdMemoryStream::seek(OdInt64 offset, OdDb::FilerSeekType from)
{
    // seekTarget limits the target to [0, m_size], and m_size never exceeds m_capacity, so the
    // position always stays inside the buffer.
    m_position = static_cast<std::size_t>(seekTarget(m_position, m_size, offset, from));
    return m_position;
}

OdUInt8 OdMemoryStream::getByte()
{
    if (m_position >= m_size)
        throw OdError(eEndOfFile);
    return m_buffer[m_position++];
}

void OdMemoryStream::getBytes(void* buffer, OdUInt32 count)
{
    if (count > m_size - m_position)
        throw OdError(eEndOfFile);
    if (count > 0)
        copyBytes(buffer, m_buffer.get() + m_position, count);
    m_position += count;
}

void OdMemoryStream::putByte(OdUInt8 value)
{
    // The position can reach m_capacity only at the end of a full buffer; growth doubles, starting
    // from 16 bytes when nothing has been reserved.
    if (m_position == m_capacity)
        reserve(std::max<std::size_t>(16, 2 * m_capacity));
    m_buffer[m_position++] = value;
    // Writing before the end overwrites bytes; only writing past the current size extends it.
    if (m_position > m_size)
        m_size = m_position;
}

void OdMemoryStream::putBytes(const void* buffer, OdUInt32 count)
{
    // Example: with capacity 16, position 10 and count 20, end is 30 and the buffer grows to
    // max(30, 32) = 32.
    const std::size_t end = m_position + count;
    if (end > m_capacity)
        reserve(std::max(end, 2 * m_capacity)); // geometric growth keeps appending amortised O(1)
    if (count > 0)
        copyBytes(m_buffer.get() + m_position, buffer, count);
    m_position = end;
    if (end > m_size)
        m_size = end;
}

OdBinaryData OdMemoryStream::toBinaryData() const
{
    OdBinaryData data;
    // Sizes the array to m_size and copies into it; an empty stream gives an empty array.
    data.resize(static_cast<OdBinaryData::size_type>(m_size));
    if (m_size > 0)
        std::memcpy(data.asArrayPtr(), m_buffer.get(), m_size);
    return data;
}

void OdMemoryStream::clear()
{
    // The buffer and its capacity stay, so later writes reuse the room without reallocating.
    m_size = 0;
    m_position = 0;
}
