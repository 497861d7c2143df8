// The virtual table of OdRxObject: module classes append their virtuals after its fixed slots.
#include "rx/OdRxClass.h"

#include "OdErrorMatchers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace
{
class Appending : public OdRxObject
{
public:
    virtual int firstOwnVirtual() const { return 1; }
};

// Under the Itanium C++ ABI a pointer to a virtual member function holds 1 + the byte offset of its
// slot in the virtual table; the destructor takes the first two slots (complete and deleting).
template <class MemberFunction> std::ptrdiff_t slotOf(MemberFunction function)
{
    struct Representation
    {
        std::uintptr_t pointer;
        std::ptrdiff_t adjustment;
    } representation;
    static_assert(sizeof(function) == sizeof(representation));
    std::memcpy(&representation, &function, sizeof representation);
    return static_cast<std::ptrdiff_t>((representation.pointer - 1) / sizeof(void*));
}
} // namespace

TEST(OdRxObject, VirtualSlotsComeInTheFixedOrder)
{
#if defined(__GNUC__) && !defined(_WIN32)
    const struct
    {
        const char* name;
        std::ptrdiff_t slot;
    } expected[] = {
        {"queryX", slotOf(&OdRxObject::queryX)},      {"x", slotOf(&OdRxObject::x)},
        {"isA", slotOf(&OdRxObject::isA)},            {"addRef", slotOf(&OdRxObject::addRef)},
        {"release", slotOf(&OdRxObject::release)},    {"numRefs", slotOf(&OdRxObject::numRefs)},
        {"clone", slotOf(&OdRxObject::clone)},        {"copyFrom", slotOf(&OdRxObject::copyFrom)},
        {"comparedTo", slotOf(&OdRxObject::comparedTo)}, {"isEqualTo", slotOf(&OdRxObject::isEqualTo)},
    };
    std::ptrdiff_t slot = 2; // after the two destructor entries
    for (const auto& e : expected)
    {
        SCOPED_TRACE(e.name);
        EXPECT_EQ(e.slot, slot++);
    }
    EXPECT_EQ(slotOf(&Appending::firstOwnVirtual), slot);
#else
    GTEST_SKIP() << "slot layout checked for the Itanium C++ ABI only";
#endif
}

TEST(OdRxObject, BaseBehaviourOfAnUnregisteredObject)
{
    OdStaticRxObject<Appending> a;
    OdStaticRxObject<Appending> b;
    EXPECT_EQ(a.isA(), OdRxObject::desc());
    EXPECT_EQ(a.comparedTo(&a), OdRx::kEqual);
    EXPECT_EQ(a.comparedTo(&b), OdRx::kNotOrderable);
    EXPECT_TRUE(a.isEqualTo(&a));
    EXPECT_FALSE(a.isEqualTo(&b));
    EXPECT_EQ(a.queryX(OdRxObject::desc()), &a);
    EXPECT_EQ(a.queryX(nullptr), nullptr);
    ASSERT_OD_ERROR(a.copyFrom(&b), eNotImplemented);
}
