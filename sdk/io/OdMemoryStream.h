// A growable in-memory byte stream: what filers write snapshots, copies and element data into.
#pragma once

#include "base/OdBinaryData.h"
#include "io/OdStreamBuf.h"

#include <memory>

/// A stream over its own growable buffer. Create one with createNew() (reference counted) or hold
/// an OdStaticRxObject<OdMemoryStream> as a member or local.
class OdMemoryStream : public OdStreamBuf
{
public:
    /// A new, empty stream with room reserved for initialSize bytes.
    static OdSmartPtr<OdMemoryStream> createNew(OdUInt32 initialSize = 2048);

    explicit OdMemoryStream(OdUInt32 initialSize = 2048);

    OdUInt64 tell() override { return m_position; }
    OdUInt64 seek(OdInt64 offset, OdDb::FilerSeekType from) override;
    OdUInt64 length() override { return m_size; }
    bool isEof() override { return m_position >= m_size; }
    OdUInt8 getByte() override;
    void getBytes(void* buffer, OdUInt32 count) override;
    void putByte(OdUInt8 value) override;
    void putBytes(const void* buffer, OdUInt32 count) override;
    void truncate() override { m_size = m_position; }

    /// The stream's bytes (valid until the next write).
    const OdUInt8* data() const { return m_buffer.get(); }
    std::size_t size() const { return m_size; }
    /// A copy of the stream's bytes.
    OdBinaryData toBinaryData() const;
    /// Empties the stream and moves to the start, keeping the reserved room.
    void clear();
    void reserve(std::size_t capacity);

private:
    // A plain buffer rather than a std::vector: appending a few bytes per value must not pay for
    // zero-filling or out-of-line growth checks.
    std::unique_ptr<OdUInt8[]> m_buffer;
    std::size_t m_capacity = 0;
    std::size_t m_size = 0;
    std::size_t m_position = 0;
};

using OdMemoryStreamPtr = OdSmartPtr<OdMemoryStream>;
