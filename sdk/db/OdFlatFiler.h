// The flat binary filer: every value in a fixed little-endian form over a byte stream.
#pragma once

#include "db/OdDbDwgFiler.h"
#include "io/OdStreamBuf.h"

#include <string>

/// A binary filer over an OdStreamBuf. What a writer wrote, a reader over the same bytes reads back
/// exactly, and the same values always give the same bytes. The byte form of each value:
///
/// | value                       | bytes                                                       |
/// |-----------------------------|-------------------------------------------------------------|
/// | bool                        | 1 byte, 0 or 1 (any other byte reads as eInvalidData)        |
/// | Int8/UInt8, Int16, Int32/UInt32, Int64 | 1, 2, 4, 8 bytes, little-endian, two's complement |
/// | double                      | 8 bytes, the IEEE 754 bits little-endian (NaN payloads kept) |
/// | string                      | UInt32 byte count, then the text as UTF-8, extended so that |
/// |                             | every wchar_t value survives (see OdFlatFiler.cpp)          |
/// | bytes (wrBytes)             | the bytes as they are, no count                             |
/// | binary data (wrBinaryData)  | UInt32 byte count, then the bytes                           |
/// | handle                      | 8 bytes, little-endian                                      |
/// | any of the four ids         | the handle of the id (8 bytes; 0 for the null id)          |
/// | points, vectors, scales     | their doubles in x, y(, z) order                            |
///
/// Readers throw OdError(eEndOfFile) when the data runs out and OdError(eInvalidData) for a count
/// larger than the bytes left (checked before anything is allocated) or text that is not in the
/// form above.
///
/// Subclasses may keep ids out of the byte stream (override the eight id calls, or wrId/rdId for
/// all four kinds at once) and pass text through their own string type (override wrString/rdString,
/// then call these).
class OdFlatFiler : public OdDbDwgFiler
{
public:
    OdFlatFiler() = default;
    explicit OdFlatFiler(OdStreamBuf* stream, OdDb::FilerType type = OdDb::kCopyFiler,
                         OdDbDatabase* database = nullptr);

    /// The stream read and written; the filer holds a reference to it.
    void setStreamBuf(OdStreamBuf* stream) { m_stream = stream; }
    OdStreamBuf* streamBuf() const { return m_stream.get(); }

    OdDb::FilerType filerType() const override { return m_filerType; }
    void setFilerType(OdDb::FilerType type) { m_filerType = type; }
    OdDbDatabase* database() const override { return m_database; }
    void setDatabase(OdDbDatabase* database) { m_database = database; }

    bool rdBool() override;
    OdInt8 rdInt8() override;
    OdUInt8 rdUInt8() override;
    OdInt16 rdInt16() override;
    OdInt32 rdInt32() override;
    OdUInt32 rdUInt32() override;
    OdInt64 rdInt64() override;
    double rdDouble() override;
    OdString rdString() override;
    void rdBytes(void* buffer, OdUInt32 count) override;
    OdBinaryData rdBinaryData() override;
    OdDbHandle rdDbHandle() override;
    OdDbObjectId rdSoftOwnershipId() override;
    OdDbObjectId rdHardOwnershipId() override;
    OdDbObjectId rdSoftPointerId() override;
    OdDbObjectId rdHardPointerId() override;

    void wrBool(bool value) override;
    void wrInt8(OdInt8 value) override;
    void wrUInt8(OdUInt8 value) override;
    void wrInt16(OdInt16 value) override;
    void wrInt32(OdInt32 value) override;
    void wrUInt32(OdUInt32 value) override;
    void wrInt64(OdInt64 value) override;
    void wrDouble(double value) override;
    void wrString(const OdString& value) override;
    void wrBytes(const void* buffer, OdUInt32 count) override;
    void wrDbHandle(const OdDbHandle& value) override;
    void wrSoftOwnershipId(const OdDbObjectId& id) override;
    void wrHardOwnershipId(const OdDbObjectId& id) override;
    void wrSoftPointerId(const OdDbObjectId& id) override;
    void wrHardPointerId(const OdDbObjectId& id) override;

protected:
    /// Writes an id of any kind; by default its handle.
    virtual void wrId(const OdDbObjectId& id, OdDb::ReferenceType type);
    /// Reads an id of any kind; by default a handle, resolved by resolveId().
    virtual OdDbObjectId rdId(OdDb::ReferenceType type);
    /// The id of the object with that handle: the null id for the null handle, otherwise the id
    /// the database answers (created on demand, so that ids read before their object resolve too).
    /// Without a database the answer is the null id.
    virtual OdDbObjectId resolveId(const OdDbHandle& handle);

    /// The stream, throwing OdError(eNullObjectPointer) when none is set.
    OdStreamBuf& stream() const;
    /// Reads a count for data that follows it; throws OdError(eInvalidData) when fewer bytes are left.
    OdUInt32 rdCount();

private:
    template <class T> T readLittleEndian();
    template <class T> void writeLittleEndian(T value);

    OdStreamBufPtr m_stream;
    std::string m_textBytes; // reused by wrString and rdString, so that texts cost no allocation
    OdDb::FilerType m_filerType = OdDb::kCopyFiler;
    OdDbDatabase* m_database = nullptr;
};
