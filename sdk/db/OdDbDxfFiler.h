// The DXF filing interface: objects write and read their fields as group codes and values.
#pragma once

#include "base/OdBinaryData.h"
#include "db/OdDb.h"
#include "db/OdDbObjectId.h"
#include "rx/OdRxObject.h"

class OdGePoint2d;
class OdGePoint3d;
class OdGeVector3d;
class OdGeScale3d;

/// DXF filing: a stream of (group code, value) items. Reading is item by item: nextItem() moves to
/// the next item and answers its group code; the rd* calls convert the current item's value;
/// pushBackItem() makes the current item the next one again (one level).
///
/// Points and vectors occupy three items (code, code + 10, code + 20; 2D points two), scale factors
/// three consecutive codes (code, code + 1, code + 2); the rd* calls for them read the further items
/// themselves, and a missing Z item reads as 0. Angles are radians here and degrees in the text.
/// Binary data travels in 310 chunks. Ids travel as handles under the id group codes (330 soft
/// pointer, 340 hard pointer, 350 soft owner, 360 hard owner).
///
/// Readers of outside text throw OdError(eInvalidData) for a value that cannot be converted to the
/// kind asked for, OdError(eEndOfFile) for reads past the end of the object and
/// OdError(eBadDxfSequence) when a point or scale lacks its further items.
class OdDbDxfFiler : public OdRxObject
{
public:
    virtual OdDb::FilerType filerType() const = 0;
    virtual OdDbDatabase* database() const = 0;

    /// Moves to the next item and answers its group code; -1 at the end of the object's data.
    virtual int nextItem() = 0;
    /// The group code of the current item.
    virtual int currentCode() const = 0;
    /// Makes the current item the next one again.
    virtual void pushBackItem() = 0;
    /// Whether no item of this object is left.
    virtual bool atEOF() = 0;
    /// When the next item is the subclass marker (100) with that name, consumes it and answers true;
    /// otherwise leaves it and answers false.
    virtual bool atSubclassData(const OdString& subclassName) = 0;

    virtual OdString rdString() = 0;
    virtual bool rdBool() = 0;
    virtual OdInt8 rdInt8() = 0;
    virtual OdInt16 rdInt16() = 0;
    virtual OdInt32 rdInt32() = 0;
    virtual OdInt64 rdInt64() = 0;
    virtual OdUInt8 rdUInt8() = 0;
    virtual OdUInt16 rdUInt16() = 0;
    virtual OdUInt32 rdUInt32() = 0;
    virtual double rdDouble() = 0;
    virtual OdDbHandle rdHandle() = 0;
    virtual OdDbObjectId rdObjectId() = 0;
    virtual OdBinaryData rdBinaryChunk() = 0;
    virtual OdGePoint2d rdPoint2d();
    virtual OdGePoint3d rdPoint3d();
    virtual OdGeVector3d rdVector3d();
    virtual OdGeScale3d rdScale3d();
    /// Reads degrees, answers radians.
    double rdAngle();

    virtual void wrString(int groupCode, const OdString& value) = 0;
    virtual void wrBool(int groupCode, bool value) = 0;
    virtual void wrInt8(int groupCode, OdInt8 value) = 0;
    virtual void wrInt16(int groupCode, OdInt16 value) = 0;
    virtual void wrInt32(int groupCode, OdInt32 value) = 0;
    virtual void wrInt64(int groupCode, OdInt64 value) = 0;
    virtual void wrUInt8(int groupCode, OdUInt8 value) = 0;
    virtual void wrUInt16(int groupCode, OdUInt16 value) = 0;
    virtual void wrUInt32(int groupCode, OdUInt32 value) = 0;
    /// Writes the shortest text that reads back to exactly the same double.
    virtual void wrDouble(int groupCode, double value) = 0;
    virtual void wrHandle(int groupCode, const OdDbHandle& value) = 0;
    virtual void wrObjectId(int groupCode, const OdDbObjectId& id) = 0;
    /// Writes data as one or more 310-style chunks under groupCode.
    virtual void wrBinaryChunk(int groupCode, const OdUInt8* data, OdUInt32 count) = 0;
    virtual void wrPoint2d(int groupCode, const OdGePoint2d& value);
    virtual void wrPoint3d(int groupCode, const OdGePoint3d& value);
    virtual void wrVector3d(int groupCode, const OdGeVector3d& value);
    virtual void wrScale3d(int groupCode, const OdGeScale3d& value);
    /// Writes radians as degrees.
    void wrAngle(int groupCode, double value);
    void wrSubclassMarker(const OdString& subclassName) { wrString(100, subclassName); }
    void wrBinaryChunk(int groupCode, const OdBinaryData& data)
    {
        wrBinaryChunk(groupCode, data.getPtr(), data.size());
    }
};
