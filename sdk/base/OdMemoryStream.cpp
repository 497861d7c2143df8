// The growable in-memory stream.
#include "base/OdMemoryStream.h"

#include "base/OdError.h"

#include <cstring>

OdSmartPtr<OdMemoryStream> OdMemoryStream::createNew(OdUInt32 initialSize)
{
    return OdSmartPtr<OdMemoryStream>(new OdRxObjectImpl<OdMemoryStream>(initialSize), kOdRxObjAttach);
}

OdMemoryStream::OdMemoryStream(OdUInt32 initialSize)
{
    // Reserves capacity only; the stream starts empty at position 0.
    m_bytes.reserve(initialSize);
}

OdUInt64 OdMemoryStream::seek(OdInt64 offset, OdDb::FilerSeekType from)
{
    // The new position is whatever seekTarget answers for the current position, the current size
    // and the request.
    m_position = static_cast<std::size_t>(seekTarget(m_position, m_bytes.size(), offset, from));
    return m_position;
}

OdUInt8 OdMemoryStream::getByte()
{
    if (m_position >= m_bytes.size())
        throw OdError(eEndOfFile);
    return m_bytes[m_position++];
}

void OdMemoryStream::getBytes(void* buffer, OdUInt32 count)
{
    // Checked before copying, so a short read throws eEndOfFile and leaves the position unchanged.
    if (count > m_bytes.size() - m_position)
        throw OdError(eEndOfFile);
    if (count > 0)
        std::memcpy(buffer, m_bytes.data() + m_position, count);
    m_position += count;
}

void OdMemoryStream::putByte(OdUInt8 value)
{
    // Writing at the end appends; anywhere before it overwrites the byte in place.
    if (m_position == m_bytes.size())
        m_bytes.push_back(value);
    else
        m_bytes[m_position] = value;
    ++m_position;
}

void OdMemoryStream::putBytes(const void* buffer, OdUInt32 count)
{
    if (count == 0)
        return;
    const std::size_t end = m_position + count;
    // Writes overwrite existing bytes and extend past the end: size 10, position 8 and count 5
    // give size 13 and position 13.
    if (end > m_bytes.size())
        m_bytes.resize(end); // std::vector grows geometrically, so appending stays amortised O(1)
    std::memcpy(m_bytes.data() + m_position, buffer, count);
    m_position = end;
}

OdBinaryData OdMemoryStream::toBinaryData() const
{
    OdBinaryData data;
    // Copies all bytes whatever the current position.
    data.resize(static_cast<OdBinaryData::size_type>(m_bytes.size()));
    if (!m_bytes.empty())
        std::memcpy(data.asArrayPtr(), m_bytes.data(), m_bytes.size());
    return data;
}

void OdMemoryStream::clear()
{
    m_bytes.clear();
    m_position = 0;
}
