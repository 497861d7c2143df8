// A module library for the module loader tests: it logs its life cycle through the test program's
// odTestModuleRecord and registers one run-time class while it is started.
#include "rx/OdRxClass.h"
#include "rx/OdRxLibraryModule.h"

#include <dlfcn.h>

#ifndef OD_TEST_MODULE_API_MAJOR
#define OD_TEST_MODULE_API_MAJOR OdRxApiVersion::kMajor
#endif

namespace
{
void record(const char* what)
{
    using Recorder = void (*)(const char*);
    // The test program exports the recorder; without one the module runs silently.
    static const Recorder recorder = reinterpret_cast<Recorder>(dlsym(RTLD_DEFAULT, "odTestModuleRecord"));
    if (recorder)
        recorder(what);
}
} // namespace

/// The class the module offers while it is started.
class OdTestModuleObject : public OdRxObject
{
    OD_RX_DECLARE_MEMBERS(OdTestModuleObject);
};

OD_RX_NO_CONS_DEFINE_MEMBERS(OdTestModuleObject, OdRxObject)

namespace
{
class TestModule;
TestModule* g_module = nullptr;

class TestModule : public OdRxLibraryModule<OdRxModule>
{
public:
    explicit TestModule(OdRxModuleHandle handle) : OdRxLibraryModule<OdRxModule>(handle) { record("construct"); }
    ~TestModule() override { record("destroy"); }

    void initApp() override
    {
        record("initApp");
        OdTestModuleObject::rxInit();
    }
    void uninitApp() override
    {
        record("uninitApp");
        OdTestModuleObject::rxUninit();
    }
    void deleteModule() override
    {
        record("deleteModule");
        g_module = nullptr;
        delete this;
    }
};
} // namespace

OD_RX_MODULE_ENTRY OdRxModule* odrxCreateModuleObject(OdRxModuleHandle& handle)
{
    record("create");
    if (!g_module)
    {
        g_module = new TestModule(handle);
        handle = nullptr;
    }
    return g_module;
}

OD_RX_MODULE_ENTRY void odrxGetAPIVersion(int& major, int& minor, int& majorBuild, int& minorBuild)
{
    record("version");
    major = OD_TEST_MODULE_API_MAJOR;
    minor = OdRxApiVersion::kMinor;
    majorBuild = OdRxApiVersion::kMajorBuild;
    minorBuild = OdRxApiVersion::kMinorBuild;
}
