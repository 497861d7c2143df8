// A read-only stream over bytes that live elsewhere (element data, a file loaded into memory).
#pragma once

#include "base/OdBinaryData.h"
#include "io/OdStreamBuf.h"

/// Reads bytes held by someone else. Writing throws OdError(eInvalidContext).
class OdFlatMemStream : public OdStreamBuf
{
public:
    /// A stream over size bytes at data; the caller keeps them alive and unchanged while it is used.
    static OdSmartPtr<OdFlatMemStream> createNew(const void* data, OdUInt64 size);
    /// A stream over the bytes of data; the stream shares (and so keeps) the array's buffer.
    static OdSmartPtr<OdFlatMemStream> createNew(const OdBinaryData& data);

    OdFlatMemStream(const void* data, OdUInt64 size);
    explicit OdFlatMemStream(const OdBinaryData& data);

    OdUInt64 tell() override { return m_position; }
    OdUInt64 seek(OdInt64 offset, OdDb::FilerSeekType from) override;
    OdUInt64 length() override { return m_size; }
    bool isEof() override { return m_position >= m_size; }
    OdUInt8 getByte() override;
    void getBytes(void* buffer, OdUInt32 count) override;
    void putByte(OdUInt8 value) override;
    void putBytes(const void* buffer, OdUInt32 count) override;
    void truncate() override;

    /// The bytes viewed.
    const OdUInt8* data() const { return m_data; }

private:
    OdBinaryData m_shared;
    const OdUInt8* m_data;
    OdUInt64 m_size;
    OdUInt64 m_position = 0;
};

using OdFlatMemStreamPtr = OdSmartPtr<OdFlatMemStream>;
