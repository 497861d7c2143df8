// The abstract byte stream that filers read from and write to.
#pragma once

#include "base/OdTypes.h"
#include "rx/OdRxObject.h"

#include <cstring>

namespace OdDb
{
/// Origin of a stream seek.
enum FilerSeekType
{
    kSeekFromStart = 0,
    kSeekFromCurrent = 1,
    kSeekFromEnd = 2
};
} // namespace OdDb

/// A positioned sequence of bytes. Reading past the end throws OdError(eEndOfFile) and reads
/// nothing; writing at the end extends the stream, writing before it overwrites.
class OdStreamBuf : public OdRxObject
{
public:
    /// The current position, counted in bytes from the start.
    virtual OdUInt64 tell() = 0;
    /// Moves the position and answers it. A target before the start throws OdError(eInvalidInput),
    /// one past the end throws OdError(eEndOfFile); the position is then unchanged.
    virtual OdUInt64 seek(OdInt64 offset, OdDb::FilerSeekType from) = 0;
    /// The number of bytes in the stream.
    virtual OdUInt64 length() = 0;
    /// Whether the position is at the end.
    virtual bool isEof() = 0;

    virtual OdUInt8 getByte() = 0;
    /// Reads exactly count bytes; throws OdError(eEndOfFile) without reading when fewer are left.
    virtual void getBytes(void* buffer, OdUInt32 count) = 0;
    virtual void putByte(OdUInt8 value) = 0;
    virtual void putBytes(const void* buffer, OdUInt32 count) = 0;

    /// Cuts the stream at the current position.
    virtual void truncate() = 0;
    /// Moves to the start.
    virtual void rewind() { seek(0, OdDb::kSeekFromStart); }
    /// Appends the bytes [start, end) of this stream to destination; this stream's position ends at end.
    virtual void copyDataTo(OdStreamBuf* destination, OdUInt64 start, OdUInt64 end);

    /// The number of bytes between the position and the end.
    OdUInt64 bytesLeft() { return length() - tell(); }

protected:
    /// memcpy with the sizes of single values (1, 2, 4, 8 bytes) copied inline: filers move one
    /// small value per call.
    static void copyBytes(void* to, const void* from, std::size_t count)
    {
        switch (count)
        {
        case 1:
            std::memcpy(to, from, 1);
            break;
        case 2:
            std::memcpy(to, from, 2);
            break;
        case 4:
            std::memcpy(to, from, 4);
            break;
        case 8:
            std::memcpy(to, from, 8);
            break;
        default:
            std::memcpy(to, from, count);
            break;
        }
    }
    /// The position a seek moves to, checked as seek() describes.
    static OdUInt64 seekTarget(OdUInt64 position, OdUInt64 length, OdInt64 offset, OdDb::FilerSeekType from);
};

using OdStreamBufPtr = OdSmartPtr<OdStreamBuf>;
