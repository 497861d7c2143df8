// Registration, creation by name, casting and protocol-extension lookup of run-time classes.
#include "rx/OdRxClass.h"

#include "OdErrorMatchers.h"

#include <gtest/gtest.h>

#include <functional>

namespace rxtest
{
// Shape, Square and Cube form a chain of registered classes with pseudo-constructors. Painter is
// registered without one and serves as the protocol class for extensions.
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

class Cube : public Square
{
    OD_RX_DECLARE_MEMBERS(Cube);
};

class Painter : public OdRxObject
{
    OD_RX_DECLARE_MEMBERS(Painter);

public:
    // Only the pointer is kept, so the colour must outlive the painter; the tests pass string
    // literals.
    explicit Painter(const wchar_t* colour = L"plain") : m_colour(colour) {}
    const wchar_t* colour() const { return m_colour; }

private:
    const wchar_t* m_colour;
};

class RedPainter : public Painter
{
public:
    // RedPainter declares no class of its own, so it inherits Painter's isA and can be installed
    // as a Painter extension.
    RedPainter() : Painter(L"red") {}
};

// An object of a class registered without a C++ class of its own.
class Tagged : public OdRxObject
{
public:
    // Set by the test that registers the class and reset to null afterwards.
    static inline OdRxClass* s_class = nullptr;
    OdRxClass* isA() const override { return s_class; }
};

// Registered with a pseudo-constructor that makes a Shape instead.
class Impostor : public OdRxObject
{
    OD_RX_DECLARE_MEMBERS(Impostor);
};

// These define the class descriptions; a class is registered only when its rxInit runs, as in
// SetUp.
OD_RX_CONS_DEFINE_MEMBERS(Shape, OdRxObject)
OD_RX_CONS_DEFINE_MEMBERS(Square, Shape)
OD_RX_CONS_DEFINE_MEMBERS(Cube, Square)
OD_RX_NO_CONS_DEFINE_MEMBERS(Painter, OdRxObject)
OD_RX_DEFINE_MEMBERS_EX(Impostor, OdRxObject, []() -> OdRxObjectPtr { return Shape::createObject(); }, 0, 0, 0,
                        OdString(), OdString(), 0)

struct Registered : ::testing::Test
{
    void SetUp() override
    {
        // Parents are registered before children and removed after them. Registering needs a
        // registered parent, and removing a parent that still has a child fails with
        // eInvalidContext.
        Shape::rxInit();
        Square::rxInit();
        Cube::rxInit();
        Painter::rxInit();
    }
    void TearDown() override
    {
        Painter::rxUninit();
        Cube::rxUninit();
        Square::rxUninit();
        Shape::rxUninit();
    }
};

} // namespace rxtest
using namespace rxtest;

TEST(OdRxClass, UnregisteredClassHasNoDescriptionAndCannotBeCreated)
{
    // Outside the fixture nothing is registered: there is no description, a cast of null answers
    // null, and creation and removal fail with eNotRegistered.
    EXPECT_EQ(Shape::desc(), nullptr);
    EXPECT_TRUE(Shape::cast(nullptr).isNull());
    EXPECT_OD_ERROR(Shape::createObject(), eNotRegistered);
    EXPECT_OD_ERROR(Shape::rxUninit(), eNotRegistered);
}

TEST_F(Registered, RegistrationAndRemovalErrors)
{
    // A class description that was never registered, used both as an unknown parent and as an
    // unknown class to remove.
    OdStaticRxObject<OdRxClass> stray(L"Stray", OdRxObject::desc(), nullptr, 0, 0, 0, OdString(), OdString(),
                                      nullptr, 0);
    // Each case runs one call that must fail with the given error.
    const struct
    {
        const char* what;
        std::function<void()> action;
        OdResult expected;
    } cases[] = {
        {"second rxInit", [] { Shape::rxInit(); }, eAlreadyRegistered},
        {"second newOdRxClass by name", [] { newOdRxClass(L"Square", OdRxObject::desc()); }, eAlreadyRegistered},
        {"unregistered parent", [&] { newOdRxClass(L"Orphan", &stray); }, eNotRegistered},
        {"no parent", [] { newOdRxClass(L"Orphan", nullptr); }, eNotRegistered},
        {"remove null", [] { deleteOdRxClass(nullptr); }, eNotRegistered},
        {"remove unknown", [&] { deleteOdRxClass(&stray); }, eNotRegistered},
        {"remove the root", [] { deleteOdRxClass(OdRxObject::desc()); }, eNotRegistered},
        {"remove a parent before its child", [] { Square::rxUninit(); }, eInvalidContext},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_OD_ERROR(c.action(), c.expected);
    }
    // Failed calls change nothing.
    EXPECT_EQ(odrxGetClass(L"Square"), Square::desc());
    EXPECT_EQ(odrxGetClass(L"Orphan"), nullptr);
    // Cube is still hung under Square after the refused removal of Square.
    EXPECT_EQ(Cube::desc()->myParent(), Square::desc());
}

TEST_F(Registered, RegistrationKeepsClassData)
{
    const OdString name = L"DataHolder";
    // The arguments after the parent are kept as given: version 25, maintenance version 55, proxy
    // flags 1153, the DXF name, the application name and custom flags 128. The new class is then
    // found by its DXF name and is last among the registered classes.
    OdRxClass* cls = newOdRxClass(name, Shape::desc(), nullptr, 25, 55, 1153, L"FX_BLOCK_GRAPH", L"FXDBCB Classes",
                                  nullptr, 128);
    int maintenance = 0;
    EXPECT_EQ(cls->getClassVersion(&maintenance), 25);
    EXPECT_EQ(maintenance, 55);
    EXPECT_EQ(cls->proxyFlags(), 1153);
    EXPECT_EQ(cls->customFlags(), 128);
    EXPECT_EQ(cls->appName(), L"FXDBCB Classes");
    EXPECT_EQ(odrxGetClassByDxfName(L"FX_BLOCK_GRAPH"), cls);
    EXPECT_EQ(odrxRegisteredClasses().back(), cls);
    deleteOdRxClass(cls);
    // After removal the name lookup answers null again.
    EXPECT_EQ(odrxGetClass(name), nullptr);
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
    EXPECT_TRUE(Cube::cast(obj).isNull());
    // A typed smart pointer built from an object of the wrong kind throws, where cast answers
    // null.
    EXPECT_THROW(OdSmartPtr<Painter> p(obj), OdError_NotThatKindOfClass);
    EXPECT_TRUE(odrxCreateObject(L"NoSuchClass").isNull());
    EXPECT_TRUE(odrxCreateObject(L"Painter").isNull()); // no pseudo-constructor
    EXPECT_TRUE(Painter::createObject().isNull());
    EXPECT_TRUE(Square::desc()->isDerivedFrom(OdRxObject::desc()));
    EXPECT_FALSE(Shape::desc()->isDerivedFrom(Square::desc()));
}

TEST_F(Registered, CreateObjectOfAClassWhoseConstructorMakesAnotherKindThrows63)
{
    Impostor::rxInit();
    // createObject on the class checks that the made object is of that class, and fails because
    // the pseudo-constructor made a Shape.
    EXPECT_OD_ERROR(Impostor::createObject(), eNotThatKindOfClass);
    // Creation by name does not check: it answers what the constructor made.
    EXPECT_EQ(odrxCreateObject(L"Impostor")->isA(), Shape::desc());
    Impostor::rxUninit();
}

TEST_F(Registered, ClassDescriptionsAreRunTimeObjectsToo)
{
    // A class description's own class is OdRxClass, and querying it for the root protocol answers
    // the description itself.
    OdRxObjectPtr cls(Square::desc());
    EXPECT_EQ(cls->isA(), OdRxClass::desc());
    EXPECT_NO_THROW(OdSmartPtr<OdRxClass> typed(cls));
    EXPECT_EQ(cls->queryX(OdRxObject::desc()), cls.get());
}

TEST_F(Registered, QueryXAsksOwnClassThenItsExtensionsThenTheParent)
{
    // Painter extensions told apart by their colour; squareStandIn is a Square used as an
    // extension for the Square protocol.
    OdStaticRxObject<Painter> onShape(L"shape");
    OdStaticRxObject<Painter> onSquare(L"square");
    OdStaticRxObject<Painter> onCube(L"cube");
    OdStaticRxObject<Square> squareStandIn;
    // The object queried in every case, made by Cube's pseudo-constructor.
    OdSmartPtr<Cube> cube = Cube::createObject();
    struct Extension
    {
        OdRxClass* (*on)();
        OdRxClass* (*protocol)();
        OdRxObject* ext;
    };
    const struct
    {
        const char* what;
        std::vector<Extension> extensions;
        OdRxClass* (*protocol)();
        const OdRxObject* expected; // the cube itself when self is set
        bool self;
    } cases[] = {
        {"own class", {}, &Cube::desc, nullptr, true},
        {"a parent class", {}, &Shape::desc, nullptr, true},
        {"the root", {}, &OdRxObject::desc, nullptr, true},
        {"unrelated class without extension", {}, &Painter::desc, nullptr, false},
        {"extension on a parent", {{&Shape::desc, &Painter::desc, &onShape}}, &Painter::desc, &onShape, false},
        {"nearest class wins",
         {{&Shape::desc, &Painter::desc, &onShape}, {&Square::desc, &Painter::desc, &onSquare}},
         &Painter::desc,
         &onSquare,
         false},
        {"own class's extension first",
         {{&Square::desc, &Painter::desc, &onSquare}, {&Cube::desc, &Painter::desc, &onCube}},
         &Painter::desc,
         &onCube,
         false},
        {"own class before its extensions", {{&Cube::desc, &Cube::desc, nullptr}}, &Cube::desc, nullptr, true},
        {"extension on the class before the parent's identity",
         {{&Cube::desc, &Square::desc, &squareStandIn}},
         &Square::desc,
         &squareStandIn,
         false},
    };
    // An extension given with no object is installed as this Cube, so it is of its Cube protocol.
    // The query must still answer the cube itself, showing its own class is checked before
    // extensions.
    OdStaticRxObject<Cube> cubeStandIn;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Extensions are installed before the query and removed after it, so no case sees
        // another's.
        for (const Extension& e : c.extensions)
            e.on()->addX(e.protocol(), e.ext ? e.ext : &cubeStandIn);
        // With self set, the query must answer the queried object, because its class is or derives
        // from the protocol.
        EXPECT_EQ(cube->queryX(c.protocol()), c.self ? cube.get() : c.expected);
        for (const Extension& e : c.extensions)
            e.on()->delX(e.protocol());
    }
}

TEST_F(Registered, ExtensionsAreSwappedAndRestored)
{
    OdStaticRxObject<Painter> plain;
    OdStaticRxObject<RedPainter> red;
    // addX answers the extension it replaced, null the first time.
    EXPECT_TRUE(Shape::desc()->addX(Painter::desc(), &plain).isNull());
    EXPECT_EQ(Shape::desc()->addX(Painter::desc(), &red).get(), &plain); // install answers the previous one
    OdSmartPtr<Shape> square = Square::createObject();
    // The Square finds the extension installed on its parent Shape.
    EXPECT_EQ(OdSmartPtr<Painter>(square)->colour(), std::wstring(L"red"));
    EXPECT_EQ(Shape::desc()->addX(Painter::desc(), &plain).get(), &red); // uninstall restores the previous one
    EXPECT_EQ(Painter::cast(square)->colour(), std::wstring(L"plain"));
    // x answers the same extension as queryX, but throws when there is none, as the last line
    // shows.
    EXPECT_EQ(square->x(Painter::desc()).get(), &plain);
    EXPECT_EQ(Shape::desc()->getX(Painter::desc()).get(), &plain);
    EXPECT_TRUE(Square::desc()->getX(Painter::desc()).isNull()); // getX looks at that class only
    // delX answers the extension it removed.
    EXPECT_EQ(Shape::desc()->delX(Painter::desc()).get(), &plain);
    EXPECT_EQ(square->queryX(Painter::desc()), nullptr);
    EXPECT_THROW(square->x(Painter::desc()), OdError_NotThatKindOfClass);
}

TEST_F(Registered, AnExtensionMustBeOfItsProtocolClass)
{
    OdStaticRxObject<Square> notAPainter;
    EXPECT_THROW(Shape::desc()->addX(Painter::desc(), &notAPainter), OdError_NotThatKindOfClass);
    // The refused addX leaves no extension behind.
    EXPECT_TRUE(Shape::desc()->getX(Painter::desc()).isNull());
}

TEST_F(Registered, RemovingAProtocolClassDropsItsExtensions)
{
    // A protocol class with no C++ type of its own; Tagged answers it as isA, so ext counts as of
    // the protocol class.
    OdRxClass* protocol = newOdRxClass(L"TransientProtocol", OdRxObject::desc());
    Tagged::s_class = protocol;
    OdSmartPtr<Tagged> ext = OdRxObjectImpl<Tagged>::createObject();
    Square::desc()->addX(protocol, ext);
    // Two references: ext itself and the one Square's description keeps.
    EXPECT_EQ(ext->numRefs(), 2);
    deleteOdRxClass(protocol);
    // A class registered later at the same address must not find it.
    EXPECT_EQ(ext->numRefs(), 1);
    Tagged::s_class = nullptr;
}

TEST_F(Registered, StaticObjectsAreNeverFreedByCounting)
{
    OdStaticRxObject<Square> standing;
    {
        OdSmartPtr<Square> a(&standing);
        OdSmartPtr<Shape> b = a;
        standing.release();
        // The count of a static object stays 1 whatever it takes, here two smart pointers and an
        // extra release.
        EXPECT_EQ(standing.numRefs(), 1);
    }
    EXPECT_EQ(standing.isA(), Square::desc()); // still alive; the sanitizer would flag a delete
    // A created object is counted: 1 for counted, 2 while another shares it, and 1 again after.
    OdSmartPtr<Square> counted = Square::createObject();
    EXPECT_EQ(counted->numRefs(), 1);
    {
        OdSmartPtr<Shape> another = counted;
        EXPECT_EQ(counted->numRefs(), 2);
    }
    EXPECT_EQ(counted->numRefs(), 1);
}
