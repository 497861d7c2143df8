// The typed binary filing interface: objects write and read their fields through it.
#pragma once

#include "base/OdBinaryData.h"
#include "db/OdDb.h"
#include "db/OdDbObjectId.h"
#include "rx/OdRxObject.h"

class OdGePoint2d;
class OdGePoint3d;
class OdGeVector2d;
class OdGeVector3d;
class OdGeScale3d;

/// Binary filing of object fields. A reader gets back exactly what the matching writer wrote, in
/// the same order. Ids are written through the four id calls (never as plain numbers) so that
/// filers used for cloning can translate them.
///
/// Readers of outside bytes throw OdError(eEndOfFile) when data runs out and OdError(eInvalidData)
/// for values that cannot be right (for example a text longer than the data left).
class OdDbDwgFiler : public OdRxObject
{
public:
    /// What this filer is used for (file, copy, undo, cloning).
    virtual OdDb::FilerType filerType() const = 0;
    /// The database whose objects are filed (ids are resolved against it), or null.
    virtual OdDbDatabase* database() const = 0;

    virtual bool rdBool() = 0;
    virtual OdInt8 rdInt8() = 0;
    virtual OdUInt8 rdUInt8() = 0;
    virtual OdInt16 rdInt16() = 0;
    virtual OdInt32 rdInt32() = 0;
    virtual OdUInt32 rdUInt32() = 0;
    virtual OdInt64 rdInt64() = 0;
    virtual double rdDouble() = 0;
    virtual OdString rdString() = 0;
    virtual void rdBytes(void* buffer, OdUInt32 count) = 0;
    virtual OdDbHandle rdDbHandle() = 0;
    virtual OdDbObjectId rdSoftOwnershipId() = 0;
    virtual OdDbObjectId rdHardOwnershipId() = 0;
    virtual OdDbObjectId rdSoftPointerId() = 0;
    virtual OdDbObjectId rdHardPointerId() = 0;
    virtual OdGePoint2d rdPoint2d();
    virtual OdGePoint3d rdPoint3d();
    virtual OdGeVector2d rdVector2d();
    virtual OdGeVector3d rdVector3d();
    virtual OdGeScale3d rdScale3d();

    virtual void wrBool(bool value) = 0;
    virtual void wrInt8(OdInt8 value) = 0;
    virtual void wrUInt8(OdUInt8 value) = 0;
    virtual void wrInt16(OdInt16 value) = 0;
    virtual void wrInt32(OdInt32 value) = 0;
    virtual void wrUInt32(OdUInt32 value) = 0;
    virtual void wrInt64(OdInt64 value) = 0;
    virtual void wrDouble(double value) = 0;
    virtual void wrString(const OdString& value) = 0;
    virtual void wrBytes(const void* buffer, OdUInt32 count) = 0;
    virtual void wrDbHandle(const OdDbHandle& value) = 0;
    virtual void wrSoftOwnershipId(const OdDbObjectId& id) = 0;
    virtual void wrHardOwnershipId(const OdDbObjectId& id) = 0;
    virtual void wrSoftPointerId(const OdDbObjectId& id) = 0;
    virtual void wrHardPointerId(const OdDbObjectId& id) = 0;
    virtual void wrPoint2d(const OdGePoint2d& value);
    virtual void wrPoint3d(const OdGePoint3d& value);
    virtual void wrVector2d(const OdGeVector2d& value);
    virtual void wrVector3d(const OdGeVector3d& value);
    virtual void wrScale3d(const OdGeScale3d& value);

    /// Reads a byte block written by wrBinaryData (a 32-bit length, then the bytes). A length that
    /// cannot be right throws OdError(eInvalidData); memory grows only with the bytes actually read.
    virtual OdBinaryData rdBinaryData();
    virtual void wrBinaryData(const OdBinaryData& data);
};
