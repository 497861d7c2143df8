// Stream operations that every stream gets from its primitive reads and writes.
#include "io/OdStreamBuf.h"

#include "base/OdError.h"

#include <algorithm>

void OdStreamBuf::copyDataTo(OdStreamBuf* destination, OdUInt64 start, OdUInt64 end)
{
    if (!destination)
        throw OdError(eNullObjectPointer);
    // end equal to length() is allowed; start equal to end copies nothing but still moves the
    // position to start.
    if (end < start || end > length())
        throw OdError(eInvalidInput);
    seek(static_cast<OdInt64>(start), OdDb::kSeekFromStart);
    OdUInt8 chunk[4096];
    // Copies through a 4096-byte stack buffer, so a throwing getBytes or putBytes stops part way,
    // leaving the chunks already copied in destination.
    for (OdUInt64 left = end - start; left > 0;)
    {
        const OdUInt32 count = static_cast<OdUInt32>(std::min<OdUInt64>(left, sizeof chunk));
        getBytes(chunk, count);
        destination->putBytes(chunk, count);
        left -= count;
    }
}

OdUInt64 OdStreamBuf::seekTarget(OdUInt64 position, OdUInt64 length, OdInt64 offset, OdDb::FilerSeekType from)
{
    OdUInt64 origin = 0;
    switch (from)
    {
    case OdDb::kSeekFromStart:
        origin = 0;
        break;
    case OdDb::kSeekFromCurrent:
        origin = position;
        break;
    case OdDb::kSeekFromEnd:
        origin = length;
        break;
    default:
        throw OdError(eInvalidInput);
    }
    // Unsigned arithmetic: check each direction before moving so that nothing wraps around.
    if (offset < 0)
    {
        // Negating offset + 1 and then adding 1 stays in range even for the most negative OdInt64:
        // offset -1 gives back 1, and offset -2^63 gives 2^63.
        const OdUInt64 back = static_cast<OdUInt64>(-(offset + 1)) + 1;
        if (back > origin)
            throw OdError(eInvalidInput);
        return origin - back;
    }
    const OdUInt64 forward = static_cast<OdUInt64>(offset);
    // Landing exactly on the end is allowed: with length 10 and origin 4, offset 6 gives 10 and
    // offset 7 throws eEndOfFile.
    if (forward > length - origin)
        throw OdError(eEndOfFile);
    return origin + forward;
}
