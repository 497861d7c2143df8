// Typed reading and appending of per-insertion value chains.
#include "FxCustBlockResBuf.h"

#include "db/OdResBuf.h"
#include "ge/OdGePoint3d.h"
#include "ge/OdGeVector3d.h"

#include <cmath>

namespace
{
// Links value behind the current last node, found by walking the whole chain, so each append costs
// the chain's length; the value's own successors come along, which is what lets AppendChain and
// AppendObjectIds attach whole chains. A null chain simply becomes value, sharing its nodes.
void appendValue(OdResBufPtr& chain, const OdResBufPtr& value)
{
    if (chain.isNull())
        chain = value;
    else
        chain->last()->setNext(value.get());
}

bool isRealType(int type)
{
    return type == OdResBuf::kDxfReal || type == OdResBuf::kRtDouble;
}

/// The three reals of a point or vector, from one 5009 value or three 40/5001 values.
bool readTriple(OdResBufPtr& chain, double (&xyz)[3])
{
    if (chain.isNull())
        return false;
    // A 5009 point is one node, so the chain advances by one; three reals advance it by three.
    if (chain->restype() == OdResBuf::kRt3dPoint)
    {
        const OdGePoint3d& point = chain->getPoint3d();
        xyz[0] = point.x;
        xyz[1] = point.y;
        xyz[2] = point.z;
        chain = chain->next();
        return true;
    }
    // A separate cursor leaves chain where it was on failure: with 40, 40 and a text, the third
    // check fails and chain still points at the first 40.
    OdResBufPtr cursor = chain;
    for (double& coordinate : xyz)
    {
        if (cursor.isNull() || !isRealType(cursor->restype()))
            return false;
        coordinate = cursor->getDouble();
        cursor = cursor->next();
    }
    chain = cursor;
    return true;
}
} // namespace

void FxCustBlockResBuf::AppendBool(OdResBufPtr& chain, bool value)
{
    appendValue(chain, OdResBuf::newRb(OdResBuf::kDxfBool, value));
}

void FxCustBlockResBuf::AppendInt(OdResBufPtr& chain, int value)
{
    appendValue(chain, OdResBuf::newRb(OdResBuf::kDxfInt32, static_cast<OdInt32>(value)));
}

void FxCustBlockResBuf::AppendReal(OdResBufPtr& chain, double value)
{
    appendValue(chain, OdResBuf::newRb(OdResBuf::kDxfReal, value));
}

void FxCustBlockResBuf::AppendPoint(OdResBufPtr& chain, const OdGePoint3d& value)
{
    // Points are written as three 40 reals rather than one 5009 value; readTriple accepts both
    // forms.
    AppendReal(chain, value.x);
    AppendReal(chain, value.y);
    AppendReal(chain, value.z);
}

void FxCustBlockResBuf::AppendVector(OdResBufPtr& chain, const OdGeVector3d& value)
{
    // A vector is stored exactly like a point, so nothing in the chain tells the two apart; the
    // reading call decides which it is.
    AppendPoint(chain, OdGePoint3d(value.x, value.y, value.z));
}

void FxCustBlockResBuf::AppendText(OdResBufPtr& chain, const OdString& value)
{
    appendValue(chain, OdResBuf::newRb(OdResBuf::kDxfText, value));
}

void FxCustBlockResBuf::AppendObjectId(OdResBufPtr& chain, const OdDbObjectId& value)
{
    appendValue(chain, OdResBuf::newRb(OdResBuf::kDxfSoftPointerId, value));
}

void FxCustBlockResBuf::AppendObjectIds(OdResBufPtr& chain, const OdArray<OdDbObjectId>& ids)
{
    // No ids appends nothing, so a null chain stays null.
    if (ids.isEmpty())
        return;
    OdResBufPtr items = OdResBuf::newRb(OdResBuf::kDxfSoftPointerId, ids[0]);
    // The new items are linked through a tail pointer, each in constant time, and the built chain
    // is then appended with a single walk of chain.
    OdResBuf* tail = items.get();
    for (unsigned int i = 1; i < ids.size(); ++i)
    {
        tail->setNext(OdResBuf::newRb(OdResBuf::kDxfSoftPointerId, ids[i]).get());
        tail = tail->next().get();
    }
    appendValue(chain, items);
}

void FxCustBlockResBuf::AppendChain(OdResBufPtr& chain, const OdResBufPtr& tail)
{
    if (!tail.isNull())
        appendValue(chain, tail);
}

bool FxCustBlockResBuf::IsIntegerType(int type)
{
    return type == OdResBuf::kDxfInt32 || type == OdResBuf::kRtInt32 || type == OdResBuf::kDxfInt16 ||
           type == OdResBuf::kRtInt16 || type == OdResBuf::kDxfInt8;
}

bool FxCustBlockResBuf::ReadBool(OdResBufPtr& chain, bool& value)
{
    if (chain.isNull() || (chain->restype() != OdResBuf::kDxfBool && !IsIntegerType(chain->restype())))
        return false;
    value = chain->getBool();
    chain = chain->next();
    return true;
}

bool FxCustBlockResBuf::ReadInt(OdResBufPtr& chain, int& value)
{
    if (chain.isNull() || !IsIntegerType(chain->restype()))
        return false;
    value = chain->getInt32();
    chain = chain->next();
    return true;
}

bool FxCustBlockResBuf::ReadReal(OdResBufPtr& chain, double& value)
{
    if (chain.isNull() || !isRealType(chain->restype()))
        return false;
    value = chain->getDouble();
    chain = chain->next();
    return true;
}

bool FxCustBlockResBuf::ReadPoint(OdResBufPtr& chain, OdGePoint3d& value)
{
    double xyz[3];
    if (!readTriple(chain, xyz))
        return false;
    value.set(xyz[0], xyz[1], xyz[2]);
    return true;
}

bool FxCustBlockResBuf::ReadVector(OdResBufPtr& chain, OdGeVector3d& value)
{
    double xyz[3];
    if (!readTriple(chain, xyz))
        return false;
    value.set(xyz[0], xyz[1], xyz[2]);
    return true;
}

bool FxCustBlockResBuf::ReadText(OdResBufPtr& chain, OdString& value)
{
    if (chain.isNull() || (chain->restype() != OdResBuf::kDxfText && chain->restype() != OdResBuf::kRtString))
        return false;
    value = chain->getString();
    chain = chain->next();
    return true;
}

bool FxCustBlockResBuf::ReadObjectId(OdResBufPtr& chain, OdDbObjectId& value, OdDbDatabase* database)
{
    if (chain.isNull() || chain->restype() != OdResBuf::kDxfSoftPointerId)
        return false;
    value = chain->getObjectId(database);
    chain = chain->next();
    return true;
}

bool FxCustBlockResBuf::IsEqual(const OdResBuf* a, const OdResBuf* b, double tolerance)
{
    if (!a || !b)
        return false;
    // Only an angle is folded into a real: a 40 real and a 5001 real keep different types and
    // never match, e.g. a 40 holding 2.0 against a 5001 holding 2.0 answers false.
    const auto valueType = [](int type) { return type == OdResBuf::kRtAngle ? int(OdResBuf::kRtDouble) : type; };
    const int type = valueType(a->restype());
    if (type != valueType(b->restype()))
        return false;
    switch (type)
    {
    // The bound is inclusive: 1.0 against 1.0005 with tolerance 0.001 differs by 0.0005 and
    // matches. A NaN on either side makes the difference NaN, and the comparison fails.
    case OdResBuf::kRtDouble: return std::fabs(a->getDouble() - b->getDouble()) <= tolerance;
    // iCompare ignores case, so text and TEXT match.
    case OdResBuf::kRtString: return a->getString().iCompare(b->getString()) == 0;
    case OdResBuf::kRt3dPoint: return a->getPoint3d().isEqualTo(b->getPoint3d());
    case OdResBuf::kRtInt32: return a->getInt32() == b->getInt32();
    // Any other type, including 40, 90 and 330 values, falls to the SDK's own comparison of the
    // two buffers.
    default: return a->comparedTo(b) == OdRx::kEqual;
    }
}

unsigned int FxCustBlockResBuf::Count(const OdResBuf* chain)
{
    // A null chain gives 0; a single value gives 1.
    unsigned int count = 0;
    // The chain's head keeps every value alive, so plain pointers are enough for the walk.
    for (const OdResBuf* cursor = chain; cursor; cursor = cursor->next().get())
        ++count;
    return count;
}
