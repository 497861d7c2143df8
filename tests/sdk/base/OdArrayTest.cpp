// Copy-on-write sharing and index checking of OdArray.
#include "base/OdArray.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using Change = std::function<void(OdIntArray&)>;

OdIntArray threeValues()
{
    // A fresh array on every call, so each case starts from its own unshared buffer.
    return OdIntArray{10, 20, 30};
}
} // namespace

// Every mutator must give the copy its own buffer before writing; otherwise the change would show
// through the original as well.
TEST(OdArray, CopiesShareOneBufferUntilOneOfThemChanges)
{
    const struct
    {
        const char* what;
        Change change;
        OdIntArray expected;
    } cases[] = {
        {"append", [](OdIntArray& a) { a.append(40); }, {10, 20, 30, 40}},
        {"append itself", [](OdIntArray& a) { a.append(a); }, {10, 20, 30, 10, 20, 30}},
        {"insertAt", [](OdIntArray& a) { a.insertAt(0, 5); }, {5, 10, 20, 30}},
        {"removeAt", [](OdIntArray& a) { a.removeAt(1); }, {10, 30}},
        {"removeSubArray", [](OdIntArray& a) { a.removeSubArray(0, 1); }, {30}},
        {"setAt", [](OdIntArray& a) { a.setAt(2, 3); }, {10, 20, 3}},
        {"write through []", [](OdIntArray& a) { a[0] = 1; }, {1, 20, 30}},
        {"write through an iterator", [](OdIntArray& a) { *a.begin() = 2; }, {2, 20, 30}},
        {"write through asArrayPtr", [](OdIntArray& a) { a.asArrayPtr()[1] = 7; }, {10, 7, 30}},
        {"resize", [](OdIntArray& a) { a.resize(1); }, {10}},
        {"reverse", [](OdIntArray& a) { a.reverse(); }, {30, 20, 10}},
        {"swap", [](OdIntArray& a) { a.swap(0, 2); }, {30, 20, 10}},
        {"remove a value", [](OdIntArray& a) { a.remove(20); }, {10, 30}},
        {"clear", [](OdIntArray& a) { a.clear(); }, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const OdIntArray original = threeValues();
        OdIntArray copy = original;
        // A plain copy only shares: both arrays point at one buffer.
        EXPECT_TRUE(copy.isShared());
        EXPECT_EQ(copy.getPtr(), original.getPtr());
        c.change(copy);
        EXPECT_EQ(copy, c.expected);
        EXPECT_EQ(original, threeValues());
        // Once the copy has detached, the original holds the only reference to the old buffer
        // again.
        EXPECT_FALSE(original.isShared());
    }
}

// Const indexing, const iteration and contains() must not detach.
TEST(OdArray, ReadingKeepsTheBufferShared)
{
    const OdIntArray original = threeValues();
    const OdIntArray copy = original;
    int sum = 0;
    for (int v : copy)
        sum += copy[1] + v;
    // Each of the three passes adds copy[1] = 20 plus the element: 30 + 40 + 50 = 120.
    EXPECT_EQ(sum, 120);
    EXPECT_TRUE(copy.contains(30));
    EXPECT_EQ(copy.getPtr(), original.getPtr());
}

// The error is OdError_InvalidIndex, whose code is 28.
TEST(OdArray, IndexOutsideTheArrayThrows28AndChangesNothing)
{
    const struct
    {
        const char* what;
        Change change;
    } cases[] = {
        {"at past the end", [](OdIntArray& a) { a.at(3); }},
        {"at of a negative index", [](OdIntArray& a) { a.at(static_cast<unsigned>(-1)); }},
        {"[] past the end", [](OdIntArray& a) { a[3] = 1; }},
        {"setAt", [](OdIntArray& a) { a.setAt(3, 1); }},
        {"removeAt", [](OdIntArray& a) { a.removeAt(3); }},
        {"insertAt beyond the end", [](OdIntArray& a) { a.insertAt(4, 1); }},
        {"removeSubArray past the end", [](OdIntArray& a) { a.removeSubArray(1, 3); }},
        {"removeSubArray reversed", [](OdIntArray& a) { a.removeSubArray(2, 1); }},
        {"swap", [](OdIntArray& a) { a.swap(0, 3); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        OdIntArray a = threeValues();
        // The extra copy keeps the buffer shared while the bad call runs, so the check also covers
        // the shared path.
        const OdIntArray shared = a;
        EXPECT_THROW(c.change(a), OdError_InvalidIndex);
        EXPECT_EQ(a, threeValues());
    }
}

TEST(OdArray, EmptyArrayHasNoFirstOrLastElement)
{
    const struct
    {
        const char* what;
        Change change;
    } cases[] = {
        {"first", [](OdIntArray& a) { a.first(); }},
        {"last", [](OdIntArray& a) { a.last(); }},
        {"removeFirst", [](OdIntArray& a) { a.removeFirst(); }},
        {"removeLast", [](OdIntArray& a) { a.removeLast(); }},
        {"at 0", [](OdIntArray& a) { a.at(0); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        OdIntArray empty;
        EXPECT_THROW(c.change(empty), OdError_InvalidIndex);
    }
    OdIntArray a;
    a.insertAt(0, 1); // inserting at size() appends
    EXPECT_EQ(a, OdIntArray{1});
}

TEST(OdArray, EqualityIsElementByElement)
{
    EXPECT_EQ(OdIntArray({1, 2}), OdIntArray({1, 2}));
    EXPECT_NE(OdIntArray({1, 2}), OdIntArray({2, 1}));
    EXPECT_NE(OdIntArray({1}), OdIntArray({1, 1}));
    EXPECT_EQ(OdIntArray(), OdIntArray(8)); // reserved room is not content
    // Writing through the outer copy must change neither the outer nor the inner array of nested.
    OdArray<OdIntArray> nested{{1}, {2, 3}};
    OdArray<OdIntArray> copy = nested;
    copy[1].append(4);
    EXPECT_EQ(nested[1], OdIntArray({2, 3}));
}
