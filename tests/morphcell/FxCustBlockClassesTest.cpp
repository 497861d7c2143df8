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
#include "database/FxCustBlockParameter.h"
#include "database/FxCustBlockPointParameter.h"
#include "database/FxCustBlockPolarGrip.h"
#include "database/FxCustBlockPolarParameter.h"
#include "database/FxCustBlockProxyElement.h"
#include "database/FxCustBlockRotationGrip.h"
#include "database/FxCustBlockRotationParameter.h"
#include "database/FxCustBlockSettingsElement.h"
#include "database/FxCustBlockTableGrip.h"
#include "database/FxCustBlockVisibilityGrip.h"
#include "database/FxCustBlockXYGrip.h"
#include "database/FxCustBlockXYParameter.h"
#include "database/FxDbCustBlockGraph.h"

#include "db/OdDbObjectReactor.h"
#include "rx/OdRxClass.h"

#include <gtest/gtest.h>

namespace
{
void expectError(void (*action)(), OdResult code)
{
    try
    {
        action();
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
    FxCustBlockClasses::RegisterAll();
    const struct
    {
        OdRxClass* (*desc)();
        const wchar_t* name;
        OdRxClass* (*parent)();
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
        {&CFxCustBlockGraphReactor::desc, L"CFxCustBlockGraphReactor", &OdDbObjectReactor::desc, true},
    };
    const std::vector<OdRxClass*> order = odrxRegisteredClasses();
    std::size_t previous = 0;
    for (const auto& row : rows)
    {
        SCOPED_TRACE(OdString(row.name).toUtf8());
        OdRxClass* cls = row.desc();
        ASSERT_NE(cls, nullptr);
        EXPECT_EQ(cls->name(), row.name);
        EXPECT_EQ(cls->myParent(), row.parent());
        EXPECT_EQ(!cls->create().isNull(), row.creatable);
        const std::size_t position = std::find(order.begin(), order.end(), cls) - order.begin();
        EXPECT_GT(position, previous);
        previous = position;
        if (cls != CFxDbCustBlockGraph::desc())
        {
            EXPECT_TRUE(cls->dxfName().isEmpty());
            EXPECT_TRUE(cls->appName().isEmpty());
        }
    }
    EXPECT_EQ(odrxGetClass(L"CFxCustBlockElement"), CFxCustBlockElement::desc());
    EXPECT_FALSE(CFxCustBlockProxyElement::createObject().isNull());

    OdRxClass* graph = CFxDbCustBlockGraph::desc();
    int maintenance = 0;
    EXPECT_EQ(graph->getClassVersion(&maintenance), 25);
    EXPECT_EQ(maintenance, 55);
    EXPECT_EQ(graph->proxyFlags(), 1153);
    EXPECT_EQ(graph->customFlags(), 128);
    EXPECT_EQ(graph->dxfName(), L"FX_BLOCK_GRAPH");
    EXPECT_EQ(graph->appName(), L"FXDBCB Classes");
    EXPECT_EQ(odrxGetClassByDxfName(L"FX_BLOCK_GRAPH"), graph);
    EXPECT_FALSE(CFxDbCustBlockGraph::createObject().isNull());

    expectError(&FxCustBlockClasses::RegisterAll, eAlreadyRegistered);
    expectError([] { CFxDbCustBlockGraph::rxInit(); }, eAlreadyRegistered);

    FxCustBlockClasses::UnregisterAll();
    for (const auto& row : rows)
        EXPECT_EQ(row.desc(), nullptr);
    expectError(&FxCustBlockClasses::UnregisterAll, eNotRegistered);
    expectError([] { CFxDbCustBlockGraph::createObject(); }, eNotRegistered);
    expectError([] { CFxCustBlockSettingsElement::createObject(); }, eNotRegistered);

    FxCustBlockClasses::RegisterAll();
    FxCustBlockClasses::UnregisterAll();
}

TEST(CustBlockClasses, TheGraphRegistrationTakesTheApplicationNameCallback)
{
    FxCustBlockClasses::RegisterAll();
    CFxDbCustBlockGraph::rxUninit();
    const AppNameChangeFuncPtr callback = [](const OdRxClass*, OdString&, int) {};
    CFxDbCustBlockGraph::rxInit(callback);
    EXPECT_EQ(CFxDbCustBlockGraph::desc()->appNameCallbackPtr(), callback);
    EXPECT_EQ(CFxDbCustBlockGraph::desc()->proxyFlags(), 1153);
    FxCustBlockClasses::UnregisterAll();
}
