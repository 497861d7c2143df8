// Composite values of the binary filing interface, written as their components.
#include "db/OdDbDwgFiler.h"

#include "ge/OdGePoint2d.h"
#include "ge/OdGePoint3d.h"
#include "ge/OdGeScale3d.h"
#include "ge/OdGeVector2d.h"
#include "ge/OdGeVector3d.h"

#include <algorithm>

OdGePoint2d OdDbDwgFiler::rdPoint2d()
{
    // Each component goes into its own local first, so the read order is fixed at x, then y (then
    // z); calls inside one constructor argument list would have no set order.
    const double x = rdDouble();
    const double y = rdDouble();
    return OdGePoint2d(x, y);
}

OdGePoint3d OdDbDwgFiler::rdPoint3d()
{
    const double x = rdDouble();
    const double y = rdDouble();
    const double z = rdDouble();
    return OdGePoint3d(x, y, z);
}

OdGeVector2d OdDbDwgFiler::rdVector2d()
{
    const double x = rdDouble();
    const double y = rdDouble();
    return OdGeVector2d(x, y);
}

OdGeVector3d OdDbDwgFiler::rdVector3d()
{
    const double x = rdDouble();
    const double y = rdDouble();
    const double z = rdDouble();
    return OdGeVector3d(x, y, z);
}

OdGeScale3d OdDbDwgFiler::rdScale3d()
{
    const double x = rdDouble();
    const double y = rdDouble();
    const double z = rdDouble();
    return OdGeScale3d(x, y, z);
}

void OdDbDwgFiler::wrPoint2d(const OdGePoint2d& value)
{
    wrDouble(value.x);
    wrDouble(value.y);
}

void OdDbDwgFiler::wrPoint3d(const OdGePoint3d& value)
{
    // Components are written in the same order the rd calls read them back.
    wrDouble(value.x);
    wrDouble(value.y);
    wrDouble(value.z);
}

void OdDbDwgFiler::wrVector2d(const OdGeVector2d& value)
{
    wrDouble(value.x);
    wrDouble(value.y);
}

void OdDbDwgFiler::wrVector3d(const OdGeVector3d& value)
{
    wrDouble(value.x);
    wrDouble(value.y);
    wrDouble(value.z);
}

void OdDbDwgFiler::wrScale3d(const OdGeScale3d& value)
{
    wrDouble(value.sx);
    wrDouble(value.sy);
    wrDouble(value.sz);
}

OdBinaryData OdDbDwgFiler::rdBinaryData()
{
    // The length comes first, as wrBinaryData writes it; a length of 0 skips the loop and answers
    // empty data.
    const OdUInt32 size = rdUInt32();
    // A filer that cannot tell how much data is left reads in slices, so that a corrupt length
    // runs into the end of the data instead of allocating it up front.
    constexpr OdUInt32 kSlice = 64 * 1024;
    OdBinaryData data;
    for (OdUInt32 done = 0; done < size;)
    {
        // For example, a size of 150000 is read as slices of 65536, 65536 and 18928 bytes, the
        // buffer growing just before each slice.
        const OdUInt32 count = std::min(kSlice, size - done);
        data.resize(done + count);
        rdBytes(data.asArrayPtr() + done, count);
        done += count;
    }
    return data;
}

void OdDbDwgFiler::wrBinaryData(const OdBinaryData& data)
{
    // The length is written even for empty data, and then no bytes follow, which is what the read
    // loop expects for a length of 0.
    wrUInt32(data.size());
    if (!data.isEmpty())
        wrBytes(data.getPtr(), data.size());
}
