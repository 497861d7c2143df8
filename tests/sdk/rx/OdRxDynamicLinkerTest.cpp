// The module loader: loading a module library calls its entry functions and start-up in order,
// unloading calls shut-down, deletes the module and closes the library; libraries that are not
// modules of this API version are refused.
#include "rx/OdRxClass.h"
#include "rx/OdRxDynamicLinker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// A function-local static, so the log exists whenever the test module first calls
// odTestModuleRecord.
std::vector<std::string>& moduleLog()
{
    static std::vector<std::string> log;
    return log;
}
} // namespace

/// Called by the test module (found among this program's exported symbols).
extern "C" __attribute__((visibility("default"))) void odTestModuleRecord(const char* what)
{
    // Each call records one step of the module's life, such as "version" or "initApp".
    moduleLog().push_back(what);
}

namespace
{
using Strings = std::vector<std::string>;

struct DynamicLinkerTest : ::testing::Test
{
    // Each test starts with an empty log.
    DynamicLinkerTest() { moduleLog().clear(); }
    ~DynamicLinkerTest() override
    {
        // unloadModule answers true while a load remains to undo. Since loads are counted, the
        // loop undoes every load the test left.
        while (odrxDynamicLinker()->unloadModule(OD_TEST_MODULE))
        {
        }
    }
};

TEST_F(DynamicLinkerTest, LoadAndUnloadCallTheModuleInOrder)
{
    // Starts at an error value, so the test sees loadModule set it to eOk.
    OdResult status = eNotImplemented;
    OdRxModulePtr module = odrxDynamicLinker()->loadModule(OD_TEST_MODULE, &status);
    ASSERT_FALSE(module.isNull()) << odrxDynamicLinker()->lastError().toUtf8();
    EXPECT_EQ(status, eOk);
    // Loading asks the version first, then creates and constructs the module, then starts it with
    // initApp, which registers OdTestModuleObject.
    EXPECT_EQ(moduleLog(), (Strings{"version", "create", "construct", "initApp"}));
    EXPECT_NE(odrxGetClass(L"OdTestModuleObject"), nullptr);
    EXPECT_NE(module->sysData(), nullptr);
    EXPECT_TRUE(module->isKindOf(OdRxModule::desc()));
    EXPECT_EQ(module->moduleName(), odrxDynamicLinker()->loadedModules().back());
    EXPECT_EQ(odrxDynamicLinker()->getModule(OD_TEST_MODULE).get(), module.get());
    // Released before unloading, so the test holds no reference to the module.
    module.release();

    moduleLog().clear();
    EXPECT_TRUE(odrxDynamicLinker()->unloadModule(OD_TEST_MODULE));
    // Unloading runs these steps in this order and unregisters the module's class. A further
    // unload has nothing to undo and answers false.
    EXPECT_EQ(moduleLog(), (Strings{"uninitApp", "deleteModule", "destroy"}));
    EXPECT_EQ(odrxGetClass(L"OdTestModuleObject"), nullptr);
    EXPECT_TRUE(odrxDynamicLinker()->getModule(OD_TEST_MODULE).isNull());
    EXPECT_FALSE(odrxDynamicLinker()->unloadModule(OD_TEST_MODULE));
}

TEST_F(DynamicLinkerTest, LoadsAreCountedAndTheLibraryIsLoadedAfresh)
{
    OdRxModulePtr first = odrxDynamicLinker()->loadModule(OD_TEST_MODULE);
    OdRxModulePtr second = odrxDynamicLinker()->loadModule(OD_TEST_MODULE);
    ASSERT_FALSE(first.isNull());
    // The second load answers the same module and runs no step again.
    EXPECT_EQ(first.get(), second.get());
    EXPECT_EQ(moduleLog(), (Strings{"version", "create", "construct", "initApp"}));
    first.release();
    second.release();

    // The first unload undoes one of the two loads, so the class stays registered until the
    // second.
    EXPECT_TRUE(odrxDynamicLinker()->unloadModule(OD_TEST_MODULE));
    EXPECT_NE(odrxGetClass(L"OdTestModuleObject"), nullptr);
    EXPECT_TRUE(odrxDynamicLinker()->unloadModule(OD_TEST_MODULE));
    EXPECT_EQ(odrxGetClass(L"OdTestModuleObject"), nullptr);

    // The library was closed: loading it again makes a new module object.
    moduleLog().clear();
    ASSERT_FALSE(odrxDynamicLinker()->loadModule(OD_TEST_MODULE).isNull());
    EXPECT_EQ(moduleLog(), (Strings{"version", "create", "construct", "initApp"}));
}

TEST_F(DynamicLinkerTest, ReferenceCountingNeverDeletesAModule)
{
    OdRxModulePtr module = odrxDynamicLinker()->loadModule(OD_TEST_MODULE);
    ASSERT_FALSE(module.isNull());
    // The linker keeps its own reference, so the count is at least 1.
    const long held = module->numRefs();
    EXPECT_GE(held, 1);
    OdRxModule* raw = module.get();
    module.release();
    EXPECT_EQ(raw->numRefs(), held - 1);
    // Dropping every reference by hand must not delete the module: no "destroy" is logged and the
    // linker still answers the same object.
    while (raw->numRefs() > 0)
        raw->release();
    EXPECT_EQ(std::count(moduleLog().begin(), moduleLog().end(), "destroy"), 0);
    EXPECT_EQ(odrxDynamicLinker()->getModule(OD_TEST_MODULE).get(), raw);
}

TEST_F(DynamicLinkerTest, LibrariesThatAreNoModulesOfThisVersionAreRefused)
{
    struct Case
    {
        const char* name;
        const char* path;
        OdResult status;
        const char* errorMentions;
        Strings log;
    };
    // Each case names a library to be refused, the status expected, text the error must contain,
    // and the steps it may log. A library of another API version is asked its version and goes no
    // further.
    const Case cases[] = {
        {"another API version", OD_TEST_MODULE_OLD_API, eInvalidFileFormat, "23.7.0.41828", {"version"}},
        {"no entry functions", OD_TEST_NOT_A_MODULE, eInvalidFileFormat, "not a module", {}},
        {"no such file", "/nonexistent/libNothing.so", eFileError, "libNothing.so", {}},
    };
    for (const Case& one : cases)
    {
        SCOPED_TRACE(one.name);
        moduleLog().clear();
        OdResult status = eOk;
        EXPECT_TRUE(odrxDynamicLinker()->loadModule(one.path, &status).isNull());
        EXPECT_EQ(status, one.status);
        EXPECT_NE(odrxDynamicLinker()->lastError().toUtf8().find(one.errorMentions), std::string::npos)
            << odrxDynamicLinker()->lastError().toUtf8();
        EXPECT_EQ(moduleLog(), one.log);
        // A refused library leaves no module behind.
        EXPECT_TRUE(odrxDynamicLinker()->getModule(one.path).isNull());
    }
    EXPECT_EQ(odrxGetClass(L"OdTestModuleObject"), nullptr);
}
} // namespace
