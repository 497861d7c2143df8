// The module's class table: names, parents, creatability and registration data of every class,
// registration order errors and removal.
#include "FxCustBlockClasses.h"

#include "database/FxCustBlock2PointParameter.h"
#include "database/FxCustBlockAction.h"
#include "database/FxCustBlockAlignmentGrip.h"
#include "database/FxCustBlockAlignmentParameter.h"
#include "database/FxCustBlockBaseGrip.h"
#include "database/FxCustBlockBasePointParameter.h"
#include "database/FxCustBlockElement.h"
#include "database/FxCustBlockFlipGrip.h"
#include "database/FxCustBlockGraphReactor.h"
#include "database/FxCustBlockGrip.h"
#include "database/FxCustBlockLinearGrip.h"
#include "database/FxCustBlockLinearParameter.h"
#include "database/FxCustBlockLookupGrip.h"
#include "database/FxCustBlockMoveAction.h"
#include "database/FxCustBlockParameter.h"
#include "database/FxCustBlockPointParameter.h"
#include "database/FxCustBlockPolarGrip.h"
#include "database/FxCustBlockPolarParameter.h"
#include "database/FxCustBlockPolarStretchAction.h"
#include "database/FxCustBlockProxyElement.h"
#include "database/FxCustBlockRotateAction.h"
#include "database/FxCustBlockRotationGrip.h"
#include "database/FxCustBlockRotationParameter.h"
#include "database/FxCustBlockScaleAction.h"
#include "database/FxCustBlockSettingsElement.h"
#include "database/FxCustBlockStretchAction.h"
#include "database/FxCustBlockTableGrip.h"
#include "database/FxCustBlockVisibilityGrip.h"
#include "database/FxCustBlockVisibilityParameter.h"
#include "database/FxCustBlockXYGrip.h"
#include "database/FxCustBlockXYParameter.h"
#include "database/FxDbCustBlockGraph.h"
#include "database/FxDbCustBlockReferenceProperty.h"
#include "database/FxDbCustBlockStorage.h"

#include "db/OdDbObjectReactor.h"
#include "rx/OdRxClass.h"

#include <gtest/gtest.h>

namespace
{
// Runs the action and requires it to throw an OdError with the given code. Returning without a
// throw is a failure, and other exception types escape to gtest.
void expectError(void (*action)(), OdResult code)
{
    try
    {
        action();
        // Reached only when the action did not throw.
        ADD_FAILURE() << "no error";
    }
    catch (const OdError& error)
    {
        EXPECT_EQ(error.code(), code);
    }
}
} // namespace

TEST(CustBlockClasses, EveryClassIsRegisteredUnderItsNameAfterItsParent)
{
    // Registration order is what is checked below. The test ends by unregistering everything, so
    // no class stays registered.
    FxCustBlockClasses::RegisterAll();
    const struct
    {
        // The accessors are kept as function pointers, so desc() is read again after
        // unregistration and can be seen to turn null.
        OdRxClass* (*desc)();
        const wchar_t* name;
        OdRxClass* (*parent)();
        // Rows marked false are base classes whose create() must give a null object.
        bool creatable;
    } rows[] = {
        {&CFxCustBlockElement::desc, L"CFxCustBlockElement", &OdRxObject::desc, false},
        {&CFxCustBlockProxyElement::desc, L"CFxCustBlockProxyElement", &CFxCustBlockElement::desc, true},
        {&CFxCustBlockSettingsElement::desc, L"CFxCustBlockSettingsElement", &CFxCustBlockElement::desc, true},
        {&CFxCustBlockParameter::desc, L"CFxCustBlockParameter", &CFxCustBlockElement::desc, false},
        {&CFxCustBlock2PointParameter::desc, L"CFxCustBlock2PointParameter", &CFxCustBlockParameter::desc, false},
        {&CFxCustBlockAction::desc, L"CFxCustBlockAction", &CFxCustBlockElement::desc, false},
        {&CFxCustBlockGrip::desc, L"CFxCustBlockGrip", &CFxCustBlockElement::desc, false},
        {&CFxCustBlockPointParameter::desc, L"CFxCustBlockPointParameter", &CFxCustBlockParameter::desc, true},
        {&CFxCustBlockLinearParameter::desc, L"CFxCustBlockLinearParameter", &CFxCustBlock2PointParameter::desc, true},
        {&CFxCustBlockRotationParameter::desc, L"CFxCustBlockRotationParameter", &CFxCustBlockParameter::desc, true},
        {&CFxCustBlockPolarParameter::desc, L"CFxCustBlockPolarParameter", &CFxCustBlock2PointParameter::desc, true},
        {&CFxCustBlockXYParameter::desc, L"CFxCustBlockXYParameter", &CFxCustBlockParameter::desc, true},
        {&CFxCustBlockBasePointParameter::desc, L"CFxCustBlockBasePointParameter", &CFxCustBlockParameter::desc, true},
        {&CFxCustBlockAlignmentParameter::desc, L"CFxCustBlockAlignmentParameter", &CFxCustBlockParameter::desc, true},
        {&CFxCustBlockVisibilityParameter::desc, L"CFxCustBlockVisibilityParameter", &CFxCustBlockParameter::desc, true},
        {&CFxCustBlockMoveAction::desc, L"CFxCustBlockMoveAction", &CFxCustBlockAction::desc, true},
        {&CFxCustBlockStretchAction::desc, L"CFxCustBlockStretchAction", &CFxCustBlockAction::desc, true},
        {&CFxCustBlockScaleAction::desc, L"CFxCustBlockScaleAction", &CFxCustBlockAction::desc, true},
        {&CFxCustBlockRotateAction::desc, L"CFxCustBlockRotateAction", &CFxCustBlockAction::desc, true},
        {&CFxCustBlockPolarStretchAction::desc, L"CFxCustBlockPolarStretchAction", &CFxCustBlockAction::desc, true},
        {&CFxCustBlockBaseGrip::desc, L"CFxCustBlockBaseGrip", &CFxCustBlockGrip::desc, true},
        {&CFxCustBlockPolarGrip::desc, L"CFxCustBlockPolarGrip", &CFxCustBlockGrip::desc, true},
        {&CFxCustBlockXYGrip::desc, L"CFxCustBlockXYGrip", &CFxCustBlockGrip::desc, true},
        {&CFxCustBlockLinearGrip::desc, L"CFxCustBlockLinearGrip", &CFxCustBlockGrip::desc, true},
        {&CFxCustBlockRotationGrip::desc, L"CFxCustBlockRotationGrip", &CFxCustBlockGrip::desc, true},
        {&CFxCustBlockFlipGrip::desc, L"CFxCustBlockFlipGrip", &CFxCustBlockGrip::desc, true},
        {&CFxCustBlockVisibilityGrip::desc, L"CFxCustBlockVisibilityGrip", &CFxCustBlockGrip::desc, true},
        {&CFxCustBlockLookupGrip::desc, L"CFxCustBlockLookupGrip", &CFxCustBlockGrip::desc, true},
        {&CFxCustBlockAlignmentGrip::desc, L"CFxCustBlockAlignmentGrip", &CFxCustBlockGrip::desc, true},
        {&CFxCustBlockTableGrip::desc, L"CFxCustBlockTableGrip", &CFxCustBlockGrip::desc, true},
        {&CFxDbCustBlockGraph::desc, L"FxDbCustBlockGraph", &OdDbObject::desc, true},
        {&CFxDbCustBlockStorage::desc, L"FxDbCustBlockStorage", &OdDbObject::desc, true},
        {&CFxCustBlockGraphReactor::desc, L"CFxCustBlockGraphReactor", &OdDbObjectReactor::desc, true},
        {&CFxDbCustBlockReferenceProperty::desc, L"CFxDbCustBlockReferenceProperty", &OdRxObject::desc, true},
    };
    // A snapshot of the registry order, taken to compare with the order of the rows.
    const std::vector<OdRxClass*> order = odrxRegisteredClasses();
    std::size_t previous = 0;
    for (const auto& row : rows)
    {
        SCOPED_TRACE(OdString(row.name).toUtf8());
        OdRxClass* cls = row.desc();
        ASSERT_NE(cls, nullptr);
        // The two database classes are registered under names without the leading "C".
        EXPECT_EQ(cls->name(), row.name);
        EXPECT_EQ(cls->myParent(), row.parent());
        // create() gives a non-null object exactly for the rows marked creatable.
        EXPECT_EQ(!cls->create().isNull(), row.creatable);
        // When a class is missing from the snapshot, find yields its end, so the position equals
        // the snapshot size.
        const std::size_t position = std::find(order.begin(), order.end(), cls) - order.begin();
        // The positions must strictly increase, so the classes must be registered in the order the
        // rows list them.
        EXPECT_GT(position, previous);
        previous = position;
        // These two database classes are left out because only they carry DXF and application
        // names, which are checked below.
        if (cls != CFxDbCustBlockGraph::desc() && cls != CFxDbCustBlockStorage::desc())
        {
            EXPECT_TRUE(cls->dxfName().isEmpty());
            EXPECT_TRUE(cls->appName().isEmpty());
        }
    }
    // Looking a class up by name yields the same class object that desc() returns.
    EXPECT_EQ(odrxGetClass(L"CFxCustBlockElement"), CFxCustBlockElement::desc());
    EXPECT_FALSE(CFxCustBlockProxyElement::createObject().isNull());

    // The two database classes carry the class data drawings record for them.
    const struct
    {
        OdRxClass* cls;
        const wchar_t* dxfName;
    } databaseClasses[] = {{CFxDbCustBlockGraph::desc(), L"FX_BLOCK_GRAPH"},
                           {CFxDbCustBlockStorage::desc(), L"FX_BLOCK_STORAGE"}};
    for (const auto& row : databaseClasses)
    {
        SCOPED_TRACE(OdString(row.dxfName).toUtf8());
        int maintenance = 0;
        // getClassVersion returns the version and writes the maintenance version through the
        // pointer.
        EXPECT_EQ(row.cls->getClassVersion(&maintenance), 25);
        EXPECT_EQ(maintenance, 55);
        EXPECT_EQ(row.cls->proxyFlags(), 1153);
        EXPECT_EQ(row.cls->customFlags(), 128);
        EXPECT_EQ(row.cls->dxfName(), row.dxfName);
        EXPECT_EQ(row.cls->appName(), L"FXDBCB Classes");
        // Looking up by DXF name yields the same class, which is how the class is found again by
        // that name.
        EXPECT_EQ(odrxGetClassByDxfName(row.dxfName), row.cls);
    }
    EXPECT_FALSE(CFxDbCustBlockGraph::createObject().isNull());
    EXPECT_FALSE(CFxDbCustBlockStorage::createObject().isNull());

    // Registering a second time throws eAlreadyRegistered, both for the whole set and for a single
    // database class.
    expectError(&FxCustBlockClasses::RegisterAll, eAlreadyRegistered);
    expectError([] { CFxDbCustBlockGraph::rxInit(); }, eAlreadyRegistered);
    expectError([] { CFxDbCustBlockStorage::rxInit(); }, eAlreadyRegistered);

    // After UnregisterAll, every desc() in the table returns null.
    FxCustBlockClasses::UnregisterAll();
    for (const auto& row : rows)
        EXPECT_EQ(row.desc(), nullptr);
    // A second unregistration throws eNotRegistered.
    expectError(&FxCustBlockClasses::UnregisterAll, eNotRegistered);
    // Creating an object of an unregistered class throws eNotRegistered rather than returning
    // null.
    expectError([] { CFxDbCustBlockGraph::createObject(); }, eNotRegistered);
    expectError([] { CFxCustBlockSettingsElement::createObject(); }, eNotRegistered);

    // Registering and unregistering again shows the cycle can be repeated, and it leaves nothing
    // registered for the next test.
    FxCustBlockClasses::RegisterAll();
    FxCustBlockClasses::UnregisterAll();
}

TEST(CustBlockClasses, TheDatabaseClassRegistrationsTakeTheApplicationNameCallback)
{
    // A lambda without captures converts to the plain function pointer type that the callback
    // needs.
    const AppNameChangeFuncPtr callback = [](const OdRxClass*, OdString&, int) {};
    const struct
    {
        void (*uninit)();
        void (*init)(AppNameChangeFuncPtr);
        OdRxClass* (*desc)();
    } rows[] = {{&CFxDbCustBlockGraph::rxUninit, &CFxDbCustBlockGraph::rxInit, &CFxDbCustBlockGraph::desc},
                {&CFxDbCustBlockStorage::rxUninit, &CFxDbCustBlockStorage::rxInit, &CFxDbCustBlockStorage::desc}};
    for (const auto& row : rows)
    {
        FxCustBlockClasses::RegisterAll();
        // Only the row's own class is removed; the rest of the set stays registered while it is
        // registered again.
        row.uninit();
        // This rxInit overload takes the application-name callback.
        row.init(callback);
        // The new registration keeps the callback and the same proxy flags as the full
        // registration.
        EXPECT_EQ(row.desc()->appNameCallbackPtr(), callback);
        EXPECT_EQ(row.desc()->proxyFlags(), 1153);
        // Each round ends with nothing registered, so the next round starts from a clean registry.
        FxCustBlockClasses::UnregisterAll();
    }
}
