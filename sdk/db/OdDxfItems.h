// The reading loop objects use for their DXF items: take items while they belong to the object's
// subclass, and leave the first other item for the caller.
#pragma once

#include "db/OdDbDxfFiler.h"

namespace OdDxfItems
{
/// Calls take(groupCode) for each next item while it answers true; the first item it does not take
/// is pushed back for the caller (the next subclass, extended data, or what the reader reports).
template <class Take> void readWhile(OdDbDxfFiler* filer, Take take)
{
    for (;;)
    {
        const int code = filer->nextItem();
        if (code == -1)
            return;
        if (!take(code))
        {
            filer->pushBackItem();
            return;
        }
    }
}
} // namespace OdDxfItems
