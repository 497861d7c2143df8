// Typed smart pointers: reference counting and the class check on assignment.
#include "rx/OdRxClass.h"

#include "OdErrorMatchers.h"

#include <gtest/gtest.h>

#include <functional>

namespace smartptrtest
{
// Animal and Plant derive only from OdRxObject and are unrelated to each other, so an Animal held
// as an OdRxObjectPtr must fail the class check of OdSmartPtr<Plant>.
class Animal : public OdRxObject
{
    OD_RX_DECLARE_MEMBERS(Animal);
};
class Plant : public OdRxObject
{
    OD_RX_DECLARE_MEMBERS(Plant);
};
OD_RX_CONS_DEFINE_MEMBERS(Animal, OdRxObject)
OD_RX_CONS_DEFINE_MEMBERS(Plant, OdRxObject)

struct SmartPtr : ::testing::Test
{
    // Both classes are registered before each test and unregistered afterwards in the reverse
    // order, so each test begins with the same two classes in place.
    void SetUp() override
    {
        Animal::rxInit();
        Plant::rxInit();
    }
    void TearDown() override
    {
        Plant::rxUninit();
        Animal::rxUninit();
    }
};

using PlantPtr = OdSmartPtr<Plant>;
} // namespace smartptrtest
using namespace smartptrtest;

TEST_F(SmartPtr, EveryWayOfAssigningAnotherClassThrowsWhileCastAnswersNull)
{
    const struct
    {
        const char* how;
        // Each entry turns a base-class pointer into a PlantPtr by a different route, and the loop
        // below puts every route through the same checks.
        std::function<PlantPtr(const OdRxObjectPtr&)> assign;
    } ways[] = {
        {"copy initialisation", [](const OdRxObjectPtr& p) { PlantPtr q = p; return q; }},
        {"assignment of a smart pointer", [](const OdRxObjectPtr& p) { PlantPtr q; q = p; return q; }},
        {"assignment of a raw pointer", [](const OdRxObjectPtr& p) { PlantPtr q; q = p.get(); return q; }},
        {"construction from a raw pointer", [](const OdRxObjectPtr& p) { return PlantPtr(p.get()); }},
        {"taking over a reference",
         [](const OdRxObjectPtr& p) {
             // kOdRxObjAttach takes over a reference without adding one, so the lambda adds that
             // reference itself first. The null check keeps a null pointer from being
             // dereferenced.
             if (p)
                 p->addRef();
             return PlantPtr(p.get(), kOdRxObjAttach);
         }},
    };
    const OdRxObjectPtr animal = Animal::createObject();
    const OdRxObjectPtr plant = Plant::createObject();
    for (const auto& way : ways)
    {
        SCOPED_TRACE(way.how);
        EXPECT_THROW(way.assign(animal), OdError_NotThatKindOfClass);
        // createObject leaves one reference, held by animal. A count of 1 after the throw shows
        // that the failing route neither kept its added reference nor dropped the caller's.
        EXPECT_EQ(animal->numRefs(), 1); // nothing leaked or over-released
        EXPECT_EQ(way.assign(plant).get(), plant.get());
        // The PlantPtr returned by assign is a temporary that dies at the end of the previous
        // statement, so only plant's own reference is left.
        EXPECT_EQ(plant->numRefs(), 1);
        // A null source skips the class check and gives a null PlantPtr, even on routes that would
        // throw for an Animal.
        EXPECT_TRUE(way.assign(OdRxObjectPtr()).isNull()); // null stays null, no check
    }
    // cast is the non-throwing check: a wrong class gives null, and the right class gives the same
    // object.
    EXPECT_TRUE(Plant::cast(animal).isNull());
    EXPECT_EQ(Plant::cast(plant).get(), plant.get());
}

TEST_F(SmartPtr, FailedAssignmentKeepsThePreviousObject)
{
    PlantPtr kept = Plant::createObject();
    Plant* before = kept.get();
    const OdRxObjectPtr animal = Animal::createObject();
    // The throw happens before kept lets go of its object, so kept still holds the Plant with its
    // single reference.
    EXPECT_THROW(kept = animal, OdError_NotThatKindOfClass);
    EXPECT_EQ(kept.get(), before);
    EXPECT_EQ(kept->numRefs(), 1);
}

TEST_F(SmartPtr, CountsReferencesThroughCopiesMovesAndDetach)
{
    OdSmartPtr<Animal> a = Animal::createObject();
    OdRxObjectPtr base = a; // derived to base: no check needed
    // a and base share the one object, so it has two references: createObject's and the copy's.
    EXPECT_EQ(a->numRefs(), 2);
    OdSmartPtr<Animal> moved = std::move(a);
    EXPECT_TRUE(a.isNull());
    EXPECT_EQ(moved->numRefs(), 2);
    // detach hands the reference over to the raw pointer without releasing it, so the count stays
    // at 2. attach then takes that reference back without adding one.
    Animal* raw = moved.detach();
    EXPECT_EQ(raw->numRefs(), 2);
    OdSmartPtr<Animal> attached;
    attached.attach(raw);
    EXPECT_EQ(attached->numRefs(), 2);
    base = nullptr;
    EXPECT_EQ(attached->numRefs(), 1);
    // The temporary built from raw adds a reference and drops it again, so the comparison leaves
    // the count at 1.
    EXPECT_TRUE(attached == OdSmartPtr<Animal>(raw));
    attached.release();
    EXPECT_TRUE(attached.isNull());
}

TEST_F(SmartPtr, DereferencingNullThrows20)
{
    OdSmartPtr<Animal> none;
    // operator-> on a null pointer throws OdError with eNullObjectPointer. ASSERT_OD_ERROR ends
    // the test if it does not.
    ASSERT_OD_ERROR(none->isA(), eNullObjectPointer);
}
