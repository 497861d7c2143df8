// Reading and appending typed values in result-buffer chains: the form of every per-insertion record.
#pragma once

#include "base/OdArray.h"
#include "db/OdDbObjectId.h"
#include "rx/OdSmartPtr.h"

class OdGePoint3d;
class OdGeVector3d;
class OdResBuf;
class OdString;

/// Typed access to per-insertion value chains.
///
/// Appending adds one value at the end of the chain (a null chain becomes the new value): a bool as
/// 290, an integer as 90, a real as 40, a point or vector as three 40 values, a text as 1 and an
/// object id as 330.
///
/// Reading takes the first value of the chain: when its type is accepted, the value is converted,
/// the chain is advanced past what was consumed and the answer is true; otherwise (or for an empty
/// chain) the answer is false and the chain is left as it was.
class FxCustBlockResBuf
{
public:
    FxCustBlockResBuf() = delete;

    static void AppendBool(OdSmartPtr<OdResBuf>& chain, bool value);
    static void AppendInt(OdSmartPtr<OdResBuf>& chain, int value);
    static void AppendReal(OdSmartPtr<OdResBuf>& chain, double value);
    static void AppendPoint(OdSmartPtr<OdResBuf>& chain, const OdGePoint3d& value);
    static void AppendVector(OdSmartPtr<OdResBuf>& chain, const OdGeVector3d& value);
    static void AppendText(OdSmartPtr<OdResBuf>& chain, const OdString& value);
    static void AppendObjectId(OdSmartPtr<OdResBuf>& chain, const OdDbObjectId& value);
    /// Appends tail (a whole chain) behind the last value of chain.
    static void AppendChain(OdSmartPtr<OdResBuf>& chain, const OdSmartPtr<OdResBuf>& tail);
    /// One id item (330) per id, in order, walking the chain once: appending one by one would walk
    /// it again for every id, which grows with the square of a large block's entity count.
    static void AppendObjectIds(OdSmartPtr<OdResBuf>& chain, const OdArray<OdDbObjectId>& ids);

    /// Accepts 290, 90, 5010, 70, 5003 and 280.
    static bool ReadBool(OdSmartPtr<OdResBuf>& chain, bool& value);
    /// Accepts 90, 5010, 70, 5003 and 280, read as a 32-bit integer.
    static bool ReadInt(OdSmartPtr<OdResBuf>& chain, int& value);
    /// Accepts 40 and 5001.
    static bool ReadReal(OdSmartPtr<OdResBuf>& chain, double& value);
    /// Accepts one 5009 value or three consecutive values of type 40 or 5001.
    static bool ReadPoint(OdSmartPtr<OdResBuf>& chain, OdGePoint3d& value);
    static bool ReadVector(OdSmartPtr<OdResBuf>& chain, OdGeVector3d& value);
    /// Accepts 1 and 5005.
    static bool ReadText(OdSmartPtr<OdResBuf>& chain, OdString& value);
    /// Accepts 330; the id is resolved against database.
    static bool ReadObjectId(OdSmartPtr<OdResBuf>& chain, OdDbObjectId& value, OdDbDatabase* database = nullptr);

    /// Whether a and b hold the same parameter value: both present and of one type, an angle (5004)
    /// counting as a real (5001). Reals match when they differ by at most tolerance (NaN matches
    /// nothing), texts (5005) with case ignored, 3D points (5009) within the global tolerance and
    /// 32-bit integers (5010) exactly; values of any other type when their own ordering finds them
    /// equal.
    static bool IsEqual(const OdResBuf* a, const OdResBuf* b, double tolerance);

    /// Whether type is one ReadInt accepts (also the test ReadBool makes).
    static bool IsIntegerType(int type);
    /// Number of values from chain to its end.
    static unsigned int Count(const OdResBuf* chain);
};
