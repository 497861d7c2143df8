// Composite DXF values (points, vectors, scale factors, angles) written and read as their items.
#include "db/OdDbDxfFiler.h"

#include "ge/OdGe.h"
#include "ge/OdGePoint2d.h"
#include "ge/OdGePoint3d.h"
#include "ge/OdGeScale3d.h"
#include "ge/OdGeVector3d.h"

namespace
{
// Reads the item after the current one, which must carry code.
double readFollowing(OdDbDxfFiler& filer, int code)
{
    // The further items of a point must follow at once; any other code is a sequence error, not a
    // skipped item.
    if (filer.nextItem() != code)
        throw OdError(eBadDxfSequence);
    return filer.rdDouble();
}

// Reads the item after the current one when it carries code; otherwise leaves it and answers 0.
double readOptional(OdDbDxfFiler& filer, int code)
{
    // When the optional item is missing, the item just read is pushed back so the caller sees it
    // next.
    if (filer.nextItem() == code)
        return filer.rdDouble();
    filer.pushBackItem();
    return 0.0;
}

struct Triple
{
    double x, y, z;
};

Triple readTriple(OdDbDxfFiler& filer, int step)
{
    // The current item gives the base code: with step 10, a point at 10 reads 20 and then,
    // optionally, 30; with step 1, a scale at 41 reads 42 and then 43.
    const int code = filer.currentCode();
    const double x = filer.rdDouble();
    const double y = readFollowing(filer, code + step);
    const double z = readOptional(filer, code + 2 * step);
    return {x, y, z};
}

void writeTriple(OdDbDxfFiler& filer, int code, int step, double x, double y, double z)
{
    filer.wrDouble(code, x);
    filer.wrDouble(code + step, y);
    filer.wrDouble(code + 2 * step, z);
}
} // namespace

OdGePoint2d OdDbDxfFiler::rdPoint2d()
{
    // A 2D point is read as a triple too, so an optional third item is consumed and dropped.
    const Triple t = readTriple(*this, 10);
    return OdGePoint2d(t.x, t.y);
}

OdGePoint3d OdDbDxfFiler::rdPoint3d()
{
    const Triple t = readTriple(*this, 10);
    return OdGePoint3d(t.x, t.y, t.z);
}

OdGeVector3d OdDbDxfFiler::rdVector3d()
{
    const Triple t = readTriple(*this, 10);
    return OdGeVector3d(t.x, t.y, t.z);
}

OdGeScale3d OdDbDxfFiler::rdScale3d()
{
    const Triple t = readTriple(*this, 1);
    return OdGeScale3d(t.x, t.y, t.z);
}

double OdDbDxfFiler::rdAngle()
{
    // Degrees to radians: 90 reads as about 1.5708.
    return rdDouble() * (OdaPI / 180.0);
}

void OdDbDxfFiler::wrPoint2d(int groupCode, const OdGePoint2d& value)
{
    // Only two items are written for a 2D point, the base code and the base code plus 10.
    wrDouble(groupCode, value.x);
    wrDouble(groupCode + 10, value.y);
}

void OdDbDxfFiler::wrPoint3d(int groupCode, const OdGePoint3d& value)
{
    writeTriple(*this, groupCode, 10, value.x, value.y, value.z);
}

void OdDbDxfFiler::wrVector3d(int groupCode, const OdGeVector3d& value)
{
    writeTriple(*this, groupCode, 10, value.x, value.y, value.z);
}

void OdDbDxfFiler::wrScale3d(int groupCode, const OdGeScale3d& value)
{
    writeTriple(*this, groupCode, 1, value.sx, value.sy, value.sz);
}

void OdDbDxfFiler::wrAngle(int groupCode, double value)
{
    // Radians to degrees, the inverse of rdAngle: pi is written as 180.
    wrDouble(groupCode, value * (180.0 / OdaPI));
}
