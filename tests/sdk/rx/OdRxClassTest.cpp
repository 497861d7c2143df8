// Registration, creation by name, casting and protocol-extension lookup of run-time classes.
#include "rx/OdRxClass.h"

#include <gtest/gtest.h>

namespace rxtest
{
class Shape : public OdRxObject
{
    OD_RX_DECLARE_MEMBERS(Shape);

public:
    int sides = 0;
};

class Square : public Shape
{
    OD_RX_DECLARE_MEMBERS(Square);
};

class Painter : public OdRxObject
{
    OD_RX_DECLARE_MEMBERS(Painter);

public:
    virtual const wchar_t* colour() const { return L"plain"; }
};

class RedPainter : public Painter
{
public:
    const wchar_t* colour() const override { return L"red"; }
};

OD_RX_CONS_DEFINE_MEMBERS(Shape, OdRxObject)
OD_RX_CONS_DEFINE_MEMBERS(Square, Shape)
OD_RX_NO_CONS_DEFINE_MEMBERS(Painter, OdRxObject)

struct Registered : ::testing::Test
{
    void SetUp() override
    {
        Shape::rxInit();
        Square::rxInit();
        Painter::rxInit();
    }
    void TearDown() override
    {
        Painter::rxUninit();
        Square::rxUninit();
        Shape::rxUninit();
    }
};
} // namespace rxtest
using namespace rxtest;

TEST(OdRxClass, UnregisteredClassHasNoDescriptionAndCannotBeCreated)
{
    EXPECT_EQ(Shape::desc(), nullptr);
    try
    {
        Shape::createObject();
        FAIL() << "expected OdError";
    }
    catch (const OdError& e)
    {
        EXPECT_EQ(e.code(), eNotRegistered);
    }
    try
    {
        Shape::rxUninit();
        FAIL() << "expected OdError";
    }
    catch (const OdError& e)
    {
        EXPECT_EQ(e.code(), eNotRegistered);
    }
}

TEST_F(Registered, SecondRegistrationThrows315)
{
    try
    {
        Shape::rxInit();
        FAIL() << "expected OdError";
    }
    catch (const OdError& e)
    {
        EXPECT_EQ(e.code(), eAlreadyRegistered);
    }
    EXPECT_EQ(odrxGetClass(L"Shape"), Shape::desc());
}

TEST_F(Registered, CreatesByNameAndCastsAlongTheHierarchy)
{
    OdRxObjectPtr obj = odrxCreateObject(L"Square");
    ASSERT_FALSE(obj.isNull());
    EXPECT_EQ(obj->isA(), Square::desc());
    EXPECT_TRUE(obj->isKindOf(Shape::desc()));
    EXPECT_FALSE(Square::cast(obj).isNull());
    EXPECT_FALSE(Shape::cast(obj).isNull());
    EXPECT_TRUE(Painter::cast(obj).isNull());
    EXPECT_THROW(OdSmartPtr<Painter> p(obj), OdError_NotThatKindOfClass);
    EXPECT_TRUE(odrxCreateObject(L"NoSuchClass").isNull());
    EXPECT_TRUE(Square::desc()->isDerivedFrom(OdRxObject::desc()));
}

TEST_F(Registered, QueryXAsksOwnClassThenExtensionsOfTheClassChain)
{
    OdStaticRxObject<Painter> plain;
    OdStaticRxObject<RedPainter> red;
    EXPECT_TRUE(Shape::desc()->addX(Painter::desc(), &plain).isNull());
    OdSmartPtr<Shape> square = Square::createObject();
    EXPECT_EQ(square->queryX(Painter::desc()), &plain); // found on the parent class
    EXPECT_EQ(Square::desc()->addX(Painter::desc(), &red).get(), nullptr);
    EXPECT_EQ(OdSmartPtr<Painter>(square)->colour(), std::wstring(L"red")); // own class wins
    EXPECT_EQ(Square::desc()->delX(Painter::desc()).get(), &red);
    EXPECT_EQ(square->queryX(Painter::desc()), &plain);
    EXPECT_EQ(square->queryX(Shape::desc()), square.get());
    Shape::desc()->delX(Painter::desc());
    EXPECT_EQ(square->queryX(Painter::desc()), nullptr);
}
