// Result buffers: kinds by type code, every read and write across kinds, chains, copies, comparison.
#include "db/OdResBuf.h"

#include "rx/OdRxClass.h"

#include "OdErrorMatchers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <string>

namespace
{
using Kind = OdResBuf::Kind;

// One letter per getter and its setter.
const std::map<char, std::pair<std::function<void(const OdResBuf&)>, std::function<void(OdResBuf&)>>>
    kAccessors = {
        {'b', {[](const OdResBuf& rb) { rb.getBool(); }, [](OdResBuf& rb) { rb.setBool(true); }}},
        {'8', {[](const OdResBuf& rb) { rb.getInt8(); }, [](OdResBuf& rb) { rb.setInt8(1); }}},
        {'s', {[](const OdResBuf& rb) { rb.getInt16(); }, [](OdResBuf& rb) { rb.setInt16(1); }}},
        {'l', {[](const OdResBuf& rb) { rb.getInt32(); }, [](OdResBuf& rb) { rb.setInt32(1); }}},
        {'L', {[](const OdResBuf& rb) { rb.getInt64(); }, [](OdResBuf& rb) { rb.setInt64(1); }}},
        {'d', {[](const OdResBuf& rb) { rb.getDouble(); }, [](OdResBuf& rb) { rb.setDouble(1.0); }}},
        {'t', {[](const OdResBuf& rb) { rb.getString(); }, [](OdResBuf& rb) { rb.setString(L"t"); }}},
        {'p', {[](const OdResBuf& rb) { rb.getPoint3d(); }, [](OdResBuf& rb) { rb.setPoint3d({1, 2, 3}); }}},
        {'i', {[](const OdResBuf& rb) { rb.getObjectId(nullptr); }, [](OdResBuf& rb) { rb.setObjectId({}); }}},
        {'h', {[](const OdResBuf& rb) { rb.getHandle(); }, [](OdResBuf& rb) { rb.setHandle(7); }}},
        {'x', {[](const OdResBuf& rb) { rb.getBinaryChunk(); }, [](OdResBuf& rb) { rb.setBinaryChunk({1}); }}},
};
} // namespace

TEST(OdResBuf, TypeCodesDecideTheKindOfValue)
{
    const struct
    {
        int code;
        Kind kind;
    } cases[] = {
        {1, Kind::kString},       {5005, Kind::kString},    {1001, Kind::kString},   {100, Kind::kString},
        {40, Kind::kDouble},      {50, Kind::kDouble},      {5001, Kind::kDouble},   {5004, Kind::kDouble},
        {70, Kind::kInt16},       {5003, Kind::kInt16},     {1070, Kind::kInt16},    {90, Kind::kInt32},
        {5010, Kind::kInt32},     {1071, Kind::kInt32},     {280, Kind::kInt8},      {290, Kind::kBool},
        {160, Kind::kInt64},      {330, Kind::kObjectId},   {340, Kind::kObjectId},  {360, Kind::kObjectId},
        {-1, Kind::kObjectId},    {5, Kind::kHandle},       {1005, Kind::kHandle},   {10, Kind::kPoint3d},
        {5009, Kind::kPoint3d},   {1010, Kind::kPoint3d},   {310, Kind::kBinaryChunk}, {1004, Kind::kBinaryChunk},
        {5000, Kind::kNone},      {-3, Kind::kNone},        {85, Kind::kNone},       {4999, Kind::kNone},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.code);
        // Each code is checked through the static kindOf and on a new item made with only that
        // code, so the two must agree. Codes such as 85, 4999 and -3 belong to no kind and give
        // kNone.
        EXPECT_EQ(OdResBuf::kindOf(c.code), c.kind);
        EXPECT_EQ(OdResBuf::newRb(c.code)->kind(), c.kind);
    }
}

TEST(OdResBuf, EveryReadAndWriteAcrossKinds)
{
    // Letters of the getters and of the setters each type code accepts; every other one throws 5.
    const struct
    {
        int code;
        const char* readable;
        const char* writable;
    } cases[] = {
        {290, "b", "b"},     {90, "bsl", "bsl"},  {5010, "bsl", "bsl"}, {70, "bsl", "bsl"}, {5003, "bsl", "bsl"},
        {280, "b8l", "b8l"}, {160, "L", "L"},     {1, "t", "t"},        {5005, "t", "t"},   {1001, "t", "t"},
        {40, "d", "d"},      {50, "d", "d"},      {5001, "d", "d"},     {5004, "d", "d"},   {5009, "p", "p"},
        {10, "p", "p"},      {330, "ih", "i"},    {340, "ih", "i"},     {5, "h", "h"},      {310, "x", "x"},
        {5000, "", ""},
    };
    // For every code, each of the eleven accessors in kAccessors is tried on a fresh item, so a
    // write in one step cannot affect the next. A letter in the code's list must succeed and any
    // other must throw eInvalidInput. For example, 330 reads both an id and its handle but accepts
    // only an id write, and 280 reads as bool, int8 or int32 but not int16.
    for (const auto& c : cases)
    {
        for (const auto& [letter, accessors] : kAccessors)
        {
            SCOPED_TRACE(std::to_string(c.code) + " with accessor " + letter);
            const bool readable = std::string(c.readable).find(letter) != std::string::npos;
            const bool writable = std::string(c.writable).find(letter) != std::string::npos;
            const OdResBufPtr rb = OdResBuf::newRb(c.code);
            EXPECT_OD_ERROR(accessors.first(*rb), readable ? eOk : eInvalidInput);
            EXPECT_OD_ERROR(accessors.second(*rb), writable ? eOk : eInvalidInput);
            // The type code must stay the same whether the write succeeded or was refused.
            EXPECT_EQ(rb->restype(), c.code);
        }
    }
}

TEST(OdResBuf, ValuesReadAcrossKinds)
{
    OdDbStub stub;
    // The last case reads this handle back through the id.
    stub.handle = 0x2A;
    const struct
    {
        const char* what;
        OdResBufPtr item;
        std::function<OdInt64(const OdResBuf&)> read;
        OdInt64 expected;
    } cases[] = {
        {"bool from a zero 70", OdResBuf::newRb(70, OdInt16(0)), [](auto& rb) { return rb.getBool(); }, 0},
        {"bool from a 70 of 2", OdResBuf::newRb(70, OdInt16(2)), [](auto& rb) { return rb.getBool(); }, 1},
        {"bool from 5010", OdResBuf::newRb(5010, -1), [](auto& rb) { return rb.getBool(); }, 1},
        {"bool from 280", OdResBuf::newRb(280, OdInt8(0)), [](auto& rb) { return rb.getBool(); }, 0},
        {"int32 from a negative 280", OdResBuf::newRb(280, OdInt8(-5)), [](auto& rb) { return rb.getInt32(); }, -5},
        {"int32 from 5003", OdResBuf::newRb(5003, OdInt16(-7)), [](auto& rb) { return rb.getInt32(); }, -7},
        {"int16 from a large 90", OdResBuf::newRb(90, 70000), [](auto& rb) { return rb.getInt16(); }, 4464},
        {"int16 from a negative 5010", OdResBuf::newRb(5010, -2), [](auto& rb) { return rb.getInt16(); }, -2},
        {"bool written into 90", OdResBuf::newRb(90, true), [](auto& rb) { return rb.getInt32(); }, 1},
        {"int32 written into 70 keeps 16 bits", OdResBuf::newRb(70, 70000), [](auto& rb) { return rb.getInt32(); },
         4464},
        {"int32 written into 280 keeps 8 bits", OdResBuf::newRb(280, 300), [](auto& rb) { return rb.getInt8(); },
         44},
        {"int16 written into 90", OdResBuf::newRb(90, OdInt16(-3)), [](auto& rb) { return rb.getInt32(); }, -3},
        {"64-bit value", OdResBuf::newRb(160, OdInt64(1) << 40), [](auto& rb) { return rb.getInt64(); },
         OdInt64(1) << 40},
        {"handle of an id", OdResBuf::newRb(330, OdDbObjectId(&stub)),
         [](auto& rb) { return static_cast<OdInt64>(rb.getHandle().value()); }, 0x2A},
    };
    // Integers convert across the integer kinds by keeping the low bits with the sign. 70000 into
    // 16 bits is 70000 - 65536 = 4464, 300 into 8 bits is 300 - 256 = 44, and any non-zero value
    // reads as a bool of 1.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.read(*c.item), c.expected);
    }
}

TEST(OdResBuf, TypedCreationHoldsTheValue)
{
    OdDbStub stub;
    const OdDbObjectId id(&stub);
    const OdBinaryData bytes{0, 255, 7};
    EXPECT_EQ(OdResBuf::newRb(1, L"Door")->getString(), L"Door");
    // A narrow string is taken as UTF-8, as the expected text shows.
    EXPECT_EQ(OdResBuf::newRb(1001, "\xC3\xA9t\xC3\xA9")->getString(), L"\u00E9t\u00E9");
    // A character outside the basic plane survives unchanged.
    EXPECT_EQ(OdResBuf::newRb(1, OdString(L"\U0001F600"))->getString(), L"\U0001F600");
    EXPECT_EQ(OdResBuf::newRb(40, 1.5)->getDouble(), 1.5);
    EXPECT_TRUE(OdResBuf::newRb(290, true)->getBool());
    EXPECT_EQ(OdResBuf::newRb(5009, OdGePoint3d(1, 2, 3))->getPoint3d().z, 3.0);
    EXPECT_EQ(OdResBuf::newRb(340, id)->getObjectId(nullptr), id);
    EXPECT_EQ(OdResBuf::newRb(5, OdDbHandle(0xFF))->getHandle(), OdDbHandle(0xFF));
    EXPECT_EQ(OdResBuf::newRb(310, bytes)->getBinaryChunk(), bytes);
    EXPECT_OD_ERROR(OdResBuf::newRb(40, 1), eInvalidInput);  // an integer is no real
    EXPECT_OD_ERROR(OdResBuf::newRb(290, 1), eInvalidInput); // a bool item takes bools
    // Without arguments, the item has the kRtNone type code.
    EXPECT_EQ(OdResBuf::newRb()->restype(), OdResBuf::kRtNone);
}

TEST(OdResBuf, ChangingTheTypeKeepsTheValueOnlyWithinItsKind)
{
    OdResBufPtr rb = OdResBuf::newRb(40, 1.5);
    // 5004 is another double code, so the value is kept.
    rb->setRestype(5004);
    EXPECT_EQ(rb->getDouble(), 1.5);
    // Moving to a string code drops the double, and the string starts empty.
    rb->setRestype(1);
    EXPECT_TRUE(rb->getString().isEmpty());
    // An integer code starts from zero, and the kind follows the new code.
    rb->setRestype(90);
    EXPECT_EQ(rb->getInt32(), 0);
    EXPECT_EQ(rb->kind(), Kind::kInt32);
}

TEST(OdResBuf, IncompatibleWriteChangesNothing)
{
    OdResBufPtr rb = OdResBuf::newRb(1, L"keep");
    EXPECT_OD_ERROR(rb->setDouble(2.0), eInvalidInput);
    // The refused write leaves both the value and the type code as they were.
    EXPECT_EQ(rb->getString(), L"keep");
    EXPECT_EQ(rb->restype(), 1);
}

TEST(OdResBuf, ChainsAreBuiltWalkedAndCut)
{
    OdResBufPtr head = OdResBuf::newRb(290, true);
    // setNext returns the item it linked, so the calls chain and build head, 90, "end" in that
    // order.
    head->setNext(OdResBuf::newRb(90, 7))->setNext(OdResBuf::newRb(1, L"end"));
    EXPECT_EQ(head->next()->getInt32(), 7);
    EXPECT_EQ(head->last()->getString(), L"end");
    // last() of the final item is that item itself.
    EXPECT_EQ(head->last()->last(), head->last());

    head->insert(OdResBuf::newRb(40, 0.5)); // between the head and the 90
    EXPECT_EQ(head->next()->getDouble(), 0.5);
    EXPECT_EQ(head->next()->next()->getInt32(), 7);

    OdResBufPtr extra = OdResBuf::newRb(70, OdInt16(1));
    extra->setNext(OdResBuf::newRb(70, OdInt16(2)));
    head->last()->insert(extra); // a chain inserted at the end
    // The whole inserted chain is spliced in, so its second item becomes the last.
    EXPECT_EQ(head->last()->getInt16(), 2);

    OdResBufPtr position = head->next(); // a pointer into the chain shares its items
    // Cutting after the 40 item ends the chain there.
    position->setNext(nullptr);
    EXPECT_EQ(head->last(), position);
    EXPECT_EQ(extra->numRefs(), 1); // the cut tail is released by the chain
    // The cut leaves extra's own link to its second item intact.
    EXPECT_EQ(extra->next()->getInt16(), 2);
}

TEST(OdResBuf, LongChainIsReleasedWithoutDeepRecursion)
{
    OdResBufPtr head = OdResBuf::newRb(90, 0);
    // A raw pointer tracks the tail, while head alone keeps the chain alive.
    OdResBuf* tail = head.get();
    // Builds 200000 items with the values 0 to 199999.
    for (int i = 1; i < 200000; ++i)
        tail = tail->setNext(OdResBuf::newRb(90, i)).get();
    EXPECT_EQ(head->last()->getInt32(), 199999);
    head = nullptr; // would overflow the stack if each item released the next recursively
}

TEST(OdResBuf, CloneCopiesOneItemAndCopyChainTheWholeChain)
{
    OdResBufPtr head = OdResBuf::newRb(310, OdBinaryData{1, 2});
    head->setNext(OdResBuf::newRb(1, L"tail"));

    // clone copies one item: it has no next link, the same type and value, and its own byte
    // buffer, as the later change to single shows.
    OdResBufPtr single = head->clone();
    ASSERT_FALSE(single.isNull());
    EXPECT_TRUE(single->next().isNull());
    EXPECT_TRUE(single->isEqualTo(head));
    single->setBinaryChunk({9});
    EXPECT_EQ(head->getBinaryChunk(), OdBinaryData({1, 2}));

    // copyChain copies every item. The copies are distinct objects with equal values, and a null
    // chain gives null.
    OdResBufPtr copy = OdResBuf::copyChain(head);
    ASSERT_FALSE(copy->next().isNull());
    EXPECT_NE(copy->next(), head->next());
    EXPECT_TRUE(copy->next()->isEqualTo(head->next()));
    EXPECT_TRUE(copy->next()->next().isNull());
    copy->next()->setString(L"changed");
    EXPECT_EQ(head->next()->getString(), L"tail");
    EXPECT_TRUE(OdResBuf::copyChain(nullptr).isNull());

    OdResBufPtr target = OdResBuf::newRb(40, 1.0);
    target->setNext(OdResBuf::newRb(40, 2.0));
    target->copyFrom(head->next()); // copies type and value, keeps its own link
    EXPECT_EQ(target->getString(), L"tail");
    EXPECT_EQ(target->next()->getDouble(), 2.0);
    OdStaticRxObject<OdRxObject> plain;
    // copyFrom takes only result buffers.
    EXPECT_OD_ERROR(target->copyFrom(&plain), eNotThatKindOfClass);
}

TEST(OdResBuf, ComparesByTypeThenValue)
{
    OdDbStub low;
    low.handle = 1;
    OdDbStub high;
    high.handle = 2;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct
    {
        const char* what;
        OdResBufPtr a;
        OdResBufPtr b;
        OdRx::Ordering expected;
    } cases[] = {
        {"same real", OdResBuf::newRb(40, 1.0), OdResBuf::newRb(40, 1.0), OdRx::kEqual},
        {"reals", OdResBuf::newRb(40, 1.0), OdResBuf::newRb(40, 2.0), OdRx::kLessThan},
        {"type before value", OdResBuf::newRb(50, 1.0), OdResBuf::newRb(40, 2.0), OdRx::kGreaterThan},
        {"same value of two integer types", OdResBuf::newRb(70, 1), OdResBuf::newRb(90, 1), OdRx::kLessThan},
        {"NaN", OdResBuf::newRb(40, nan), OdResBuf::newRb(40, nan), OdRx::kNotOrderable},
        {"texts exactly", OdResBuf::newRb(1, L"a"), OdResBuf::newRb(1, L"A"), OdRx::kGreaterThan},
        {"equal texts", OdResBuf::newRb(1, L"\U0001D11E"), OdResBuf::newRb(1, L"\U0001D11E"), OdRx::kEqual},
        {"astral after the basic plane", OdResBuf::newRb(1, L"\U00010000"), OdResBuf::newRb(1, L"\uFFFD"),
         OdRx::kGreaterThan},
        {"points", OdResBuf::newRb(5009, OdGePoint3d(1, 2, 3)), OdResBuf::newRb(5009, OdGePoint3d(1, 2, 4)),
         OdRx::kLessThan},
        {"ids", OdResBuf::newRb(330, OdDbObjectId(&high)), OdResBuf::newRb(330, OdDbObjectId(&low)),
         OdRx::kGreaterThan},
        {"bytes", OdResBuf::newRb(310, OdBinaryData{1}), OdResBuf::newRb(310, OdBinaryData{1, 0}),
         OdRx::kLessThan},
        {"bools", OdResBuf::newRb(290, true), OdResBuf::newRb(290, true), OdRx::kEqual},
        {"no value", OdResBuf::newRb(5000), OdResBuf::newRb(5000), OdRx::kEqual},
    };
    // Items are ordered by type code first, so 50 with 1.0 is greater than 40 with 2.0, and 70 is
    // less than 90 even with equal values. Text compares by code point, so "a" is above "A", and
    // U+10000 is above U+FFFD, although its first UTF-16 unit would sort below. The bytes {1} are
    // less than {1, 0}, because a shorter prefix comes first. Ids order by handle.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.a->comparedTo(c.b), c.expected);
        EXPECT_EQ(c.a->isEqualTo(c.b), c.expected == OdRx::kEqual);
        // Swapping the sides must swap less and greater, while equal and not orderable stay the
        // same.
        const OdRx::Ordering mirrored = c.expected == OdRx::kLessThan      ? OdRx::kGreaterThan
                                        : c.expected == OdRx::kGreaterThan ? OdRx::kLessThan
                                                                           : c.expected;
        EXPECT_EQ(c.b->comparedTo(c.a), mirrored);
    }
    OdResBufPtr linked = OdResBuf::newRb(40, 1.0);
    linked->setNext(OdResBuf::newRb(1, L"ignored"));
    EXPECT_TRUE(linked->isEqualTo(OdResBuf::newRb(40, 1.0))); // the chain is not compared
    OdStaticRxObject<OdRxObject> plain;
    // An object that is not a result buffer cannot be ordered against one.
    EXPECT_EQ(linked->comparedTo(&plain), OdRx::kNotOrderable);
}

TEST(OdResBuf, IsARegisteredRunTimeClass)
{
    ASSERT_NE(OdResBuf::desc(), nullptr);
    OdRxObjectPtr obj = OdResBuf::newRb(1, L"x");
    EXPECT_EQ(obj->isA(), OdResBuf::desc());
    OdResBufPtr typed = obj; // checked conversion
    EXPECT_EQ(typed->getString(), L"x");
    // Creating by class name gives a default item with the kRtNone type code.
    EXPECT_EQ(OdResBuf::cast(odrxCreateObject(L"OdResBuf"))->restype(), OdResBuf::kRtNone);
}
