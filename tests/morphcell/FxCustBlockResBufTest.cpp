// Per-insertion value helpers: which types each reader accepts, that a refused read leaves the chain
// where it was, and what the appenders write.
#include "FxCustBlockResBuf.h"

#include "db/OdResBuf.h"
#include "ge/OdGePoint3d.h"
#include "ge/OdGeVector3d.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Each value is appended to the end of the chain in order; an empty list leaves head null.
OdResBufPtr chainOf(std::initializer_list<OdResBufPtr> values)
{
    OdResBufPtr head;
    for (const OdResBufPtr& value : values)
        FxCustBlockResBuf::AppendChain(head, value);
    return head;
}

// One value together with whether each of the four readers should accept it.
struct TypeCase
{
    const char* name;
    OdResBufPtr value;
    bool asBool;
    bool asInt;
    bool asReal;
    bool asText;
};
} // namespace

TEST(CustBlockResBuf, EachReaderAcceptsItsTypesAndLeavesTheChainOnRefusal)
{
    // Values with integer and bool group codes read as bool, and only the integer ones as int. The
    // last row is a double under group 50, which no reader accepts.
    const TypeCase cases[] = {
        {"290", OdResBuf::newRb(290, true), true, false, false, false},
        {"90", OdResBuf::newRb(90, static_cast<OdInt32>(7)), true, true, false, false},
        {"5010", OdResBuf::newRb(OdResBuf::kRtInt32, static_cast<OdInt32>(7)), true, true, false, false},
        {"70", OdResBuf::newRb(70, static_cast<OdInt16>(2)), true, true, false, false},
        {"5003", OdResBuf::newRb(OdResBuf::kRtInt16, static_cast<OdInt16>(2)), true, true, false, false},
        {"280", OdResBuf::newRb(280, static_cast<OdInt8>(1)), true, true, false, false},
        {"40", OdResBuf::newRb(40, 1.5), false, false, true, false},
        {"5001", OdResBuf::newRb(OdResBuf::kRtDouble, 1.5), false, false, true, false},
        {"1", OdResBuf::newRb(1, OdString(L"a")), false, false, false, true},
        {"5005", OdResBuf::newRb(OdResBuf::kRtString, OdString(L"a")), false, false, false, true},
        {"50", OdResBuf::newRb(50, 1.0), false, false, false, false},
    };
    for (const TypeCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A buffer is linked after the value so that a successful read shows up as the cursor
        // moving onto it.
        const OdResBufPtr next = OdResBuf::newRb(90, static_cast<OdInt32>(0));
        c.value->setNext(next.get());
        bool b = false;
        int i = 0;
        double r = 0;
        OdString t;
        // Each reader starts again from the head of the same chain.
        OdResBufPtr chain = c.value;
        EXPECT_EQ(FxCustBlockResBuf::ReadBool(chain, b), c.asBool);
        // A read that succeeds moves one buffer forward; a refused read leaves the cursor where it
        // was.
        EXPECT_EQ(chain, c.asBool ? next : c.value);
        chain = c.value;
        EXPECT_EQ(FxCustBlockResBuf::ReadInt(chain, i), c.asInt);
        EXPECT_EQ(chain, c.asInt ? next : c.value);
        chain = c.value;
        EXPECT_EQ(FxCustBlockResBuf::ReadReal(chain, r), c.asReal);
        EXPECT_EQ(chain, c.asReal ? next : c.value);
        chain = c.value;
        EXPECT_EQ(FxCustBlockResBuf::ReadText(chain, t), c.asText);
        EXPECT_EQ(chain, c.asText ? next : c.value);
    }
}

TEST(CustBlockResBuf, ABoolFromA16BitTwoIsTrue)
{
    OdResBufPtr chain = OdResBuf::newRb(70, static_cast<OdInt16>(2));
    bool value = false;
    // Any nonzero 16-bit value reads as true, so 2 gives true.
    EXPECT_TRUE(FxCustBlockResBuf::ReadBool(chain, value));
    EXPECT_TRUE(value);
    // Reading the last buffer leaves the cursor null.
    EXPECT_TRUE(chain.isNull());
}

TEST(CustBlockResBuf, PointsComeFromOne5009OrThreeReals)
{
    OdGePoint3d point;
    // Reals under group 40 and under kRtDouble both count as coordinates, so three of them make
    // one point and the text stays after it.
    OdResBufPtr mixed = chainOf({OdResBuf::newRb(40, 1.0), OdResBuf::newRb(OdResBuf::kRtDouble, 2.0),
                                 OdResBuf::newRb(40, 3.0), OdResBuf::newRb(1, OdString(L"after"))});
    OdResBufPtr chain = mixed;
    EXPECT_TRUE(FxCustBlockResBuf::ReadPoint(chain, point));
    EXPECT_EQ(point, OdGePoint3d(1, 2, 3));
    EXPECT_EQ(chain->restype(), 1);

    // The third buffer is text, so no point is read and the cursor stays at the head.
    OdResBufPtr broken = chainOf({OdResBuf::newRb(40, 1.0), OdResBuf::newRb(40, 2.0), OdResBuf::newRb(1, OdString())});
    chain = broken;
    EXPECT_FALSE(FxCustBlockResBuf::ReadPoint(chain, point));
    EXPECT_EQ(chain, broken);
    // Two reals with nothing after them are too few for a point.
    OdResBufPtr shortChain = chainOf({OdResBuf::newRb(40, 1.0), OdResBuf::newRb(40, 2.0)});
    chain = shortChain;
    EXPECT_FALSE(FxCustBlockResBuf::ReadPoint(chain, point));

    // A single kRt3dPoint buffer also serves as a vector.
    chain = OdResBuf::newRb(OdResBuf::kRt3dPoint, OdGePoint3d(4, 5, 6));
    OdGeVector3d vector;
    EXPECT_TRUE(FxCustBlockResBuf::ReadVector(chain, vector));
    EXPECT_EQ(vector, OdGeVector3d(4, 5, 6));
    EXPECT_TRUE(chain.isNull());
}

TEST(CustBlockResBuf, AppendersWriteTheirTypesAtTheEnd)
{
    OdResBufPtr chain;
    FxCustBlockResBuf::AppendBool(chain, true);
    FxCustBlockResBuf::AppendInt(chain, -3);
    FxCustBlockResBuf::AppendReal(chain, 0.5);
    FxCustBlockResBuf::AppendPoint(chain, OdGePoint3d(1, 2, 3));
    FxCustBlockResBuf::AppendVector(chain, OdGeVector3d(4, 5, 6));
    FxCustBlockResBuf::AppendText(chain, L"VERSION");
    FxCustBlockResBuf::AppendObjectId(chain, OdDbObjectId());
    FxCustBlockResBuf::AppendObjectIds(chain, {});
    FxCustBlockResBuf::AppendObjectIds(chain, {OdDbObjectId(), OdDbObjectId()});
    FxCustBlockResBuf::AppendReal(chain, 0.5);
    std::vector<int> types;
    for (OdResBufPtr cursor = chain; !cursor.isNull(); cursor = cursor->next())
        types.push_back(cursor->restype());
    // A point and a vector are each written as three group-40 reals, and an id as one 330. The
    // empty id list adds nothing, which gives 14 buffers: 1+1+1+3+3+1+1+0+2+1.
    EXPECT_EQ(types, (std::vector<int>{290, 90, 40, 40, 40, 40, 40, 40, 40, 1, 330, 330, 330, 40}));
    EXPECT_EQ(FxCustBlockResBuf::Count(chain.get()), 14u);
    EXPECT_EQ(FxCustBlockResBuf::Count(nullptr), 0u);

    OdDbObjectId id;
    OdResBufPtr idChain = chain;
    // Twelve steps from the head reach index 12, the second of the two ids appended together. One
    // read then moves to index 13, the final real.
    for (int skip = 0; skip < 12; ++skip)
        idChain = idChain->next();
    EXPECT_TRUE(FxCustBlockResBuf::ReadObjectId(idChain, id));
    ASSERT_FALSE(idChain.isNull());
    EXPECT_EQ(idChain->restype(), 40) << "the ids appended at once end where the next value begins";
    OdResBufPtr empty;
    bool b = false;
    // An empty chain is refused.
    EXPECT_FALSE(FxCustBlockResBuf::ReadBool(empty, b));
}

TEST(CustBlockResBuf, ParameterValuesAreEqualByTheRulesOfTheirType)
{
    const OdGePoint3d point(1, 2, 3);
    const struct
    {
        const char* name;
        OdResBufPtr a;
        OdResBufPtr b;
        bool equal;
    } cases[] = {
        {"reals within the tolerance", OdResBuf::newRb(OdResBuf::kRtDouble, 1.0),
         OdResBuf::newRb(OdResBuf::kRtDouble, 1.0 + 5e-11), true},
        {"reals beyond the tolerance", OdResBuf::newRb(OdResBuf::kRtDouble, 1.0),
         OdResBuf::newRb(OdResBuf::kRtDouble, 1.0 + 5e-10), false},
        {"an angle counts as a real", OdResBuf::newRb(OdResBuf::kRtAngle, 2.0),
         OdResBuf::newRb(OdResBuf::kRtDouble, 2.0), true},
        {"NaN equals nothing", OdResBuf::newRb(OdResBuf::kRtDouble, std::nan("")),
         OdResBuf::newRb(OdResBuf::kRtDouble, std::nan("")), false},
        {"texts ignore case", OdResBuf::newRb(OdResBuf::kRtString, OdString(L"Open")),
         OdResBuf::newRb(OdResBuf::kRtString, OdString(L"OPEN")), true},
        {"points within the global tolerance", OdResBuf::newRb(OdResBuf::kRt3dPoint, point),
         OdResBuf::newRb(OdResBuf::kRt3dPoint, point + OdGeVector3d(0, 0, 1e-11)), true},
        {"integers exactly", OdResBuf::newRb(OdResBuf::kRtInt32, static_cast<OdInt32>(3)),
         OdResBuf::newRb(OdResBuf::kRtInt32, static_cast<OdInt32>(4)), false},
        {"other types by their ordering", OdResBuf::newRb(OdResBuf::kDxfBool, true),
         OdResBuf::newRb(OdResBuf::kDxfBool, true), true},
        {"different types", OdResBuf::newRb(OdResBuf::kRtInt32, static_cast<OdInt32>(1)),
         OdResBuf::newRb(OdResBuf::kRtDouble, 1.0), false},
        {"a missing value", OdResBuf::newRb(OdResBuf::kRtDouble, 1.0), OdResBufPtr(), false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each pair is compared in both orders, so the result must not depend on which side is
        // null or which type comes first.
        EXPECT_EQ(FxCustBlockResBuf::IsEqual(c.a.get(), c.b.get(), 1e-10), c.equal);
        EXPECT_EQ(FxCustBlockResBuf::IsEqual(c.b.get(), c.a.get(), 1e-10), c.equal);
    }
}
